/*
 * Turns SDL controller events into named button and axis calls on the key mapping, and owns the
 * open controllers. pads_ keeps one handle for each instance id, the number that button, axis and
 * removal events carry. An added event carries a device index instead, so added() opens the pad
 * first and then asks for its id.
 */
#include "platform/desktop/Gamepads.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace platform {

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

bool Gamepads::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: added(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: removed(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name =
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                keys_.padButton(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis))) {
                // SDL's range is -32768 to 32767, so the lowest value gives about -1.00003 and is
                // clamped to -1.
                keys_.padAxis(e.caxis.which, name, std::clamp(e.caxis.value / 32767.0, -1.0, 1.0));
            }
            return true;
        default: return false;
    }
}

void Gamepads::added(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        engine::log("Desktop: gamepad %d cannot be opened (%s)", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        // SDL counts the opens of one pad, so this close undoes only the second open and the
        // stored handle stays valid.
        SDL_GameControllerClose(pad);  // open already: SDL may tell of one pad twice at start
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    engine::log("Desktop: gamepad connected: %s", name ? name : "(no name)");
}

void Gamepads::removed(SDL_JoystickID id) {
    auto it = pads_.find(id);
    // A pad that could not be opened has no entry, so its removal is ignored.
    if (it == pads_.end()) return;
    keys_.padRemoved(id);
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    engine::log("Desktop: gamepad disconnected");
}

}  // namespace platform
