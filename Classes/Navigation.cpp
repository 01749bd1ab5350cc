// The one file that knows every screen: the ways between them.
#include <cstdlib>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/Navigation.h"
#include "Classes/shell/RendererEntry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"

void ReplaceWithFade(engine::Scene* scene) {
    engine::Director::shared().replaceScene(engine::TransitionFade::create(1.0f, scene));
}

engine::Scene* FirstScene() {
    // The splash and main screens are not built yet: a launch opens the design scene with the
    // pattern the command line asks for.
    int pattern = std::atoi(GameOption("pattern", "0").c_str());
    Selected_Pattern = pattern >= 0 && pattern <= 13 ? pattern : 0;
    return Phase_1::scene();
}

void Navigate_Phase1_To_CarSelection() { ReplaceWithFade(Phase_1::scene()); }

void Navigate_Phase1_To_Level() { ReplaceWithFade(Phase_1::scene()); }
