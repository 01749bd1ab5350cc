// The one file that knows every screen: the ways between them.
#include "Classes/shell/Navigation.h"

#include <cstdlib>

#include "Classes/design/Phase_1.h"
#include "Classes/levels/Level_2.h"
#include "Classes/levels/Level_3.h"
#include "Classes/levels/Level_4.h"
#include "Classes/screens/Car_Selection.h"
#include "Classes/screens/Main_Screen.h"
#include "Classes/screens/SplashActivity.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/RendererEntry.h"
#include "Classes/storage/SaveCar_Screen.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"

namespace {

void ReplaceAtOnce(engine::Scene* scene) { engine::Director::shared().replaceScene(scene); }

}  // namespace

// The argument is evaluated first, so the new scene is already built while the old one is still
// current; the fade then takes 1.0 as its duration.
void ReplaceWithFade(engine::Scene* scene) {
    engine::Director::shared().replaceScene(engine::TransitionFade::create(1.0f, scene));
}

// Without a "pattern" option the game opens on the splash screen; any non-empty value goes
// straight to the design scene.
engine::Scene* FirstScene() {
    std::string pattern = GameOption("pattern");
    if (pattern.empty()) return SplashActivity::scene();
    int n = std::atoi(pattern.c_str());
    // Text that is no number gives 0 from atoi, and so does a number out of range: "7" selects 7,
    // "14" and "-1" select 0. This is set before the scene is created, so the choice is in place
    // during its set-up.
    Selected_Pattern = n >= 0 && n <= 13 ? n : 0;
    return Phase_1::scene();
}

void Navigate_Splash_To_MainScreen() { ReplaceAtOnce(Main_Screen::scene()); }
void Navigate_MainScreen_To_CarSelection() { ReplaceWithFade(Car_Selection::scene()); }
void Navigate_MainScreen_To_Gallery() { ReplaceWithFade(SaveCar_Screen::scene()); }

void Navigate_Language_To_MainScreen() { ReplaceAtOnce(Main_Screen::scene()); }

void Navigate_CarSelection_To_Phase1() { ReplaceWithFade(Phase_1::scene()); }
void Navigate_CarSelection_To_MainScreen() { ReplaceWithFade(Main_Screen::scene()); }

void Navigate_Phase1_To_CarSelection() { ReplaceWithFade(Car_Selection::scene()); }
void Navigate_Phase1_To_Level() { ReplaceWithFade(Level_2::scene()); }

// Phase_1::init reads Previous_Car_On to tell a reopened car from a new design; it is not set
// here, so it must be right before this call.
void Navigate_Gallery_To_Phase1() { ReplaceWithFade(Phase_1::scene()); }
void Navigate_Gallery_To_MainScreen() { ReplaceWithFade(Main_Screen::scene()); }
void Navigate_Gallery_To_Gallery() { ReplaceAtOnce(SaveCar_Screen::scene()); }

void Navigate_Level_To_CarSelection() { ReplaceWithFade(Car_Selection::scene()); }

namespace {

// The scene of level `view`; an unknown number does nothing but log.
void StartLevel(int view) {
    switch (view) {
        case 2: ReplaceWithFade(Level_2::scene()); return;
        case 3: ReplaceWithFade(Level_3::scene()); return;
        case 4: ReplaceWithFade(Level_4::scene()); return;
        default: engine::log("Level %d does not exist; nothing is started", view);
    }
}

}  // namespace

void Navigate_Level_Replay() {
    // Set before StartLevel, because the level's scene is created inside that call.
    // Phase_1::Navigate clears the flag on the way in from the design.
    Replay_On = true;
    StartLevel(Current_View);
}

void Navigate_Level_Next() {
    Replay_On = true;
    // Current_View is only read here; a result outside 2 to 4 leaves the present scene running,
    // with Replay_On still set.
    StartLevel(NextLevelView(Current_View));
}
