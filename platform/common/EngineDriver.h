// What a host needs from the running engine: start it, run frames, feed input and lifecycle
// events, and look at what is shown. The desktop and headless hosts drive the game only
// through this, so both take the same path into it.
#pragma once

#include <cairo.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/scene/Director.h"

namespace platform {

// One finger in view pixels (origin top left of the window).
using engine::TouchPoint;

class EngineDriver {
public:
    virtual ~EngineDriver() = default;

    // The platform's "drawing surface ready" call with the window size in pixels: starts the
    // game (or the built-in test screen). Runs once, before the first frame.
    virtual void start(int widthPixels, int heightPixels) = 0;
    // One pass of the frame loop: input already fed, timers, actions, drawing. `dt` in seconds.
    virtual void frame(double dt) = 0;
    // The window changed size (pixels); the logical frame stays 1024 x 768.
    virtual void resize(int widthPixels, int heightPixels) = 0;

    virtual void touchesBegan(const std::vector<TouchPoint>& touches) = 0;
    virtual void touchesMoved(const std::vector<TouchPoint>& touches) = 0;
    virtual void touchesEnded(const std::vector<TouchPoint>& touches) = 0;
    virtual void touchesCancelled(const std::vector<TouchPoint>& touches) = 0;
    virtual void backKey() = 0;
    // A key the game hears, pressed and released (see KeyInput.h for what the hosts map).
    virtual void keyDown(engine::Key key) = 0;
    virtual void keyUp(engine::Key key) = 0;
    // The window lost the keyboard while the game runs on.
    virtual void focusLost() = 0;
    // The host's multi-touch switch: off, only the first finger down counts until it lifts.
    virtual void setMultiTouch(bool on) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // Class of the screen shown, or of the one being faded to during a transition; empty when
    // no scene runs yet.
    virtual std::string shownScreen() = 0;
    // Tells one running scene from the next, also when both are of one class (a replay).
    virtual const void* shownSceneIdentity() { return nullptr; }
    // The last drawn frame (premultiplied ARGB32, 1024 x 768), or nullptr before any.
    virtual cairo_surface_t* frameSurface() = 0;
    // The running scene graph (see SceneDump.h).
    virtual nlohmann::ordered_json dumpScene() = 0;
};

}  // namespace platform
