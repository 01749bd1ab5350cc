// Particles as quads: size, spin, tint, fade and blend of each quad, and where free and
// grouped particles are drawn when the emitter has moved since they were born.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/particles/ParticleQuads.h"

using namespace engine;
using extras_fixtures::whiteTexture;

namespace {

// One particle, born at the emitter origin, not moving, 20 points, spun 90 degrees, half faded.
ParticleEmitter oneStillParticle() {
    EmitterConfig c;
    c.maxParticles = 1;
    c.emissionRate = 100.0f;
    c.lifespan = 10.0f;
    c.startSize = 20.0f;
    c.startSpin = 90.0f;
    c.finishSpin = 90.0f;
    c.startColor = {1.0f, 0.5f, 0.0f, 0.5f};
    c.finishColor = c.startColor;
    ParticleEmitter e(c, 1);
    e.update(0.02f, {100.0f, 100.0f});
    return e;
}

}  // namespace

TEST(ParticleQuads, QuadCarriesSizeSpinTintFadeAndBlend) {
    RefPtr<Texture> tex = whiteTexture(10, 4);
    ParticleEmitter e = oneStillParticle();
    ParticleFrame f;
    f.emitterToWorld = Affine::translation(100, 100) * Affine::scaling(2, 2);
    f.blend = BlendMode::Additive;
    std::vector<QuadDraw> quads;
    appendParticleQuads(e, tex.get(), f, quads);
    ASSERT_EQ(quads.size(), 1u);
    const QuadDraw& q = quads[0];
    EXPECT_EQ(q.texture, tex.get());
    EXPECT_EQ(q.source, Rect(0, 0, 10, 4));
    EXPECT_EQ(q.blend, BlendMode::Additive);
    EXPECT_EQ(q.tint, (Color3B{255, 128, 0}));
    EXPECT_FLOAT_EQ(q.opacity, 0.5f);
    // The texture's middle lands on the particle; 20 points wide, doubled by the emitter scale
    // and turned a quarter clockwise: the width now runs downwards.
    Vec2 middle = q.toWorld.apply({5, 2});
    EXPECT_NEAR(middle.x, 100.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 100.0f, 1e-3f);
    Vec2 across = q.toWorld.applyVector({10, 0});
    EXPECT_NEAR(across.x, 0.0f, 1e-3f);
    EXPECT_NEAR(across.y, -40.0f, 1e-3f);
}

TEST(ParticleQuads, BirthReferenceShiftsFreeParticlesOnly) {
    RefPtr<Texture> tex = whiteTexture(8, 8);
    ParticleEmitter e = oneStillParticle();
    struct Case {
        const char* name;
        bool shift;
        Vec2 expected;
    };
    // Born with the emitter at (100, 100); the emitter has since moved to (300, 150).
    const Case cases[] = {{"grouped: moves with the emitter", false, {300, 150}},
                          {"free: stays where it was born", true, {100, 100}}};
    for (const Case& c : cases) {
        ParticleFrame f;
        f.emitterToWorld = Affine::translation(300, 150);
        f.shiftByReference = c.shift;
        f.currentReference = {300, 150};
        std::vector<QuadDraw> quads;
        appendParticleQuads(e, tex.get(), f, quads);
        ASSERT_EQ(quads.size(), 1u);
        Vec2 middle = quads[0].toWorld.apply({4, 4});
        EXPECT_NEAR(middle.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(middle.y, c.expected.y, 1e-3f) << c.name;
    }
}

TEST(ParticleQuads, InvisibleParticlesAndMissingTextureDrawNothing) {
    RefPtr<Texture> tex = whiteTexture(8, 8);
    EmitterConfig c;
    c.maxParticles = 2;
    c.emissionRate = 100.0f;
    c.lifespan = 10.0f;
    c.startSize = 0.0f;  // no size
    ParticleEmitter e(c, 1);
    e.update(0.05f);
    ASSERT_EQ(e.particleCount(), 2);
    std::vector<QuadDraw> quads;
    appendParticleQuads(e, tex.get(), ParticleFrame{}, quads);
    EXPECT_TRUE(quads.empty());
    appendParticleQuads(oneStillParticle(), nullptr, ParticleFrame{}, quads);
    EXPECT_TRUE(quads.empty());
    ReleasePool::shared().drain();
}
