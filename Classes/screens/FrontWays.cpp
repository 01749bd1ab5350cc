/*
 * Leaves the splash with a direct scene swap and the main screen through ReplaceWithFade, building
 * each target scene only at the moment of the call.
 */
#include "Classes/screens/FrontWays.h"

#include "Classes/screens/Car_Selection.h"
#include "Classes/screens/Main_Screen.h"
#include "Classes/shell/Navigation.h"
#include "Classes/storage/SaveCar_Screen.h"
#include "engine/scene/Director.h"

void Navigate_Splash_To_MainScreen() { engine::Director::shared().replaceScene(Main_Screen::scene()); }

void Navigate_MainScreen_To_CarSelection() { ReplaceWithFade(Car_Selection::scene()); }

void Navigate_MainScreen_To_Gallery() { ReplaceWithFade(SaveCar_Screen::scene()); }
