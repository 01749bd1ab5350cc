#include "Classes/screens/FrontWays.h"

#include "Classes/screens/Car_Selection.h"
#include "Classes/screens/Main_Screen.h"
#include "Classes/shell/Navigation.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

void Navigate_Splash_To_MainScreen() { engine::Director::shared().replaceScene(Main_Screen::scene()); }

void Navigate_MainScreen_To_CarSelection() { ReplaceWithFade(Car_Selection::scene()); }

void Navigate_MainScreen_To_Gallery() {
    // The saved cars gallery is not in the game yet: the main screen stays.
    engine::log("Saved cars gallery not available; staying on the main screen");
}
