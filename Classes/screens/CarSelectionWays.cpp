/*
 * Builds the next screen's scene at the moment of the call and passes it to ReplaceWithFade or
 * straight to the director.
 */
#include "Classes/screens/CarSelectionWays.h"

#include "Classes/design/Phase_1.h"
#include "Classes/screens/Main_Screen.h"
#include "Classes/shell/Navigation.h"
#include "engine/scene/Director.h"

void Navigate_CarSelection_To_Phase1() { ReplaceWithFade(Phase_1::scene()); }

void Navigate_CarSelection_To_MainScreen() { ReplaceWithFade(Main_Screen::scene()); }

void Navigate_Language_To_MainScreen() { engine::Director::shared().replaceScene(Main_Screen::scene()); }
