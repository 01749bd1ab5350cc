// Automation scripts: parsing, and what each command does to the engine, on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeDriver.h"
#include "engine/host/Device.h"
#include "engine/host/HostBridge.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/Script.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Checks scripts at two levels: parseScript turning lines into Command values, and HeadlessRunner
// playing those commands on a FakeDriver that records each call as text. This helper is for
// scripts that have to be valid, and ScriptRun builds on it to run one script and keep the exit
// code, failure text, frame count and driver log. Scripts speak logical points with y upward,
// while the recorded calls hold window pixels with y downward. The host bridge and the device
// language are shared by the process, so what one test sets there can reach the next.
std::vector<Command> parse(const std::string& text) {
    std::vector<Command> commands;
    std::string error;
    EXPECT_TRUE(parseScript(text, commands, error)) << error;
    return commands;
}

// Runs `script` on a fake driver; returns the exit code and keeps the driver's record.
struct ScriptRun {
    // The runner lives only as long as this constructor, so its frame count is copied out; the
    // driver is a member and keeps its record for the test to read.
    explicit ScriptRun(const std::string& script, HeadlessSettings settings = {}) {
        HeadlessRunner runner(driver, std::move(settings));
        code = runner.run(parse(script), failure);
        frames = runner.frameCount();
    }
    FakeDriver driver;
    int code = 0;
    long frames = 0;
    std::string failure;
};

}  // namespace

TEST(ScriptParse, EveryCommandWithItsArguments) {
    auto commands = parse(R"(
# a comment line
window 1920 1080
lang fr
wait 1.5          # trailing comment
frames 3
down 1 10 20
move 1 -5.5 +7
up 1 30 40
tap 512 384
drag 100 200 300 400 0.5
back
background
foreground
host ScaleMyView 84
host isAdColonyAdAvailable
shot shots/My Car 1.png
dump scene.json
expect-scene Phase_1
)");
    ASSERT_EQ(commands.size(), 17u);
    EXPECT_EQ(commands[0].kind, CommandKind::Window);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].numbers, (std::vector<double>{1920, 1080}));
    EXPECT_EQ(commands[1].text, "fr");
    EXPECT_EQ(commands[2].numbers, std::vector<double>{1.5});
    // The touch id is stored as the first number, in front of the coordinates, and a leading plus
    // sign is accepted.
    EXPECT_EQ(commands[5].numbers, (std::vector<double>{1, -5.5, 7}));
    EXPECT_EQ(commands[8].kind, CommandKind::Drag);
    EXPECT_EQ(commands[8].numbers.size(), 5u);
    EXPECT_EQ(commands[12].text, "ScaleMyView");
    // The argument of a host call stays text even when it looks like a number, as it is handed to
    // a callback that takes a string.
    EXPECT_EQ(commands[12].argument, "84");
    EXPECT_EQ(commands[13].argument, "");
    EXPECT_EQ(commands[14].text, "shots/My Car 1.png") << "file names may hold blanks";
    EXPECT_EQ(commands[16].kind, CommandKind::ExpectScene);
    EXPECT_EQ(commands[16].text, "Phase_1");
}

TEST(ScriptParse, KeyAndPadLinesNameTheKeyAndWhatHappens) {
    auto commands = parse("key Right down\nkey Keypad Enter up\npad dpleft down\npad leftx -0.75\nfocus-lost\n");
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].kind, CommandKind::Key);
    EXPECT_EQ(commands[0].text, "Right");
    EXPECT_EQ(commands[0].argument, "down");
    EXPECT_EQ(commands[1].text, "Keypad Enter") << "SDL key names may hold blanks";
    EXPECT_EQ(commands[1].argument, "up");
    EXPECT_EQ(commands[2].kind, CommandKind::Pad);
    EXPECT_EQ(commands[2].argument, "down");
    EXPECT_EQ(commands[3].text, "leftx");
    // A pad line has two forms: a button leaves "down" or "up" in the argument, while an axis
    // leaves its position in the numbers.
    EXPECT_EQ(commands[3].numbers, std::vector<double>{-0.75});
    EXPECT_EQ(commands[4].kind, CommandKind::FocusLost);
}

