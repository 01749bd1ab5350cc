// Gamepads as the desktop host meets them: SDL's virtual controllers plugged in and out while
// the game runs, their buttons and stick turned into the game's keys by the shared mapping.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/FakeDriver.h"
#include "platform/common/KeyInput.h"
#include "platform/desktop/Gamepads.h"

using Calls = std::vector<std::string>;

namespace {

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // A controller with every standard button and axis; returns its instance id (device
    // indices shift as pads come and go).
    SDL_JoystickID plugIn(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        pump();
        return SDL_JoystickGetDeviceInstanceID(index);
    }
    void unplug(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        pump();
    }
    void button(SDL_JoystickID id, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(id), b, down ? 1 : 0);
        pump();
    }
    void stick(SDL_JoystickID id, Sint16 x) {
        SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(id), SDL_CONTROLLER_AXIS_LEFTX, x);
        pump();
    }
    // What the host's event loop does: every pending event to the gamepads.
    void pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handle(e);
    }

    FakeDriver driver;
    platform::KeyInput keys{driver, {}};
    platform::Gamepads pads{keys};
};

}  // namespace

TEST_F(Gamepad, APadPluggedInWhileRunningDrivesFlipsAndIsLetGoWhenUnplugged) {
    SDL_JoystickID pad = plugIn("First pad");
    EXPECT_EQ(pads.count(), 1u);
    button(pad, SDL_CONTROLLER_BUTTON_A, true);
    button(pad, SDL_CONTROLLER_BUTTON_A, false);
    stick(pad, 30000);  // pushed right: held
    stick(pad, 12000);  // past the release threshold: let go
    stick(pad, -32768);
    button(pad, SDL_CONTROLLER_BUTTON_START, true);
    // Unplugged with the stick left and Start held: both let go.
    unplug(pad);
    EXPECT_EQ(pads.count(), 0u);
    EXPECT_EQ(driver.calls(), (Calls{"key down Space", "key up Space", "key down Right", "key up Right", "key down Left",
                                     "key down P", "key up Left", "key up P"}));
}

TEST_F(Gamepad, TwoPadsAreTwoSourcesAndBIsTheBackKey) {
    SDL_JoystickID first = plugIn("First pad");
    SDL_JoystickID second = plugIn("Second pad");
    EXPECT_EQ(pads.count(), 2u);
    button(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    unplug(first);
    // The second pad still holds Right.
    EXPECT_EQ(driver.calls(), (Calls{"key down Right"}));
    button(second, SDL_CONTROLLER_BUTTON_B, true);
    button(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(driver.calls(), (Calls{"key down Right", "back", "key up Right"}));
    unplug(second);
}
