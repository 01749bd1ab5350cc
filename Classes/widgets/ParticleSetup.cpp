#include "Classes/widgets/ParticleSetup.h"

#include "engine/audio/SoundEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Touch.h"

ParticleSetup* ParticleSetup::create() { return engine::createNode<ParticleSetup>(); }

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool kind, engine::Vec2 point, float delay) {
    Particle_Kind = kind;
    Burst_Point = point;
    // One key: a second call before the burst replaces the pending one instead of adding one.
    scheduleOnce([this](float) { ResetTimer(); }, delay, "ResetTimer");
}

void ParticleSetup::ResetTimer() {
    // Both kinds play the one burst the game has; the screens only ever ask for kind false.
    engine::SoundEngine::shared().playEffect("PARTICLE 1.mp3");
    engine::ParticleSystem* burst = engine::ParticleSystem::create("eventPartical1.plist");
    burst->setScale(1.0f, 1.0f);
    burst->setPosition(Burst_Point);
    addChild(burst, kBurstDepth);
    burst->resetSystem();
}

void ParticleSetup::Record_Touch(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Point = convertToNodeSpace(touches.front()->getLocation());
}

void ParticleSetup::onTouchesBegan(const engine::TouchSet& touches) { Record_Touch(touches); }
void ParticleSetup::onTouchesMoved(const engine::TouchSet& touches) { Record_Touch(touches); }
void ParticleSetup::onTouchesEnded(const engine::TouchSet& touches) { Record_Touch(touches); }
