// The ways between the screens, one function each. Every function makes the next screen's
// scene and hands it to the director, through the 1 s fade unless the way is a plain
// replace. Screens call these instead of including each other; the functions live in
// Classes/Navigation.cpp, the one file that knows every screen.
#pragma once

#include "engine/scene/Scene.h"

// The first scene of a launch: the splash, or the design scene straight away when the
// command line asks for a pattern (a way in for development and automation).
engine::Scene* FirstScene();

// Replaces the running scene through the 1 s fade.
void ReplaceWithFade(engine::Scene* scene);

// Splash -> main screen, at once.
void Navigate_Splash_To_MainScreen();
// Main screen -> car selection (play button).
void Navigate_MainScreen_To_CarSelection();
// Main screen -> saved cars gallery (car library button).
void Navigate_MainScreen_To_Gallery();

// Language popup -> main screen after a language was chosen, at once.
void Navigate_Language_To_MainScreen();

// Car selection -> design scene (a card was chosen).
void Navigate_CarSelection_To_Phase1();
// Car selection -> main screen (home button, back key).
void Navigate_CarSelection_To_MainScreen();

// Design scene -> car selection (level button, back key).
void Navigate_Phase1_To_CarSelection();
// Design scene -> first driving level (after the design was saved).
void Navigate_Phase1_To_Level();

// Gallery -> design scene (a saved car was opened).
void Navigate_Gallery_To_Phase1();
// Gallery -> main screen (home button, back key, the last car deleted).
void Navigate_Gallery_To_MainScreen();
// Gallery -> a new gallery, at once (a saved car was deleted).
void Navigate_Gallery_To_Gallery();

// Driving level -> car selection (back key; the popups' level button).
void Navigate_Level_To_CarSelection();
// Replay of the pause and level-complete popups: a new level of number Current_View with
// Replay_On set, so the car is not listed a second time.
void Navigate_Level_Replay();
// The level-complete popup's next button: the same car in the level after Current_View
// (2 -> 3 -> 4 -> 2), with Replay_On set so the car is not listed again.
void Navigate_Level_Next();
