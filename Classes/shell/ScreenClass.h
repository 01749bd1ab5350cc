// The window's screen-size class, which the driving levels read for their layout.
#pragma once

#include "engine/base/Types.h"

// Classifies a window of w x h pixels. Known phone sizes map to their class; any other window
// with a side over 1000 pixels is its own class; the rest fall to the small classes.
engine::Size ClassifyScreenSize(float w, float h);
