// The key and gamepad mapping both hosts share, driven the way scripts drive it (key and pad
// lines through the headless runner): what each key means, holding and releasing, two sources
// of one key, the stick's thresholds, a pad unplugged and the window losing the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDriver.h"
#include "platform/common/KeyInput.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/Script.h"

using namespace platform;
using Calls = std::vector<std::string>;

namespace {

// The driver calls a script made, without the start.
struct KeyRun {
    // Key and pad lines pass through the runner's key mapping before the fake driver logs a call,
    // so the tests see the result of the mapping and not the raw input. The parse check is an
    // EXPECT because gtest's fatal assertions cannot be used in a constructor.
    explicit KeyRun(const std::string& script) {
        std::vector<Command> commands;
        std::string error;
        EXPECT_TRUE(parseScript(script, commands, error)) << error;
        HeadlessRunner runner(driver, {});
        code = runner.run(commands, failure);
        calls = driver.calls();
        // The first call is the start with the window size. The list may be empty when a script
        // stops before the engine starts, and erasing from an empty vector is undefined.
        if (!calls.empty()) calls.erase(calls.begin());
    }
    FakeDriver driver;
    int code = 0;
    std::string failure;
    Calls calls;
};

}  // namespace

TEST(KeyInput, EveryKeyTheGameListensToAndWhatItBecomes) {
    struct Case {
        const char* sdlName;
        Calls pressAndRelease;
    };
    // Several SDL names may lead to one engine key: Return and Keypad Enter both become Enter. A
    // lower-case "a" is found as A, so the case of a name does not matter.
    const Case cases[] = {
        {"Right", {"key down Right", "key up Right"}},    {"Left", {"key down Left", "key up Left"}},
        {"Up", {"key down Up", "key up Up"}},             {"Down", {"key down Down", "key up Down"}},
        {"D", {"key down D", "key up D"}},                {"a", {"key down A", "key up A"}},
        {"W", {"key down W", "key up W"}},                {"Space", {"key down Space", "key up Space"}},
        {"H", {"key down H", "key up H"}},                {"N", {"key down N", "key up N"}},
        {"P", {"key down P", "key up P"}},                {"Pause", {"key down Pause", "key up Pause"}},
        {"F12", {"key down F12", "key up F12"}},          {"Return", {"key down Enter", "key up Enter"}},
        {"Keypad Enter", {"key down Enter", "key up Enter"}}, {"PageUp", {"key down PageUp", "key up PageUp"}},
        {"PageDown", {"key down PageDown", "key up PageDown"}},
        // The back key acts on the press only; F11 is the host's own.
        {"Escape", {"back"}},                             {"Backspace", {"back"}},
        {"AC Back", {"back"}},                            {"F11", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdlName);
        KeyRun run(std::string("key ") + c.sdlName + " down\nkey " + c.sdlName + " up\n");
        EXPECT_EQ(run.code, 0) << run.failure;
        EXPECT_EQ(run.calls, c.pressAndRelease);
    }
}

