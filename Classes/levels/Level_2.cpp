/*
 * Hands the shared driving level this level's layout, pause popup and completion popup, and wraps
 * it in a scene.
 */
#include "Classes/levels/Level_2.h"

#include "Classes/shell/Globals.h"
#include "Classes/shell/ScreenPattern.h"

engine::Scene* Level_2::scene() { return SceneHolding<Level_2>(); }

Level_2* Level_2::create() { return engine::createNode<Level_2>(); }

Level_2::Level_2() : DrivingLevel(Layout_Level_2(), Level2_Pause, Level2_Complete) {}
