// The headless trace: one JSON object a line with t, frame and kind, for every kind of event.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeDriver.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data_support.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethods.h"
#include "engine/host/MessageBox.h"
#include "platform/headless/HeadlessRunner.h"

using namespace platform;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own asset and data folders, plays a script through a
// HeadlessRunner and hands the trace back as parsed lines.
class TraceRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "assets");
        fs::create_directories(folder / "data");
        std::ofstream(folder / "assets" / "other button.mp3") << "x";
        std::ofstream(folder / "assets" / "CAR MUSIC_NEw.mp3") << "x";
        files.setAssetRoot((folder / "assets").string());
        files.setWritablePath((folder / "data").string());
    }
    void TearDown() override {
        // FileUtils is shared by the whole process, so paths set in SetUp would otherwise carry
        // over into later tests.
        files.setAssetRoot("");
        files.setWritablePath("");
    }

    // Runs `script` with `onFrame` as the game; returns the trace file's lines.
    std::vector<json> run(const std::string& script, std::function<void(long)> onFrame) {
        FakeDriver driver;
        // The driver is captured by reference, which holds because it outlives the runner below.
        // The screen changes before the test's own callback runs, so frame 2 always brings a
        // second scene event.
        driver.onFrame = [&driver, onFrame](long frame) {
            if (frame == 2) driver.screen = "Main_Screen";
            onFrame(frame);
        };
        driver.screen = "SplashActivity";
        HeadlessSettings settings;
        settings.tracePath = (folder / "trace.jsonl").string();
        std::vector<Command> commands;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(parseScript(script, commands, error)) << error;
        {
            // The inner block destroys the runner before the file is read, so any stream it owns
            // is flushed and closed by then.
            HeadlessRunner runner(driver, settings);
            EXPECT_EQ(runner.run(commands, error), 0) << error;
        }
        std::vector<json> lines;
        // A missing file yields an empty vector, while a malformed line makes json::parse throw
        // and so fails the test.
        std::ifstream in(settings.tracePath);
        std::string line;
        while (std::getline(in, line)) lines.push_back(json::parse(line));
        return lines;
    }

    // Keeps the order of the trace. Each line must have a kind key, since operator[] on a const
    // json neither adds nor reports a missing one.
    static std::vector<json> ofKind(const std::vector<json>& lines, const std::string& kind) {
        std::vector<json> out;
        for (const json& l : lines)
            if (l["kind"] == kind) out.push_back(l);
        return out;
    }

    engine::FileUtils& files = engine::FileUtils::shared();
    testsupport::TempFolder temp{"trace_test"};
    // Refers into temp, so temp has to stay declared before it.
    const fs::path& folder = temp.path;
};

}  // namespace