TEST(KeyInput, GamepadButtonsMeanTheirKeys) {
    struct Case {
        const char* button;
        const char* becomes;  // the key pressed, or "back"
    };
    const Case cases[] = {
        {"a", "Space"},        {"b", "back"},          {"x", "H"},         {"y", "N"},           {"start", "P"},
        {"leftshoulder", "PageUp"}, {"rightshoulder", "PageDown"}, {"dpleft", "Left"}, {"dpright", "Right"},
        {"dpup", "Up"},        {"dpdown", "Down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        KeyRun run(std::string("pad ") + c.button + " down\npad " + c.button + " up\n");
        EXPECT_EQ(run.code, 0) << run.failure;
        // Back is a single call made on the press, so it has no matching release; the other
        // buttons give a down and up pair.
        Calls want = std::string(c.becomes) == "back"
                         ? Calls{"back"}
                         : Calls{std::string("key down ") + c.becomes, std::string("key up ") + c.becomes};
        EXPECT_EQ(run.calls, want);
    }
}

TEST(KeyInput, AHeldKeyStaysDownAcrossFramesAndRepeatsPressNothing) {
    // The wait is 60 frames, logged as one folded entry, and Right stays down through it with no
    // further call. The second press of Right, the second Escape and the second release of Right
    // change nothing, so none of them reaches the driver.
    KeyRun run("key Right down\nwait 1\nkey Right down\nkey Escape down\nkey Escape down\nkey Right up\nkey Right up\n");
    EXPECT_EQ(run.calls, (Calls{"key down Right", "frame x60", "back", "key up Right"}));
}

TEST(KeyInput, TwoSourcesOfOneKeyReleaseItWhenTheLastLetsGo) {
    // The arrow and the d-pad both hold Right; Left and Right held together are two keys.
    KeyRun run("key Right down\npad dpright down\nkey Right up\nframes 1\nkey Left down\npad dpright up\nkey Left up\n");
    EXPECT_EQ(run.calls, (Calls{"key down Right", "frame", "key down Left", "key up Right", "key up Left"}));
}

TEST(KeyInput, TheStickPressesPastHalfwayAndReleasesNearTheMiddle) {
    // Two thresholds keep a stick that hovers near one of them from flickering. 0.4 is too little
    // to press and 0.6 presses Right; 0.35 still holds it and 0.2 lets go. The swing from -0.9
    // straight to 0.9 releases Left before it presses Right. The vertical axis is accepted but
    // presses nothing.
    KeyRun run("pad leftx 0.4\npad leftx 0.6\npad leftx 0.35\npad leftx 0.2\npad leftx -0.9\npad leftx 0.9\npad leftx 0\n"
            "pad lefty 1\n");
    EXPECT_EQ(run.calls, (Calls{"key down Right", "key up Right", "key down Left", "key up Left", "key down Right",
                                "key up Right"}));
}

TEST(KeyInput, KeysTheGameDoesNotKnowFailTheScript) {
    // These lines parse, as KeyRun checks, and fail only when they are run. The names may be real
    // keys, buttons or axes; what counts is whether the mapping has a use for them.
    for (const char* line : {"key Q down", "key Fn down", "pad guide down", "pad rightx 1"}) {
        SCOPED_TRACE(line);
        KeyRun run(line);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.failure.find("does not listen"), std::string::npos) << run.failure;
    }
}

TEST(KeyInput, LosingTheKeyboardReleasesWhatIsHeldThenTellsTheGame) {
    // Held keys are released before the game hears that the focus is lost, so the late releases of
    // Right and the pad button find nothing to lift. Escape was held too, without a key up to show
    // for it; had its state not been cleared, the last press would count as a repeat and give no
    // second "back".
    KeyRun run("key Right down\npad a down\nkey Escape down\nfocus-lost\nkey Right up\npad a up\nkey Escape down\n");
    EXPECT_EQ(run.calls, (Calls{"key down Right", "key down Space", "back", "key up Right", "key up Space", "focus lost",
                                "back"}));
}

TEST(KeyInput, AnUnpluggedPadReleasesOnlyWhatItHeld) {
    FakeDriver driver;
    // KeyInput is called directly because the case needs two pads told apart by number, and the
    // pad lines of a script name none.
    KeyInput keys(driver, {});
    keys.padButton(3, "dpright", true);
    keys.padAxis(3, "leftx", -1);
    keys.padButton(4, "x", true);
    // Gives no call, since pad 3 already holds Right; it only adds a second source that outlives
    // the pad.
    keys.key("Right", true);
    keys.padRemoved(3);
    EXPECT_TRUE(keys.isHeld(engine::Key::Right));  // the keyboard still holds it
    EXPECT_FALSE(keys.isHeld(engine::Key::Left));
    EXPECT_TRUE(keys.isHeld(engine::Key::H));
    EXPECT_EQ(driver.calls(), (Calls{"key down Right", "key down Left", "key down H", "key up Left"}));
}

TEST(KeyInput, F11SwitchesFullScreenOncePerPress) {
    FakeDriver driver;
    int switches = 0;
    KeyInput keys(driver, [&] { ++switches; });
    // Two presses with a repeat inside the first: the second true comes with no release between,
    // so it does not switch again.
    for (bool down : {true, true, false, true, false}) keys.key("F11", down);
    EXPECT_EQ(switches, 2);
    EXPECT_TRUE(driver.calls().empty());
}
