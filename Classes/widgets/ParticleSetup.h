// A plain layer that plays a short burst (a particle system and its sound) at a point after a
// delay. The main screen and the car selection screen each keep one at depth 50 and fire it
// when a button or card is chosen. The layer lies at (0, 0) of its screen, so a burst point in
// the layer's space is a screen position.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

class ParticleSetup : public engine::Layer {
public:
    static ParticleSetup* create();

    bool init() override;
    std::string className() const override { return "ParticleSetup"; }

    // Stores the kind and the point of the next burst and fires it once after `delay` seconds
    // (0: on the next frame). A call while a burst is still pending replaces its kind and
    // point; the pending burst is not doubled.
    void ResetParticle(bool kind, engine::Vec2 point, float delay);
    // The burst: "PARTICLE 1.mp3" and a new "eventPartical1.plist" system at the stored
    // point. Every burst adds one system to the layer; none is removed while the screen lives
    // (each stops emitting by itself).
    void ResetTimer();

    // Touches are only recorded, in the layer's space.
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    bool Particle_Kind = false;
    engine::Vec2 Burst_Point;
    engine::Vec2 Touch_Point;

    static constexpr int kBurstDepth = 10000;

private:
    void Record_Touch(const engine::TouchSet& touches);
};
