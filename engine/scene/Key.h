// The keys a game hears about. Hosts turn their own key events (and a gamepad's buttons) into
// these; a layer with the keyboard on gets them while it is on the screen shown.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Key {
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    A,
    D,
    H,
    N,
    P,
    W,
    Pause,
    F12,
    PageUp,
    PageDown,
};

// "Left", "Space", "F12", ... as the key is printed in logs and traces.
const char* keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

// A held key counts as a finger of its own where controls follow fingers: ids from
// kKeyFingerBase up, far from the mouse (0) and from touch-screen fingers (small ids).
constexpr int kKeyFingerBase = 1000;
constexpr int keyFingerId(Key key) { return kKeyFingerBase + static_cast<int>(key); }

}  // namespace engine