TEST_F(TraceRun, EveryKindOfEventWithItsKeys) {
    // All game calls happen in frame 3. The script's host command follows that frame and comes
    // before the next one, so its event also carries frame 3, after the game's own events.
    auto lines = run("frames 3\nhost ScaleMyView 84\nframes 1", [this](long frame) {
        if (frame != 3) return;
        engine::log("Phase 1 Start 1.1");
        engine::SoundEngine& sound = engine::SoundEngine::shared();
        unsigned id = sound.playEffect("other button.mp3", true);
        sound.stopEffect(id);
        sound.playBackgroundMusic("CAR MUSIC_NEw.mp3");
        sound.setBackgroundMusicVolume(0.5f);
        sound.pauseBackgroundMusic();
        sound.resumeBackgroundMusic();
        sound.pauseAllEffects();
        sound.resumeAllEffects();
        sound.stopAllEffects();
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        store.setBool("First_Time_Car_Launch", true);
        store.setInt("Saved_Car_Stack_0", -1);
        store.setString("Delete1", "Dorsk_Car_Photo_Album_0.png");
        store.flush();
        files.writeFileAtomically(files.writablePath() + "Dorsk_Car_0.xml", "<plist/>");
        engine::HostBridge::shared().call(std::string(engine::host::kAnalyticsClass), "sendScreen",
                                          std::string(engine::host::kStringToVoid), std::string("Tavrolux_Phase_1"));
        engine::HostBridge::shared().call(std::string(engine::host::kActivityClass), "hideMore",
                                          std::string(engine::host::kReturnsActivity));
    });

    for (const json& l : lines) {
        ASSERT_TRUE(l.is_object());
        // ordered_json keeps the keys as they stand in the file, so stepping the iterator checks
        // their written order and not just their presence.
        auto it = l.begin();
        // Must stop the test here, as the iterator steps below would run past the end of a smaller
        // object.
        ASSERT_GE(l.size(), 3u);
        EXPECT_EQ(it.key(), "t");
        EXPECT_EQ((++it).key(), "frame");
        EXPECT_EQ((++it).key(), "kind");
        // Time is the frame number at 60 frames a second, rounded to microseconds: frame 2 gives
        // 0.033333 and frame 3 gives 0.05.
        EXPECT_DOUBLE_EQ(l["t"].get<double>(), std::round(l["frame"].get<double>() / 60.0 * 1e6) / 1e6);
    }

    auto scenes = ofKind(lines, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["class"], "SplashActivity");
    EXPECT_EQ(scenes[0]["frame"], 0) << "the first screen is reported at start";
    EXPECT_EQ(scenes[1]["class"], "Main_Screen");
    EXPECT_EQ(scenes[1]["frame"], 2);

    auto logs = ofKind(lines, "log");
    // Just the first log line is pinned down, so others may follow it.
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0]["text"], "Phase 1 Start 1.1");
    EXPECT_EQ(logs[0]["frame"], 3);
    EXPECT_DOUBLE_EQ(logs[0]["t"].get<double>(), 0.05);

    auto sounds = ofKind(lines, "sound");
    std::vector<std::string> ops;
    for (const json& s : sounds) ops.push_back(s["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"play", "stop", "music-play", "music-volume", "music-pause", "music-resume",
                                             "pause-all", "resume-all", "stop-all"}));
    // Every sound event carries all five keys whatever its op; one that does not apply is null
    // instead of left out, as with the name on a stop.
    for (const json& s : sounds)
        for (const char* key : {"op", "name", "id", "loop", "volume"}) EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(sounds[0]["name"], "other button.mp3");
    EXPECT_EQ(sounds[0]["loop"], true);
    // A stop is tied to its play by id alone.
    EXPECT_EQ(sounds[1]["id"], sounds[0]["id"]);
    EXPECT_TRUE(sounds[1]["name"].is_null());
    EXPECT_EQ(sounds[2]["name"], "CAR MUSIC_NEw.mp3");
    // 0.5 is exact in binary, so the float passed in compares equal to the double read back.
    EXPECT_EQ(sounds[3]["volume"], 0.5);

    auto stores = ofKind(lines, "store");
    // Three sets and one flush, in call order. The values keep their JSON type: a boolean, a
    // number and a string.
    ASSERT_EQ(stores.size(), 4u);
    EXPECT_EQ(stores[0]["op"], "set");
    EXPECT_EQ(stores[0]["key"], "First_Time_Car_Launch");
    EXPECT_EQ(stores[0]["value"], true);
    EXPECT_EQ(stores[1]["value"], -1);
    EXPECT_EQ(stores[2]["value"], "Dorsk_Car_Photo_Album_0.png");
    EXPECT_EQ(stores[3]["op"], "flush");
    EXPECT_TRUE(stores[3]["key"].is_null());

    auto fileEvents = ofKind(lines, "file");
    // The flush comes before the explicit write, so store.plist is listed first. Names are bare
    // file names, although the write was given a full path.
    ASSERT_EQ(fileEvents.size(), 2u);
    EXPECT_EQ(fileEvents[0]["name"], "store.plist");
    EXPECT_EQ(fileEvents[1]["op"], "write");
    EXPECT_EQ(fileEvents[1]["name"], "Dorsk_Car_0.xml");

    auto hosts = ofKind(lines, "host");
    // Two calls from the game, then the one from the script. A call without an argument shows
    // null, and the script's 84 arrives as a string.
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0]["class"], std::string(engine::host::kAnalyticsClass));
    EXPECT_EQ(hosts[0]["method"], "sendScreen");
    EXPECT_EQ(hosts[0]["arg"], "Tavrolux_Phase_1");
    EXPECT_EQ(hosts[1]["method"], "hideMore");
    EXPECT_TRUE(hosts[1]["arg"].is_null());
    EXPECT_EQ(hosts[2]["method"], "ScaleMyView");
    EXPECT_EQ(hosts[2]["arg"], "84");
    EXPECT_EQ(hosts[2]["frame"], 3);
}

TEST_F(TraceRun, MessageBoxesAndScriptFailuresShowAsLogLines) {
    // The script runs a single frame, so the callback shows one box, and exactly one log line is
    // expected for it.
    auto lines = run("frames 1", [](long) { engine::showMessageBox("AdColony ad Available", ""); });
    auto logs = ofKind(lines, "log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("AdColony ad Available"), std::string::npos);

    // Built by hand because run() expects the script to succeed, and this one has to fail.
    FakeDriver driver;
    HeadlessSettings settings;
    settings.tracePath = (folder / "failed.jsonl").string();
    std::vector<Command> commands;
    std::string error;
    // No screen named Level_2 is ever set on this driver, so the script parses but its expectation
    // fails when run.
    ASSERT_TRUE(parseScript("expect-scene Level_2", commands, error));
    {
        HeadlessRunner runner(driver, settings);
        EXPECT_EQ(runner.run(commands, error), 1);
    }
    std::ifstream in(settings.tracePath);
    std::string last, line;
    while (std::getline(in, line)) last = line;
    // The failure must be the last line of the trace. If the file is missing, last stays empty and
    // the check fails too.
    EXPECT_NE(last.find("expect-scene Level_2 failed"), std::string::npos) << last;
}

TEST_F(TraceRun, ATraceThatCannotBeOpenedFailsTheRun) {
    FakeDriver driver;
    HeadlessSettings settings;
    // The parent folder is never created, so the file cannot be opened.
    settings.tracePath = (folder / "no such folder" / "trace.jsonl").string();
    std::string error;
    HeadlessRunner runner(driver, settings);
    // With no commands to run, the result of 1 cannot come from a failing script step.
    EXPECT_EQ(runner.run({}, error), 1);
    EXPECT_NE(error.find("trace"), std::string::npos);
}
