// The particle layer: a burst (sound and a new particle system) at the stored point after the
// stored delay; a second request before the first fires replaces it.
#include <vector>

#include "Classes/widgets/ParticleSetup.h"
#include "GameFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

// Puts a real particle layer into a bare scene and asks it for bursts through ResetParticle. A
// burst leaves two traces, a particle system among the layer's children and a sound in the record,
// and the helpers count each on its own so that tests can compare them. Time moves only through
// frames() and wait(), so a request shows no effect until one of them runs.
class ParticleBurst : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Scene* scene = engine::Scene::create();
        layer = ParticleSetup::create();
        scene->addChild(layer, 50);
        engine::Director::shared().runWithScene(scene);
        // One frame with the scene running, before a test makes its first request.
        frames(1);
    }

    std::vector<engine::ParticleSystem*> bursts() const {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : layer->getChildren()) {
            // The cast passes over children of other kinds; the systems found keep the order of
            // the child list.
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(system);
        }
        return found;
    }

    int burstSounds() const {
        int n = 0;
        for (const auto& effect : sound_->playedEffects()) n += effect == "PARTICLE 1.mp3";
        return n;
    }

    ParticleSetup* layer = nullptr;
};

TEST_F(ParticleBurst, ABurstWithoutDelayComesOnTheNextFrameAtThePoint) {
    layer->ResetParticle(false, {212, 540}, 0);
    // Even a delay of 0 doesn't burst inside the call itself.
    EXPECT_TRUE(bursts().empty());
    frames(1);
    ASSERT_EQ(bursts().size(), 1u);
    engine::ParticleSystem* burst = bursts()[0];
    EXPECT_EQ(burst->getFileName(), "eventPartical1.plist");
    EXPECT_EQ(burst->getPosition(), engine::Vec2(212, 540));
    EXPECT_EQ(burst->getScaleX(), 1.0f);
    EXPECT_EQ(burst->getScaleY(), 1.0f);
    EXPECT_EQ(burst->getLocalZOrder(), ParticleSetup::kBurstDepth);
    EXPECT_EQ(burstSounds(), 1);
    frames(10);
    EXPECT_GT(burst->getParticleCount(), 0) << "the burst emits from its start";
}

TEST_F(ParticleBurst, TheDelayIsWaitedOut) {
    layer->ResetParticle(false, {100, 100}, 0.5f);
    // 0.45 s is just short of the delay, and the further 0.1 s makes 0.55 s, just past it.
    wait(0.45);
    EXPECT_TRUE(bursts().empty());
    EXPECT_EQ(burstSounds(), 0);
    wait(0.1);
    EXPECT_EQ(bursts().size(), 1u);
    EXPECT_EQ(burstSounds(), 1);
}

TEST_F(ParticleBurst, ASecondRequestBeforeTheBurstReplacesTheFirst) {
    layer->ResetParticle(false, {100, 100}, 0.2f);
    layer->ResetParticle(false, {812, 250}, 0.2f);
    // Far beyond both delays, so a first request that had survived would show as a second system.
    wait(1.0);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), engine::Vec2(812, 250));
    EXPECT_EQ(burstSounds(), 1);
}

TEST_F(ParticleBurst, EveryBurstAddsASystemAndNoneIsRemoved) {
    layer->ResetParticle(false, {100, 100}, 0);
    // Lets the first burst fire; a request made before that would replace it and leave one system
    // instead of two.
    frames(2);
    layer->ResetParticle(false, {300, 300}, 0);
    frames(2);
    // Long after both have stopped emitting and their particles have died.
    wait(10.0);
    std::vector<engine::ParticleSystem*> all = bursts();
    ASSERT_EQ(all.size(), 2u);
    // Finished, yet still children of the layer: systems pile up with each burst for as long as
    // the layer lives.
    EXPECT_TRUE(all[0]->isFinished());
    EXPECT_TRUE(all[1]->isFinished());
    EXPECT_EQ(burstSounds(), 2);
}

TEST_F(ParticleBurst, TouchesAreOnlyRecorded) {
    down(300, 200);
    EXPECT_EQ(layer->Touch_Point, engine::Vec2(300, 200));
    move(320, 210);
    up(330, 220);
    // Lifting the finger overwrites the point as well, so only the latest position is kept.
    EXPECT_EQ(layer->Touch_Point, engine::Vec2(330, 220));
    EXPECT_TRUE(bursts().empty());
    EXPECT_TRUE(sound_->playedEffects().empty());
}

}  // namespace
