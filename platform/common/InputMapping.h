// How the desktop host turns pointer and finger events into the engine's touches.
#pragma once

#include <cstdint>
#include <map>

#include "platform/common/EngineDriver.h"

namespace platform {

// The mouse is touch 0; fingers get the small ids from 1 up.
constexpr int kMouseTouchId = 0;

// A point in window coordinates to drawing pixels, which differ on high-density screens
// (window 1024 x 768 drawn with 2048 x 1536 pixels).
TouchPoint windowToPixels(int id, float x, float y, int windowWidth, int windowHeight, int pixelsWide,
                          int pixelsHigh);

// Finger ids of the windowing system (large, arbitrary numbers) to the small ids touches
// carry: the lowest id from 1 not held by a finger that is down.
class FingerIds {
public:
    int down(int64_t finger);
    // The id of a finger that is down, or -1.
    int find(int64_t finger) const;
    // Forgets the finger; returns its id, or -1.
    int up(int64_t finger);

private:
    std::map<int64_t, int> ids_;
};

}  // namespace platform
