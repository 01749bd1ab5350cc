// The desktop host's answers to the game's host methods: local analytics, the shared picture
// copied to the pictures folder, the multi-touch switch and leaving from the main screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/data_support.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethods.h"
#include "platform/common/DesktopHostMethods.h"
#include "platform/common/HostServices.h"

using namespace platform;
namespace fs = std::filesystem;
namespace host = engine::host;

namespace {

using testsupport::EnvOverride;

// Tests here run against a private temporary folder whose "data" subfolder becomes the writable
// path of the shared FileUtils. That path is process-wide state, so it is set before each test and
// cleared after it, or the next test would inherit a folder that is not its own. Tests that need a
// pictures folder, a home or a log build it under the same root and read the results back as raw
// bytes.
class HostServices : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "data");
        engine::FileUtils::shared().setWritablePath((folder / "data").string());
    }
    void TearDown() override {
        engine::FileUtils::shared().setWritablePath("");
    }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testsupport::TempFolder temp{"host_services_test"};
    // Bound to a member of temp, so temp must stay declared above it: members are initialised in
    // declaration order.
    const fs::path& folder = temp.path;
};

// 2024-03-05 14:07:09 local time.
std::time_t aMoment() {
    // tm counts years from 1900 and months from 0, so 124 and 2 give March 2024.
    std::tm parts{};
    parts.tm_year = 124;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = 14;
    parts.tm_min = 7;
    parts.tm_sec = 9;
    // Negative lets mktime work out daylight saving itself; 0 would claim standard time and could
    // move the hour where summer time applies on that date.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

}  // namespace

TEST_F(HostServices, PicturesFolderFollowsXdgThenUserDirsThenHome) {
    fs::path home = folder / "home";
    fs::create_directories(home / ".config");
    EnvOverride homeVar("HOME", home.c_str());
    // A value inherited from the machine running the test could lead the lookup away from the
    // .config folder made above.
    EnvOverride config("XDG_CONFIG_HOME", nullptr);
    {
        // Scoped so that this override ends before the next one for the same variable begins. The
        // expected result also shows that a closing slash is added.
        EnvOverride pictures("XDG_PICTURES_DIR", "/srv/pics");
        EXPECT_EQ(picturesFolder(), "/srv/pics/");
    }
    EnvOverride pictures("XDG_PICTURES_DIR", nullptr);
    // No user-dirs.dirs exists yet, so this is the plain fallback under HOME.
    EXPECT_EQ(picturesFolder(), home.string() + "/Pictures/");

    struct Case { const char* line; std::string expected; };
    // The first two lines are accepted: $HOME is expanded, and leading blanks and a trailing
    // comment are ignored. The other three, a relative path, an unquoted shell command and a
    // different key, must all give the fallback.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", home.string() + "/Bilder/"},
        {"  XDG_PICTURES_DIR=\"/data/photos\"  # comment", "/data/photos/"},
        {"XDG_PICTURES_DIR=\"relative/path\"", home.string() + "/Pictures/"},
        {"XDG_PICTURES_DIR=$(rm -rf /)", home.string() + "/Pictures/"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"", home.string() + "/Pictures/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // picturesFolder() sees this case alone and fully written.
        std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs\n" << c.line << "\n";
        EXPECT_EQ(picturesFolder(), c.expected);
    }
}

TEST_F(HostServices, SharedPictureIsCopiedUnderADatedNameThatNeverOverwrites) {
    std::ofstream(folder / "data" / "Image_Save.png", std::ios::binary) << "PNG-ONE";
    fs::path pictures = folder / "Pictures";  // created on first share
    // One moment serves both shares, which forces their names to collide.
    std::time_t when = aMoment();

    auto first = sharePicture((folder / "data").string(), "Image_Save.png", pictures.string(), when);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (pictures / "Tavrolux_2024-03-05_14-07-09.png").string());
    EXPECT_EQ(read(*first), "PNG-ONE");

    // Different bytes under the same source name, so the reads below tell the two copies apart.
    std::ofstream(folder / "data" / "Image_Save.png", std::ios::binary) << "PNG-TWO";
    auto second = sharePicture((folder / "data").string(), "Image_Save.png", pictures.string(), when);
    ASSERT_TRUE(second.has_value());
    // The name is taken, so "-2" goes before the extension.
    EXPECT_EQ(*second, (pictures / "Tavrolux_2024-03-05_14-07-09-2.png").string());
    EXPECT_EQ(read(*first), "PNG-ONE");
    EXPECT_EQ(read(*second), "PNG-TWO");

    EXPECT_FALSE(sharePicture((folder / "data").string(), "missing.png", pictures.string(), when).has_value());
}

