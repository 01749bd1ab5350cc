// Particle systems on a running scene: read from a file, they emit, stop after their duration
// and restart on reset; born particles follow the emitter's moves as their position type says;
// they are drawn with the file's picture and blend.
#include <gtest/gtest.h>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/fixtures/extras/Stage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using extras_fixtures::LogCapture;
using extras_fixtures::Stage;

namespace {

// Still particles: born every 0.1 s at the emitter, living 10 s, 8 points, white.
EmitterConfig stillConfig() {
    EmitterConfig c;
    c.maxParticles = 50;
    // At 10 births a second and 10 s of life the cap of 50 would be reached after 5 s. The tests
    // here run for 1 s at most, so the count shows elapsed time unless a test lowers the cap.
    c.emissionRate = 10.0f;
    c.lifespan = 10.0f;
    c.startSize = 8.0f;
    c.blendSource = 770;
    c.blendDestination = 1;
    return c;
}

}  // namespace

TEST(ParticleSystem, FromFileEmitsStopsAfterItsDurationAndResets) {
    Stage stage;
    // 50 particles, 0.5 s of emission at 50 / 1.25 s = 40 a second, lives of 1 to 1.5 s.
    ParticleSystem* burst = ParticleSystem::create(extras_fixtures::path("burst_gzip.plist"));
    burst->setPosition(512, 384);
    stage.scene->addChild(burst);
    EXPECT_EQ(burst->getBlendMode(), BlendMode::Additive);
    ASSERT_NE(burst->getTexture(), nullptr);

    stage.seconds(0.25f);
    EXPECT_NEAR(burst->getParticleCount(), 10, 2);
    // Now 0.6 s in, past the 0.5 s of emission: 0.5 x 40 = 20 were born, and none has died because
    // the shortest life is 1 s.
    stage.seconds(0.35f);
    EXPECT_FALSE(burst->isActive());
    EXPECT_NEAR(burst->getParticleCount(), 20, 2);
    // The last particle is born at about 0.5 s and lives at most 1.5 s, so all are gone by about 2
    // s; the clock here stands at 2.6 s.
    stage.seconds(2.0f);
    EXPECT_EQ(burst->getParticleCount(), 0);
    EXPECT_TRUE(burst->isFinished());

    // A finished system must start over with a fresh emission time, so the same 0.25 s gives the
    // same count of about 10 as the first run.
    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    stage.seconds(0.25f);
    EXPECT_NEAR(burst->getParticleCount(), 10, 2);
}

TEST(ParticleSystem, GameSettingsOverrideTheFile) {
    Stage stage;
    // As the main screen's leaves: at most 10, 2 s, grouped.
    ParticleSystem* leaves = ParticleSystem::create(extras_fixtures::path("named_texture.plist"));
    // The setters come after create, so they replace what the file has set, and before the first
    // frame, so no particle is born under the file's own values.
    leaves->setTotalParticles(10);
    leaves->setDuration(2.0f);
    leaves->setPositionType(PositionType::Grouped);
    stage.scene->addChild(leaves);
    stage.seconds(0.5f);
    EXPECT_EQ(leaves->getParticleCount(), 10);
    stage.seconds(1.0f);
    EXPECT_LE(leaves->getParticleCount(), 10);
    EXPECT_TRUE(leaves->isActive());
    // This brings the total to 2.1 s, just past the duration of 2 s; the check before it, at 1.5
    // s, shows that emission did not end early.
    stage.seconds(0.6f);
    EXPECT_FALSE(leaves->isActive());
    EXPECT_EQ(leaves->getPositionType(), PositionType::Grouped);
}

TEST(ParticleSystem, AdvancesOnlyOnTheRunningScene) {
    Stage stage;
    ParticleSystem* p = ParticleSystem::createWithConfig(stillConfig(), nullptr);
    // The system has no parent during the first second and again after its removal, so the test
    // holds its own reference to keep it alive; the release at the end balances it.
    p->retain();
    stage.seconds(1.0f);
    EXPECT_EQ(p->getParticleCount(), 0);
    stage.scene->addChild(p);
    stage.seconds(1.0f);
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    p->removeFromParent(false);
    // The count is compared with its value at removal, not with zero: leaving the scene freezes
    // the particles and does not clear them.
    int offStage = p->getParticleCount();
    stage.seconds(1.0f);
    EXPECT_EQ(p->getParticleCount(), offStage);
    p->release();
}

TEST(ParticleSystem, MissingFileGivesAnEmptySystemAndOneLogLine) {
    Stage stage;
    LogCapture log;
    ParticleSystem* p = ParticleSystem::create("no_such_particles.plist");
    // Even a failed load returns a system, so callers can place and reset it without a null check.
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no_such_particles.plist"), std::string::npos);
    stage.scene->addChild(p);
    // Resetting must not start emission in a system without a usable file, and drawing it must get
    // by without a picture.
    p->resetSystem();
    stage.seconds(0.5f);
    EXPECT_EQ(p->getParticleCount(), 0);
    stage.draw();
}

