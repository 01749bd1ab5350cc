// The desktop host: an SDL2 window showing the 1024 x 768 frame stretched to the window, mouse
// and finger input, the keyboard and hot-plugged gamepads (mapped by KeyInput), minimise /
// restore as background / foreground, SDL2_mixer sound and SDL message boxes. The window comes
// back where it was left (WindowPlace); in full screen the pointer hides while it rests.
#pragma once

#include "platform/common/EngineDriver.h"

namespace platform {

struct DesktopSettings {
    int width = 1024;  // window size in pixels
    int height = 768;
    bool fullscreen = false;
    bool sizeGiven = false;  // --window: this size rather than the remembered one
};

// Runs until the window is closed (or the player leaves from the main screen). Returns the
// process exit code; 1 when no window can be opened.
int runDesktop(EngineDriver& driver, const DesktopSettings& settings);

}  // namespace platform
