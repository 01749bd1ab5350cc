// The ways between the screens, one function each. Every function makes the next screen's
// scene and hands it to the director (with the 1 s fade unless the way is a plain replace).
// Screens call these instead of including each other; the functions live in
// Classes/Navigation.cpp, the one file that knows every screen.
#pragma once

#include "engine/scene/Scene.h"

// The first scene of a launch.
engine::Scene* FirstScene();

// Design scene -> car selection (level button, back key). Until the car selection screen
// exists this opens a fresh design scene.
void Navigate_Phase1_To_CarSelection();

// Design scene -> first driving level. Until the level exists this opens a fresh design scene.
void Navigate_Phase1_To_Level();

// Replaces the running scene through the 1 s fade.
void ReplaceWithFade(engine::Scene* scene);
