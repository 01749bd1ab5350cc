/*
 * Supplies DrivingLevel with the third layout and this level's pause and complete settings, adding
 * no behaviour.
 */
#include "Classes/levels/Level_4.h"

#include "Classes/shell/Globals.h"
#include "Classes/shell/ScreenPattern.h"

engine::Scene* Level_4::scene() { return SceneHolding<Level_4>(); }

Level_4* Level_4::create() { return engine::createNode<Level_4>(); }

Level_4::Level_4() : DrivingLevel(Layout_Level_4(), Level4_Pause, Level4_Complete) {}
