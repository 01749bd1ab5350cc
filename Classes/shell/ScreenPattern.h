// What every screen does the same way: follow the host's view scale, purge the texture cache
// when it is built, tell the host which screen it is, and the usual button feedback.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

// A new scene holding one screen layer made by Screen::create() (none when its set-up failed:
// the scene is then empty, and shows nothing rather than crashing).
template <class Screen>
engine::Scene* SceneHolding() {
    engine::Scene* scene = engine::Scene::create();
    if (Screen* layer = Screen::create()) scene->addChild(layer);
    return scene;
}

// Anchor (0.5, 1) and scale y ScalePixels / 100 at once; clears IsScaleWithAnimation.
void ScaleMyView_Init(engine::Layer* screen);
// Run every frame: when the host sent a new scale, animate to it in 0.5 s.
void ScaleMyView(engine::Layer* screen);
// Schedules ScaleMyView on every frame of the screen's life.
void ScheduleScaleMyView(engine::Layer* screen);

// Removes unused textures, then all textures: the screen loads its own pictures as it builds.
void PurgeTextureCache();

// Tells the host the screen's analytics name ("Tavrolux_" + class name) and that it is not the
// main screen.
void ReportScreen(const std::string& className);

// A touched button shrinks to `pressedScale` in 0.1 s and comes back to (1, Btn_Scale_Y) in
// 0.1 s; "other button.mp3" plays.
void ButtonFeedback(engine::Node* button, float pressedScale);
