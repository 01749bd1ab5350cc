// The splash: the first scene of every launch. It shows one picture, starts the background
// music and gives way to the main screen after 0.2 s. Touches and the back key stay off.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class SplashActivity : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashActivity* create();

    bool init() override;
    std::string className() const override { return "SplashActivity"; }

    // Starts the music (looped, full volume: sound is on at every launch) and replaces the
    // splash with the main screen at once.
    void Navigate();

    engine::Sprite* Splash_Sprite = nullptr;
};
