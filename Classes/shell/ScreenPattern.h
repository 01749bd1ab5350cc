// What every screen does the same way: follow the host's view scale, keep in the texture cache
// only what it shows, tell the host which screen it is, and the usual button feedback.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Layer;
class Node;
}  // namespace engine

// Ends the texture cache's screen begun by PurgeTextureCache: the pictures the screen just
// built did not ask for leave the cache.
void PurgeUnusedTextures();

// A new scene holding one screen layer made by Screen::create() (none when its set-up failed:
// the scene is then empty, and shows nothing rather than crashing).
template <class Screen>
engine::Scene* SceneHolding() {
    engine::Scene* scene = engine::Scene::create();
    if (Screen* layer = Screen::create()) scene->addChild(layer);
    PurgeUnusedTextures();
    return scene;
}

// Anchor (0.5, 1) and scale y ScalePixels / 100 at once; clears IsScaleWithAnimation.
void ScaleMyView_Init(engine::Layer* screen);
// Run every frame: when the host sent a new scale, animate to it in 0.5 s.
void ScaleMyView(engine::Layer* screen);
// Schedules ScaleMyView on every frame of the screen's life.
void ScheduleScaleMyView(engine::Layer* screen);

// The start of a screen's set-up in the texture cache (TextureCache::beginScreen): what the
// screen asks for and shared with the screen before is not decoded again.
void PurgeTextureCache();

// Tells the host the screen's analytics name ("Tavrolux_" + class name) and that it is not the
// main screen.
void ReportScreen(const std::string& className);

// A touched button shrinks to `pressedScale` in 0.1 s and comes back to (1, Btn_Scale_Y) in
// 0.1 s; "other button.mp3" plays.
void ButtonFeedback(engine::Node* button, float pressedScale);
