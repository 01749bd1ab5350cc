// The ways out of the splash and the main screen. Screens call these instead of including
// each other; each makes the next screen's scene and hands it to the director.
#pragma once

// Splash -> main screen, at once (no fade).
void Navigate_Splash_To_MainScreen();

// Main screen -> car selection (play button), through the 1 s fade.
void Navigate_MainScreen_To_CarSelection();

// Main screen -> saved cars gallery (car library button), through the 1 s fade.
void Navigate_MainScreen_To_Gallery();
