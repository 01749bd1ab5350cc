/*
 * Leaves the gallery by building the next screen's scene and replacing the running one.
 */
#include "Classes/storage/GalleryWays.h"

#include "Classes/design/Phase_1.h"
#include "Classes/screens/Main_Screen.h"
#include "Classes/shell/Navigation.h"
#include "Classes/storage/SaveCar_Screen.h"
#include "engine/scene/Director.h"

void Navigate_Gallery_To_Phase1() { ReplaceWithFade(Phase_1::scene()); }

void Navigate_Gallery_To_MainScreen() { ReplaceWithFade(Main_Screen::scene()); }

// The new gallery reads the saved order as it is set up, so delete the car before calling this.
void Navigate_Gallery_To_Gallery() { engine::Director::shared().replaceScene(SaveCar_Screen::scene()); }
