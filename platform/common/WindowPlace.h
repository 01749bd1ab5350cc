// Where the desktop window was when the game last closed: its position, size and whether it
// filled the screen, kept in the settings store under the host's own keys (the game never
// reads them). Kept apart from SDL so it can be tested headless.
#pragma once

#include "engine/data/KeyValueStore.h"

namespace platform {

struct WindowPlace {
    bool known = false;  // false: nothing remembered yet, the window opens centred
    int x = 0;           // top-left corner on the desktop, in screen coordinates
    int y = 0;
    int width = 1024;    // window size (not full screen), in screen coordinates
    int height = 768;
    bool fullScreen = false;
};

// The smallest window the game keeps: smaller ones come back at this size.
constexpr int kSmallestWindowWidth = 320;
constexpr int kSmallestWindowHeight = 240;

// Reads the remembered place; unknown when the size is missing or not a sane window size
// (a hand-edited or damaged store must not open a window of 0 or 100000 pixels).
WindowPlace loadWindowPlace(engine::KeyValueStore& store);
// Writes the place and flushes the store. False when the store cannot be written.
bool saveWindowPlace(engine::KeyValueStore& store, const WindowPlace& place);

// The window's start: a size or full screen from the command line wins over what was
// remembered; the remembered position is kept only when the window would still show at least
// `visible` pixels of its title strip on one of `displays` (a monitor may have gone).
struct DisplayArea {
    int x, y, width, height;
};
WindowPlace chooseWindowPlace(const WindowPlace& remembered, int givenWidth, int givenHeight, bool sizeGiven,
                              bool fullScreenGiven, const DisplayArea* displays, int displayCount, int visible = 64);

}  // namespace platform
