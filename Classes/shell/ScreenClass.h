// The window's screen-size class, which the driving levels read for their layout, and the
// vertical button scale that keeps round buttons round in that window.
#pragma once

#include "engine/base/Types.h"

// Classifies a window of w x h pixels. Known phone sizes map to their class; any other window
// with a side over 1000 pixels is its own class; the rest fall to the small classes.
engine::Size ClassifyScreenSize(float w, float h);

// The 1024 x 768 layout is stretched to the window, so a wider window than 4:3 widens every
// round button and tyre; a y scale of (w / h) / (4 / 3) gives that width back to the height.
// Clamped to 1.0 (4:3 and taller windows) .. 1.25 (16:9 phones and wider).
float ButtonScaleYForWindow(float w, float h);
