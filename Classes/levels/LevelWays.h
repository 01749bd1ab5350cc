// The ways out of a driving level. Each makes the next screen's scene and hands it to the
// director through the 1 s fade; a screen that is not built yet logs one line and the level
// stays (or starts again, for a replay).
#pragma once

// Back key, and the level button of the pause and level-complete popups: the car selection.
void Navigate_Level_To_CarSelection();

// Replay of the pause and level-complete popups: a new level of number Current_View (2, 3 or
// 4), with Replay_On set so the car is not listed a second time.
void Navigate_Level_Replay();
