// The one mapping from a host's keys and gamepad buttons to what the game hears. The desktop
// host feeds it SDL's key names (SDL_GetKeyName) and game-controller button and axis names
// (SDL_GameControllerGetStringForButton / ForAxis); the headless runner feeds it the names a
// script's `key` and `pad` lines give. So a script presses a key exactly as a player does.
//
// Keys the game hears (engine::Key): the arrows, Space, Return (and the keypad's Enter) as
// Enter, A, D, H, N, P, W, Pause, F12, PageUp and PageDown. Escape, Backspace and the Android
// back key are the back key; F11 switches full screen.
//
// Gamepad: the d-pad is the arrows and the left stick's x the Left / Right arrows; A is Space
// (it flips in a level and takes the highlighted button of a popup), B the back key, X is H
// (horn), Y is N (day and night), Start is P (pause), the shoulder buttons PageUp / PageDown.
//
// An engine key held through several sources (the Right arrow and the d-pad) is pressed when
// the first goes down and released when the last comes up.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/Key.h"
#include "platform/common/EngineDriver.h"

namespace platform {

// What one host key or button means.
struct KeyMeaning {
    enum class Kind { GameKey, Back, FullScreen };
    Kind kind = Kind::GameKey;
    engine::Key key = engine::Key::Left;  // GameKey only
};

// SDL key names, matched without regard to case; nullopt for keys the game ignores.
std::optional<KeyMeaning> meaningOfKeyName(std::string_view sdlKeyName);
// SDL game-controller button names ("a", "dpleft", "start", ...).
std::optional<KeyMeaning> meaningOfPadButton(std::string_view sdlButtonName);

class KeyInput {
public:
    // `fullScreen` switches the window (the headless runner only logs it).
    KeyInput(EngineDriver& driver, std::function<void()> fullScreen);

    // A keyboard key by its SDL name. False when the game ignores that key. Repeats of a
    // held key do nothing.
    bool key(std::string_view sdlKeyName, bool down);
    // A gamepad's button; `pad` tells controllers apart (SDL's instance id).
    bool padButton(int pad, std::string_view sdlButtonName, bool down);
    // A gamepad's axis, -1 .. 1; only "leftx" drives. Pressed past kStickPress, released
    // inside kStickRelease, so a stick resting near the threshold does not chatter.
    bool padAxis(int pad, std::string_view sdlAxisName, double value);
    // A controller went away: whatever it held is released.
    void padRemoved(int pad);
    // The window lost the keyboard: every held key is released first (the window will not
    // hear their releases), then the game is told.
    void focusLost();

    bool isHeld(engine::Key key) const;

    static constexpr double kStickPress = 0.5;
    static constexpr double kStickRelease = 0.3;

private:
    // Presses or releases `key` for one named source.
    void hold(engine::Key key, const std::string& source, bool down);
    void releaseWhere(const std::function<bool(const std::string& source)>& match);

    EngineDriver& driver_;
    std::function<void()> fullScreen_;
    std::map<engine::Key, std::set<std::string>> holders_;
    std::set<std::string> downSources_;  // back and full-screen keys held, for their repeats
};

}  // namespace platform
