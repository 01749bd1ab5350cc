/*
 * Swaps the running level for a newly built scene; only the replay path writes shared state,
 * Replay_On.
 */
#include "Classes/levels/LevelWays.h"

#include "Classes/levels/Level_2.h"
#include "Classes/screens/Car_Selection.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/Navigation.h"
#include "engine/base/Log.h"

void Navigate_Level_To_CarSelection() { ReplaceWithFade(Car_Selection::scene()); }

void Navigate_Level_Replay() {
    // Set first, so the flag already holds when Level_2::scene() runs.
    Replay_On = true;
    if (Current_View != 2) engine::log("Level %d is not available; level 2 starts again", Current_View);
    ReplaceWithFade(Level_2::scene());
}
