// What the desktop window keeps between runs and how it comes back: its place in the settings
// store, the command line winning over it, a monitor that went away; when the pointer hides;
// and the log file with the previous run kept beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "platform/common/LogFile.h"
#include "platform/common/PointerRest.h"
#include "platform/common/WindowPlace.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Tests the window place kept in a settings store, the rule that hides the resting pointer and the
// change of log files between runs, without opening a window. Folder gives a test a directory
// named after the process and the running test, emptied on creation and deleted on destruction.
// Stores and logs are declared after the Folder they live in, so they are destroyed before it. A
// run of the program is imitated by a block: leaving it destroys the store or log, and the next
// object on the same path starts from what is on disk.
struct Folder {
    Folder() : path(fs::temp_directory_path() / ("tavrolux-window-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// A file that cannot be opened reads as an empty string, so checks that a text is absent would
// pass on it; the log test also looks for texts that must be present.
std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr DisplayArea kOneScreen{0, 0, 1920, 1080};

}  // namespace

TEST(WindowPlace, ThePlaceComesBackFromTheStoreAfterARestart) {
    Folder folder;
    {
        // This store is destroyed before the second one opens the same path, so the values read
        // below cannot come from this object's memory.
        engine::KeyValueStore store(folder.file("store.plist"));
        EXPECT_FALSE(loadWindowPlace(store).known);
        ASSERT_TRUE(saveWindowPlace(store, {true, 140, 90, 1280, 800, true}));
    }
    engine::KeyValueStore again(folder.file("store.plist"));
    WindowPlace place = loadWindowPlace(again);
    EXPECT_TRUE(place.known);
    EXPECT_EQ(place.x, 140);
    EXPECT_EQ(place.y, 90);
    EXPECT_EQ(place.width, 1280);
    EXPECT_EQ(place.height, 800);
    EXPECT_TRUE(place.fullScreen);
}

TEST(WindowPlace, ADamagedSizeIsForgottenAndATinyOneGrows) {
    struct Case {
        int width, height;
        bool known;
        int keptWidth;
    };
    // The first three widths are zero, negative and far too large; the height of 600 is good, so
    // one bad dimension is enough to forget the place. The last case is small but believable: 100
    // x 50 stays known and is raised to 320 by the smallest height.
    const Case cases[] = {{0, 600, false, 0}, {-5, 600, false, 0}, {100000, 600, false, 0}, {100, 50, true, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The path is the same on each pass, as it depends on the test and not the case.
        // Destroying the folder at the end of the pass keeps one case's numbers out of the next.
        Folder folder;
        engine::KeyValueStore store(folder.file("store.plist"));
        store.setInt("Desktop_Window_Width", c.width);
        store.setInt("Desktop_Window_Height", c.height);
        WindowPlace place = loadWindowPlace(store);
        EXPECT_EQ(place.known, c.known);
        if (c.known) {
            EXPECT_EQ(place.width, c.keptWidth);
            EXPECT_EQ(place.height, kSmallestWindowHeight);
        }
    }
}

TEST(WindowPlace, TheCommandLineWinsAndAWindowOffEveryScreenIsCentred) {
    const WindowPlace remembered{true, 300, 200, 1280, 800, false};
    struct Case {
        const char* what;
        WindowPlace from;
        bool sizeGiven, fullGiven;
        const DisplayArea* displays;
        int displayCount;
        bool placed;  // at the remembered x, y
        int width;
        bool full;
    };
    // The second screen covers x from 1920 to 3200. A window at 2100 that is 800 wide ends at
    // 2900, fully on it, but lies wholly beyond the right edge once kOneScreen is all there is.
    const DisplayArea twoScreens[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // A false placed means the result comes back with known unset, so its x and y are not to be
    // used, yet the size can still be the remembered one: the lost monitor and the sliver both
    // keep 800. The sliver starts at 1900 and shows 20 of its 800 columns. A size from the command
    // line drops the remembered position too.
    const Case cases[] = {
        {"remembered, on the screen", remembered, false, false, &kOneScreen, 1, true, 1280, false},
        {"--window given", remembered, true, false, &kOneScreen, 1, false, 1024, false},
        {"--fullscreen given", remembered, false, true, &kOneScreen, 1, true, 1280, true},
        {"nothing remembered", WindowPlace{}, false, false, &kOneScreen, 1, false, 1024, false},
        {"on the second monitor", {true, 2100, 100, 800, 600, false}, false, false, twoScreens, 2, true, 800, false},
        {"the second monitor went away", {true, 2100, 100, 800, 600, false}, false, false, &kOneScreen, 1, false, 800, false},
        {"only a sliver on the screen", {true, 1900, 100, 800, 600, false}, false, false, &kOneScreen, 1, false, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlace place = chooseWindowPlace(c.from, 1024, 768, c.sizeGiven, c.fullGiven, c.displays, c.displayCount);
        EXPECT_EQ(place.known, c.placed);
        EXPECT_EQ(place.width, c.width);
        EXPECT_EQ(place.fullScreen, c.full);
    }
}

TEST(PointerRest, ThePointerHidesAfterThreeQuietSecondsInFullScreenOnly) {
    PointerRest rest;
    rest.moved(10.0);
    EXPECT_TRUE(rest.shows(12.9, true));
    // The limit itself counts as rest: 12.9 is 2.9 seconds after the move and still shows, 13.0 is
    // exactly three and hides.
    EXPECT_FALSE(rest.shows(13.0, true));
    EXPECT_TRUE(rest.shows(60.0, false)) << "a window never hides it";
    rest.moved(14.0);
    EXPECT_TRUE(rest.shows(14.1, true));
}

TEST(LogFile, EachRunWritesItsLogAndKeepsThePreviousOne) {
    Folder folder;
    std::string dir = folder.path.string() + "/";
    engine::setLogToStderr(false);
    {
        LogFile first(dir);
        ASSERT_TRUE(first.ok());
        engine::log("first run %d", 1);
    }
    // No LogFile exists at this point, so the line must turn up in neither file.
    engine::log("between runs: nowhere");
    {
        LogFile second(dir);
        engine::log("second run");
    }
    {
        // Opening the third log makes the second run's file the previous one, replacing the first
        // run's, which is why "first run" is gone from both.
        LogFile third(dir);
        engine::log("third run");
    }
    engine::setLogToStderr(true);
    std::string now = read(dir + LogFile::kFileName), before = read(dir + LogFile::kPreviousFileName);
    EXPECT_NE(now.find("third run"), std::string::npos);
    EXPECT_EQ(now.find("second run"), std::string::npos);
    EXPECT_NE(before.find("second run"), std::string::npos);
    EXPECT_EQ(before.find("first run"), std::string::npos) << "only one older run is kept";
    EXPECT_EQ((now + before).find("between runs"), std::string::npos);
    // "HH:MM:SS text" lines.
    EXPECT_EQ(now.substr(8, 11), " third run\n");
}

TEST(LogFile, AFolderThatCannotBeWrittenLeavesTheRunGoingWithoutAFile) {
    // Folders cannot be created under /proc, even by root, so opening fails whatever rights the
    // test runs with.
    LogFile log("/proc/no-such-folder/");
    EXPECT_FALSE(log.ok());
    engine::log("still logged");
}
