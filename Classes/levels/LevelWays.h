// The ways out of a driving level. Each makes the next screen's scene and hands it to the
// director through the 1 s fade.
#pragma once

// Back key, and the level button of the pause and level-complete popups: the car selection.
void Navigate_Level_To_CarSelection();

// Replay of the pause and level-complete popups: a new level of number Current_View (2, 3 or
// 4), with Replay_On set so the car is not listed a second time. Only the first layout is
// built: the others log one line and start it instead.
void Navigate_Level_Replay();
