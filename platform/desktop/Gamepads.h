// The game controllers plugged in while the game runs: each one SDL reports is opened, its
// buttons and its left stick go to the key mapping (KeyInput), and what it held is let go
// when it is unplugged. Needs SDL's game-controller subsystem.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/common/KeyInput.h"

namespace platform {

class Gamepads {
public:
    explicit Gamepads(KeyInput& keys) : keys_(keys) {}
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when `e` was a controller's event (and has been handled).
    bool handle(const SDL_Event& e);
    size_t count() const { return pads_.size(); }

private:
    void added(int deviceIndex);
    void removed(SDL_JoystickID id);

    KeyInput& keys_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace platform
