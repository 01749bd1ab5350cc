// Until the main screen exists, its ways only say so and leave the running scene as it is.
#include "Classes/screens/CarSelectionWays.h"

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Navigation.h"
#include "engine/base/Log.h"

void Navigate_CarSelection_To_Phase1() { ReplaceWithFade(Phase_1::scene()); }

void Navigate_CarSelection_To_MainScreen() {
    engine::log("Car selection -> main screen: no main screen in this build, staying");
}

void Navigate_Language_To_MainScreen() {
    engine::log("Language popup -> main screen: no main screen in this build, staying");
}
