// The host bridge: methods by class, name and signature, callbacks the host sends, and the
// events the headless trace shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethods.h"
#include "engine/host/MessageBox.h"
#include "engine/host/RecordingHost.h"

using namespace engine;

namespace {

// Checks the two-way link between the game and its host. call() goes out to a method registered
// under class, name and signature, and sendCallback() comes in to a handler set by name; what is
// missing shows in the result, as no value or false. RecordingHost fills a bridge with the
// standard methods for as long as it lives, and listeners see the traffic both ways. The bridge
// tests each build their own HostBridge, but log sinks and the message box are set through free
// functions and have to be taken off again by hand.
const std::string kAnalytics(host::kAnalyticsClass);
const std::string kActivity(host::kActivityClass);
const std::string kStringVoid(host::kStringToVoid);

}  // namespace

TEST(HostBridge, OnlyTheExactClassNameAndSignatureAreFound) {
    HostBridge bridge;
    std::vector<std::string> got;
    bridge.registerMethod(kAnalytics, "sendScreen", kStringVoid,
                          [&](const std::optional<std::string>& arg) { got.push_back(arg.value_or("-")); return ""; });

    // The last three cases each change one part of the key, so a lookup that ignored the class,
    // letter case or signature would be caught.
    struct Case { std::string cls, name, sig; bool found; };
    const Case cases[] = {
        {kAnalytics, "sendScreen", kStringVoid, true},
        {kActivity, "sendScreen", kStringVoid, false},
        {kAnalytics, "sendscreen", kStringVoid, false},
        {kAnalytics, "sendScreen", "()V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls + " " + c.name + " " + c.sig);
        EXPECT_EQ(bridge.hasMethod(c.cls, c.name, c.sig), c.found);
        // The handler returns an empty string, so has_value() tells a method that ran and gave
        // nothing back from one that was not found.
        EXPECT_EQ(bridge.call(c.cls, c.name, c.sig, std::string("Tavrolux_Phase_1")).has_value(), c.found);
    }
    // One entry after four calls: the three misses did not reach the handler.
    EXPECT_EQ(got, std::vector<std::string>{"Tavrolux_Phase_1"});
}

TEST(HostBridge, CallbacksRunTheGameHandlerAndUnknownOnesAreHarmless) {
    HostBridge bridge;
    std::vector<std::string> scales;
    bridge.setCallback("ScaleMyView", [&](const std::string& arg) { scales.push_back(arg); });
    EXPECT_TRUE(bridge.sendCallback("ScaleMyView", "84"));
    EXPECT_TRUE(bridge.sendCallback("ScaleMyView", "90"));
    std::vector<std::string> lines;
    int sink = addLogSink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(bridge.sendCallback("noSuchCallback"));
    // The sink writes into a local vector, so it must be removed before that vector goes out of
    // scope.
    removeLogSink(sink);
    EXPECT_EQ(scales, (std::vector<std::string>{"84", "90"}));
    EXPECT_EQ(lines.size(), 1u);
}

TEST(HostBridge, ListenersSeeCallsBothWaysButNotMissingMethods) {
    HostBridge bridge;
    // Registers the standard methods; without it the first two calls below would find nothing and
    // give no events.
    RecordingHost host(bridge);
    std::vector<HostEvent> events;
    bridge.addListener([&](const HostEvent& e) { events.push_back(e); });
    bridge.setCallback("ScaleMyView", [](const std::string&) {});

    bridge.call(kAnalytics, "sendScreen", kStringVoid, std::string("Tavrolux_Level_2"));
    bridge.call(std::string(host::kSurfaceViewClass), "multitouchon", std::string(host::kVoid));
    bridge.call(kActivity, "notOffered", std::string(host::kVoid));
    bridge.sendCallback("ScaleMyView", "84");

    // Four messages are sent but notOffered gives no event, so the callback is at index 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].direction, HostEvent::Direction::ToHost);
    EXPECT_EQ(events[0].className, kAnalytics);
    EXPECT_EQ(events[0].method, "sendScreen");
    EXPECT_EQ(events[0].arg, "Tavrolux_Level_2");
    // A call without an argument is reported as having none, not as an empty string.
    EXPECT_EQ(events[1].arg, std::nullopt);
    EXPECT_EQ(events[2].direction, HostEvent::Direction::FromHost);
    EXPECT_EQ(events[2].method, "ScaleMyView");
    EXPECT_EQ(events[2].arg, "84");
}

TEST(HostBridge, RecordingHostOffersTheStandardTableAndLeavesWithIt) {
    HostBridge bridge;
    {
        std::vector<std::string> seen;
        // Stands in a scope of its own, so that the host is destroyed while the bridge lives on
        // and the checks below can look at what remains.
        RecordingHost host(bridge, [&](const RecordedHostCall& call) { seen.push_back(call.method); });
        for (const host::MethodInfo& m : host::standardMethods())
            EXPECT_TRUE(bridge.hasMethod(std::string(m.className), std::string(m.name), std::string(m.signature)))
                << m.name;
        EXPECT_EQ(bridge.call(kActivity, "getAd", std::string(host::kReturnsActivity)), "activity");
        EXPECT_EQ(bridge.call(kActivity, "adshow", std::string(host::kVoid)), "");
        bridge.call(kActivity, "call_multilang", kStringVoid, std::string("10"));
        bridge.call(kActivity, "call_multilang", kStringVoid, std::string("1"));
        // Arguments are kept in call order, repeats included.
        EXPECT_EQ(host.argumentsOf("call_multilang"), (std::vector<std::string>{"10", "1"}));
        EXPECT_EQ(host.countOf("getAd"), 1);
        EXPECT_EQ(seen, (std::vector<std::string>{"getAd", "adshow", "call_multilang", "call_multilang"}));
    }
    // The host takes its methods off the bridge when it goes, so a later call finds nothing
    // instead of reaching a destroyed object.
    EXPECT_FALSE(bridge.hasMethod(kAnalytics, "sendScreen", kStringVoid));
    EXPECT_EQ(bridge.call(kAnalytics, "sendScreen", kStringVoid, std::string("x")), std::nullopt);
}

TEST(HostBridge, MessageBoxGoesToTheHostAndTheLog) {
    // Notes title and message in a vector it does not own; the vector must outlive the box.
    struct Box : MessageBox {
        std::vector<std::string>* shown;
        explicit Box(std::vector<std::string>* s) : shown(s) {}
        void show(const std::string& message, const std::string& title) override { shown->push_back(title + "|" + message); }
    };
    std::vector<std::string> shown, lines;
    int sink = addLogSink([&](std::string_view line) { lines.emplace_back(line); });
    // Relies on no box being set when the test starts, so an earlier test must not leave one
    // behind.
    showMessageBox("AdColony ad Available", "");  // no host box: only the log
    setMessageBox(std::make_unique<Box>(&shown));
    showMessageBox("AdColony Video Compelte", "Tavrolux");
    // Takes the box out of use before the vector it points to goes out of scope.
    setMessageBox(nullptr);
    removeLogSink(sink);
    EXPECT_EQ(shown, std::vector<std::string>{"Tavrolux|AdColony Video Compelte"});
    // Both messages are logged, with or without a box, while only the second one reached the box.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("AdColony ad Available"), std::string::npos);
}