TEST(ParticleSystem, PositionTypeDecidesWhoBornParticlesFollow) {
    struct Case {
        PositionType type;
        Vec2 afterParentMoves;   // parent from (100, 100) to (300, 100)
        Vec2 afterEmitterMoves;  // then the emitter from (0, 0) to (0, 50) in the parent
    };
    // Free particles stay where they were born, relative ones follow the parent but not the
    // emitter's own move, and grouped ones follow both. The moves add up, so the last column still
    // includes the parent's shift of 200.
    const Case cases[] = {
        {PositionType::Free, {100, 100}, {100, 100}},
        {PositionType::Relative, {300, 100}, {300, 100}},
        {PositionType::Grouped, {300, 100}, {300, 150}},
    };
    for (const Case& c : cases) {
        Stage stage;
        Node* parent = Node::create();
        parent->setPosition(100, 100);
        stage.scene->addChild(parent);
        EmitterConfig config = stillConfig();
        // In 0.2 s at 10 a second a second particle could be born; the cap of 1 keeps index 0 the
        // only one, and its 10 s life keeps it there through both moves.
        config.maxParticles = 1;
        ParticleSystem* p = ParticleSystem::createWithConfig(config, nullptr);
        p->setPositionType(c.type);
        parent->addChild(p);
        stage.seconds(0.2f);
        ASSERT_EQ(p->getParticleCount(), 1);
        Vec2 born = p->particleWorldPosition(0);
        EXPECT_NEAR(born.x, 100, 1e-3f);
        EXPECT_NEAR(born.y, 100, 1e-3f);

        // No frame runs between the moves and the readings, so the position has to come from the
        // current transforms and not from values stored at the last update.
        parent->setPosition(300, 100);
        Vec2 a = p->particleWorldPosition(0);
        EXPECT_NEAR(a.x, c.afterParentMoves.x, 1e-3f) << int(c.type);
        EXPECT_NEAR(a.y, c.afterParentMoves.y, 1e-3f) << int(c.type);
        p->setPosition(0, 50);
        Vec2 b = p->particleWorldPosition(0);
        EXPECT_NEAR(b.x, c.afterEmitterMoves.x, 1e-3f) << int(c.type);
        EXPECT_NEAR(b.y, c.afterEmitterMoves.y, 1e-3f) << int(c.type);
    }
}

TEST(ParticleSystem, DrawsTintedParticlesWithTheFilesPicture) {
    Stage stage;
    EmitterConfig c = stillConfig();
    c.maxParticles = 1;
    c.startSize = 20.0f;
    c.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // Equal start and finish colours keep the tint from changing with age, so the pixel check does
    // not depend on the particle's exact age.
    c.finishColor = c.startColor;
    ParticleSystem* p = ParticleSystem::createWithConfig(c, extras_fixtures::whiteTexture(8, 8).get());
    p->setPosition(200, 300);
    p->setScale(2.0f);
    stage.scene->addChild(p);
    stage.seconds(0.2f);
    cairo_surface_t* frame = stage.draw();
    // The square reaches from x 180 to 220. The samples at 218 and 222 lie 2 points to either side
    // of its right edge, so a wrong size or a missed scale shows.
    auto inside = extras_fixtures::pixelAt(frame, 200 + 18, 300);
    EXPECT_GT(inside.r, 200) << "a 40 point square: 20 points at scale 2";
    EXPECT_LT(inside.g, 30);
    EXPECT_EQ(extras_fixtures::pixelAt(frame, 200 + 22, 300).r, 0);

    p->setVisible(false);
    frame = stage.draw();
    EXPECT_EQ(extras_fixtures::pixelAt(frame, 200, 300).r, 0);
    TextureCache::shared().removeAllTextures();
}

TEST(ParticleSystem, SameSeedSequenceSameFrame) {
    auto render = [](uint64_t seed) {
        // The restart must come before create, otherwise the second render would continue the
        // sequence where the first left off and differ from it.
        ParticleRandom::restartSeedSequence(seed);
        Stage stage;
        ParticleSystem* p = ParticleSystem::create(extras_fixtures::path("burst_gzip.plist"));
        p->setPosition(512, 384);
        stage.scene->addChild(p);
        stage.seconds(0.4f);
        cairo_surface_t* frame = stage.draw();
        // Cairo requires a flush before the pixel memory is read directly, so that pending drawing
        // has reached it.
        cairo_surface_flush(frame);
        const unsigned char* data = cairo_image_surface_get_data(frame);
        // All 768 rows are copied at full stride into a string, which outlives the Stage local to
        // this lambda.
        std::string pixels(reinterpret_cast<const char*>(data),
                           static_cast<size_t>(cairo_image_surface_get_stride(frame)) * 768);
        TextureCache::shared().removeAllTextures();
        return pixels;
    };
    std::string first = render(7);
    EXPECT_EQ(render(7), first);
    // Another seed must change the picture; without this check, a blank frame or an ignored seed
    // would pass the comparison above.
    EXPECT_NE(render(8), first);
}