TEST(ScriptParse, BadLinesNameTheirLine) {
    struct Case { const char* text; const char* says; };
    // Both the shape and the range of the values are checked while parsing. "wait nan" needs its
    // own case because the standard conversion functions accept the word nan as a number.
    const Case cases[] = {
        {"jump 1 2", "unknown command"},
        {"tap 512", "needs 2 numbers"},
        {"tap 512 abc", "not a number"},
        {"tap 1 2 3", "too many"},
        {"wait -1", "seconds"},
        {"frames 2.5", "whole"},
        {"window 0 768", "window"},
        {"down -1 5 5", "touch id"},
        {"lang english", "two-letter"},
        {"shot", "needs a name"},
        {"expect-scene", "needs a name"},
        {"back now", "too many"},
        {"wait nan", "not a number"},
        {"key Right", "down or up"},
        {"key Right sideways", "down or up"},
        {"pad leftx 1.5", "-1 to 1"},
        {"pad", "needs a name"},
        {"focus-lost now", "too many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Command> commands;
        std::string error;
        EXPECT_FALSE(parseScript(std::string("wait 0\n\n") + c.text + "\n", commands, error));
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Script, WaitRunsSixtyFramesASecondOfExactlyOneSixtieth) {
    struct Case { const char* script; long frames; };
    // Seconds become whole frames at 60 a second: 0.5 gives 30, and 0.01 would be 0.6 of a frame
    // and still runs one. Two seconds and one more frame make 121.
    const Case cases[] = {
        {"wait 1", 60}, {"wait 0.5", 30}, {"wait 0", 0}, {"wait 0.01", 1}, {"frames 7", 7},
        {"wait 2\nframes 1", 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRun run(c.script);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.frames, c.frames);
        // The runner's own count and the number of frames the driver was asked for have to agree.
        EXPECT_EQ(run.driver.frames, c.frames);
        if (c.frames) {
            EXPECT_DOUBLE_EQ(run.driver.lastDt, 1.0 / 60.0);
        }
    }
}

TEST(Script, LogicalPointsBecomeViewPixelsOfTheWindow) {
    struct Case { const char* window; const char* expected; };
    // The logical point (256, 192) is a quarter in from the left and a quarter up from the bottom.
    const Case cases[] = {
        {"", "began 0 256,576"},
        {"window 2048 1536\n", "began 0 512,1152"},
        {"window 800 600\n", "began 0 200,450"},
        {"window 1920 1080\n", "began 0 480,810"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ScriptRun run(std::string(c.window) + "down 0 256 192");
        ASSERT_EQ(run.driver.calls().size(), 2u);
        EXPECT_EQ(run.driver.calls()[1], c.expected);
    }
    // The far corner maps to the full width and to 0, not to the last pixel inside the window.
    ScriptRun corners("down 3 0 0\nup 3 1024 768");
    EXPECT_EQ(corners.driver.calls(), (std::vector<std::string>{"start 1024x768", "began 3 0,768", "ended 3 1024,0"}));
}

TEST(Script, TapAndDragSpreadTheirEventsOverFrames) {
    // The frame between press and lift lets the engine run once with the finger down.
    ScriptRun tap("tap 512 384");
    EXPECT_EQ(tap.driver.calls(), (std::vector<std::string>{"start 1024x768", "began 0 512,384", "frame", "ended 0 512,384"}));

    // 0.05 s is 3 frames: three equal steps, a frame before each, and a last frame before the lift.
    ScriptRun drag("drag 100 668 400 368 0.05");
    EXPECT_EQ(drag.driver.calls(), (std::vector<std::string>{
                                       "start 1024x768", "began 0 100,100", "frame", "moved 0 200,200", "frame",
                                       "moved 0 300,300", "frame", "moved 0 400,400", "frame", "ended 0 400,400"}));
}

TEST(Script, KeysLifecycleAndMultiTouchReachTheEngine) {
    ScriptRun run("down 0 1 767\ndown 1 2 766\nmove 1 3 765\nup 1 3 765\nback\nbackground\nforeground\n");
    EXPECT_EQ(run.driver.calls(), (std::vector<std::string>{"start 1024x768", "began 0 1,1", "began 1 2,2", "moved 1 3,3",
                                                           "ended 1 3,3", "back", "background", "foreground"}));

    // The game switches multi-touch through the host; the headless host passes it on.
    FakeDriver driver;
    // The switch is thrown from inside a frame, where the game would do it, so the runner has to
    // pass on requests that arrive in the middle of a run.
    driver.onFrame = [](long frame) {
        if (frame == 1) engine::HostBridge::shared().call("org/tavrolux/game/GameSurfaceView", "multitouchoff", "()V");
    };
    HeadlessRunner runner(driver, {});
    std::string failure;
    EXPECT_EQ(runner.run(parse("frames 1"), failure), 0);
    EXPECT_EQ(driver.calls().back(), "multitouch off");
}

TEST(Script, WindowAndLangOnlyBeforeTheFirstFrame) {
    // Both lines are settings for the start, so the engine is started only after they have been
    // read, and its first recorded call already has the size from the script.
    ScriptRun run("lang de\nwindow 1334 750\nframes 1");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.driver.calls().front(), "start 1334x750");
    EXPECT_EQ(engine::deviceLanguage(), "de");

    // The settings passed to the runner stand in for window and lang lines that the script does
    // not have.
    HeadlessSettings given;
    given.language = "ja";
    given.width = 640;
    given.height = 480;
    ScriptRun defaults("frames 1", given);
    EXPECT_EQ(defaults.driver.calls().front(), "start 640x480");
    EXPECT_EQ(engine::deviceLanguage(), "ja");

    // A tap starts the engine just as a frames line does, so a lang line after it comes too late
    // as well.
    for (const char* late : {"frames 1\nwindow 800 600", "tap 1 1\nlang fr"}) {
        SCOPED_TRACE(late);
        ScriptRun bad(late);
        EXPECT_EQ(bad.code, 1);
        EXPECT_NE(bad.failure.find("line 2"), std::string::npos) << bad.failure;
    }
}

TEST(Script, ExpectSceneStopsTheScriptAtTheFirstMismatch) {
    FakeDriver driver;
    driver.onFrame = [&](long frame) { driver.screen = frame < 12 ? "SplashActivity" : "Main_Screen"; };
    HeadlessRunner runner(driver, {});
    std::string failure;
    int code = runner.run(parse("frames 1\nexpect-scene SplashActivity\nwait 0.2\nexpect-scene Car_Selection\nframes 50"),
                          failure);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(failure, "line 4: expect-scene Car_Selection failed: the screen shown is Main_Screen at frame 13");
    EXPECT_EQ(runner.frameCount(), 13) << "nothing after the failed line runs";
}

TEST(Script, HostCallbacksReachTheGameHandler) {
    std::vector<std::string> got;
    engine::HostBridge::shared().setCallback("ScaleMyView", [&](const std::string& arg) { got.push_back(arg); });
    engine::HostBridge::shared().setCallback("isAdColonyAdAvailable", [&](const std::string& arg) { got.push_back("ad:" + arg); });
    // A host line without an argument calls the handler with an empty string, which gives "ad:"
    // below.
    ScriptRun run("host ScaleMyView 84\nhost isAdColonyAdAvailable\nhost notAThing 1");
    // The handlers hold a reference to the local list and sit on the shared bridge, so they have
    // to be removed before the list goes out of scope.
    engine::HostBridge::shared().removeCallbacks();
    EXPECT_EQ(run.code, 0) << "a callback the game lacks is harmless";
    EXPECT_EQ(got, (std::vector<std::string>{"84", "ad:"}));
}

TEST(Script, ShotsAndDumpsGoToTheShotFolder) {
    // The process id keeps test runs going on at the same time apart, and the folder is emptied
    // first in case an earlier run left one under the same id.
    fs::path folder = fs::temp_directory_path() / ("script_test_shots_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    HeadlessSettings settings;
    // This subfolder does not exist yet, so the run has to create it before it can write the first
    // shot.
    settings.shotDir = (folder / "made").string();
    fs::path absolute = folder / "absolute.png";
    // Relative names go below the shot folder, blanks included, and an absolute path is used as it
    // stands. The first shot draws frame 1 and the frames line adds two; the later shots and the
    // dump add none, which makes three.
    ScriptRun run("shot first.png\nframes 2\nshot sub dir.png\ndump scene.json\nshot " + absolute.string(), settings);
    ASSERT_EQ(run.code, 0) << run.failure;
    EXPECT_EQ(run.frames, 3) << "a shot before any frame draws the first one";

    // Cairo returns a surface object even when the file cannot be read, so the status has to be
    // checked and not the pointer.
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder / "made" / "sub dir.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 1024);
    EXPECT_EQ(cairo_image_surface_get_height(png), 768);
    cairo_surface_destroy(png);
    EXPECT_TRUE(fs::exists(folder / "made" / "first.png"));
    EXPECT_TRUE(fs::exists(absolute));
    std::ifstream dump(folder / "made" / "scene.json");
    EXPECT_EQ(nlohmann::json::parse(dump)["class"], "");

    ScriptRun failing("shot /nonexistent-folder/x.png");
    EXPECT_EQ(failing.code, 1);
    EXPECT_NE(failing.failure.find("cannot write the shot"), std::string::npos);
    fs::remove_all(folder);
}

TEST(Script, ScriptFilesThatCannotBeReadOrParsedFail) {
    FakeDriver driver;
    EXPECT_EQ(runScriptFile(driver, "/nonexistent/script", {}), 1);
    fs::path bad = fs::temp_directory_path() / ("script_test_bad_" + std::to_string(::getpid()));
    // The first line is valid and only the second is not. The whole file is parsed before any
    // command is played, so not even the wait reaches the driver.
    std::ofstream(bad) << "wait 1\nfly away\n";
    EXPECT_EQ(runScriptFile(driver, bad.string(), {}), 1);
    EXPECT_TRUE(driver.log.empty()) << "a broken script runs nothing";
    fs::remove(bad);

    std::vector<Command> demo;
    std::string error;
    // The built-in demo goes through the same parser as script files, so a change to the script
    // syntax has to keep it valid.
    EXPECT_TRUE(parseScript(builtInDemoScript(), demo, error)) << error;
}