TEST_F(HostServices, AnalyticsStayInALocalLog) {
    // Times are seconds since the epoch and are logged in UTC, so 0 and 86400 fall exactly one day
    // apart in any time zone.
    ASSERT_TRUE(appendAnalytics((folder / "data").string(), "setTrackerWithTrackingId", "UA-local", 0));
    ASSERT_TRUE(appendAnalytics((folder / "data").string(), "sendScreen", "Tavrolux_Phase_1", 86400));
    // Comparing the whole file also proves that the second call appended instead of replacing the
    // first line.
    EXPECT_EQ(read(folder / "data" / "analytics.log"),
              "1970-01-01T00:00:00Z setTrackerWithTrackingId UA-local\n"
              "1970-01-02T00:00:00Z sendScreen Tavrolux_Phase_1\n");
    // A missing data folder is reported as a failure.
    EXPECT_FALSE(appendAnalytics((folder / "no such").string(), "sendScreen", "x", 0));
}

// Something else in the log's place is left alone at once: a FIFO nobody reads would block
// a plain append for ever, a link would write where it points.
TEST_F(HostServices, AnalyticsAreNeverWrittenThroughAFifoAFolderOrALink) {
    fs::path outside = folder / "outside.txt";
    std::ofstream(outside) << "mine\n";
    // Each entry puts a different obstacle at the log's path. An ASSERT inside a lambda leaves
    // only that lambda, so the loop still goes on after a failed mkfifo.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"link", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::path data = folder / (std::string("data-") + name);
        fs::create_directories(data);
        make(data / "analytics.log");
        // Created anew for each case, so the count below covers this one refused append.
        testsupport::LogCapture capture;
        EXPECT_FALSE(appendAnalytics(data.string(), "sendScreen", "x", 0));
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("cannot be written"), std::string::npos);
    }
    // The link's target must keep its single line.
    EXPECT_EQ(read(outside), "mine\n");
}

TEST_F(HostServices, DesktopHostAnswersEveryStandardMethod) {
    engine::HostBridge bridge;
    std::vector<std::string> events;
    std::vector<std::function<void()>> posted;
    bridge.setCallback(std::string(host::kShareDone), [&](const std::string&) { events.push_back("share done"); });
    // The hooks only record: tasks meant for the main loop are held in posted until the test runs
    // them, and the last field keeps shared pictures inside the temporary folder.
    registerDesktopHostMethods(
        bridge, DesktopHostHooks{[&](bool on) { events.push_back(on ? "multi on" : "multi off"); },
                                 [&] { events.push_back("ask to leave"); },
                                 [&](std::function<void()> task) { posted.push_back(std::move(task)); },
                                 (folder / "Pictures").string()});

    // The signature is part of the lookup, so a method registered with other argument types would
    // fail here.
    for (const host::MethodInfo& m : host::standardMethods())
        EXPECT_TRUE(bridge.hasMethod(std::string(m.className), std::string(m.name), std::string(m.signature))) << m.name;

    auto call = [&](std::string_view cls, std::string_view name, std::string_view sig, std::optional<std::string> arg = {}) {
        return bridge.call(std::string(cls), std::string(name), std::string(sig), std::move(arg));
    };
    call(host::kSurfaceViewClass, "multitouchoff", host::kVoid);
    call(host::kSurfaceViewClass, "multitouchon", host::kVoid);
    call(host::kActivityClass, "getInstance", host::kReturnsActivity);
    EXPECT_EQ(call(host::kActivityClass, "getAd", host::kReturnsActivity), "activity");
    call(host::kAnalyticsClass, "sendScreen", host::kStringToVoid, "Tavrolux_Level_2");
    // Only the end of the line is looked for, because this call passes no time of its own.
    EXPECT_NE(read(folder / "data" / "analytics.log").find("sendScreen Tavrolux_Level_2"), std::string::npos);

    std::ofstream(folder / "data" / "Image_Save.png") << "png";
    call(host::kNativeCallbackClass, "SaveImageAndroidJNI", host::kStringToVoid, "Image_Save.png");
    // The distance to the end iterator counts the folder's entries: one share, one file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Pictures"), fs::directory_iterator()), 1);
    // The share sheet reports back on the main loop, not inside the game's call.
    EXPECT_EQ(events, (std::vector<std::string>{"multi off", "multi on", "ask to leave"}));
    // Must stop the test on failure, since posted[0] would otherwise read past an empty vector.
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(events.back(), "share done");

    call(host::kNativeCallbackClass, "SaveImageAndroidJNI", host::kStringToVoid, "not there.png");
    // Still the one task from the successful share.
    EXPECT_EQ(posted.size(), 1u) << "nothing shared, nothing reported";
}
