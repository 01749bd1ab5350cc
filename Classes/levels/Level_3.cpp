/*
 * Passes the second layout and two popup settings to DrivingLevel, whose shared code runs the
 * level.
 */
#include "Classes/levels/Level_3.h"

#include "Classes/shell/Globals.h"
#include "Classes/shell/ScreenPattern.h"

engine::Scene* Level_3::scene() { return SceneHolding<Level_3>(); }

Level_3* Level_3::create() { return engine::createNode<Level_3>(); }

Level_3::Level_3() : DrivingLevel(Layout_Level_3(), Level3_Pause, Level3_Complete) {}
