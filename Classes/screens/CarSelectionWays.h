// The ways out of the car selection screen and its language popup. Screens do not include
// each other; these functions are the only place that names the next screen.
#pragma once

// Car selection -> design scene (a card was chosen), through the 1 s fade.
void Navigate_CarSelection_To_Phase1();

// Car selection -> main screen (home button, back key), through the 1 s fade.
void Navigate_CarSelection_To_MainScreen();

// Language popup -> main screen after a language was chosen, replaced at once.
void Navigate_Language_To_MainScreen();
