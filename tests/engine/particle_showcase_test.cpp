// One scene with every piece at work: particle bursts and a ring, a scrolled panel, a box
// falling under Box2D and a waving skeleton. Writes the frame to extras_scene.png in the build
// folder (and /tmp) for a person to look at, and checks that each piece shows.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/fixtures/extras/Stage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "engine/widgets/BodySprite.h"
#include "engine/widgets/ScrollView.h"

using namespace engine;
using extras_fixtures::path;
using extras_fixtures::pixelAt;
using extras_fixtures::Stage;

TEST(ExtrasShowcase, EveryPieceShowsInOneFrame) {
    // Restarted before the systems are created, since they take their random numbers from this
    // sequence; the burst and the ring then come out the same on every run.
    ParticleRandom::restartSeedSequence(1);
    Stage stage;
    stage.scene->addChild(LayerColor::create({90, 170, 235, 255}), -10);

    // Panel: twelve coloured items, scrolled up a little.
    ScrollView* panel = ScrollView::create({150, 580});
    // The panel covers x 860 to 1010 and y 100 to 680, so the pixel checked later at (935, 690)
    // lies 10 points above its top edge.
    panel->setPosition(860, 100);
    panel->setContentSize({150, 1450});
    for (int i = 0; i < 12; ++i) {
        // With i up to 11 the shade ends at 40 + 187 = 227, so neither cast wraps. The last item
        // starts at y 1330 and ends at 1430, inside the content height of 1450.
        uint8_t shade = static_cast<uint8_t>(40 + 17 * i);
        LayerColor* item = LayerColor::create({255, shade, static_cast<uint8_t>(255 - shade), 255}, 110, 100);
        item->setPosition(20, 10 + 120.0f * i);
        panel->getContainer()->addChild(item);
    }
    stage.scene->addChild(panel, 10);

    ParticleSystem* burst = ParticleSystem::create(path("burst_gzip.plist"));
    burst->setPosition(300, 420);
    stage.scene->addChild(burst, 20);
    ParticleSystem* ring = ParticleSystem::create(path("ring_zlib.plist"));
    ring->setPosition(600, 560);
    stage.scene->addChild(ring, 20);

    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(20.0f, 12.0f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half extents: the box is 2 x 2 metres, which at the 32 points per metre of
    // the position check below matches the 64 x 64 crate picture.
    box.SetAsBox(1.0f, 1.0f);
    body->CreateFixture(&box, 1.0f);
    body->SetAngularVelocity(1.5f);
    RefPtr<Texture> crate = extras_fixtures::paintedTexture(64, 64, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.55, 0.35, 0.15);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.95, 0.8, 0.3);
        cairo_set_line_width(cr, 8);
        cairo_rectangle(cr, 4, 4, 56, 56);
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, 60, 60);
        cairo_stroke(cr);
    });
    BodySprite* crateSprite = BodySprite::createWithTexture(crate.get());
    crateSprite->setBody(body);
    stage.scene->addChild(crateSprite, 5);

    SkeletonPlayer* character = SkeletonPlayer::createWithFile(path("two_bones.json"), path("two_bones.atlas"));
    character->setPosition(150, 120);
    character->setScale(3.0f);
    character->setTimeScale(0.7f);
    character->setAnimation(0, "wave", true);
    stage.scene->addChild(character, 30);

    stage.drag(935, 300, 140, 20, true);
    for (int frame = 0; frame < 24; ++frame) {
        // The 24 steps add up to 0.4 s, in which the box falls about 0.83 m, or 27 points, from
        // its start at 12 m (384 points).
        world.Step(1.0f / 60.0f, 8, 3);
        stage.frames(1);
    }
    cairo_surface_t* frame = stage.draw();
    std::string out = std::string(TAVROLUX_BINARY_DIR) + "/extras_scene.png";
    ASSERT_EQ(cairo_surface_write_to_png(frame, out.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_write_to_png(frame, "/tmp/extras_scene.png");

    EXPECT_GT(burst->getParticleCount(), 10);
    EXPECT_GT(ring->getParticleCount(), 5);
    EXPECT_LT(panel->getContentOffset().y, -100.0f);
    // The crate where its body is, the panel's clip edge, the character's arm.
    Vec2 c = crateSprite->getPosition();
    EXPECT_NEAR(c.y, body->GetPosition().y * 32.0f, 1e-3f);
    // Red above blue tells crate from sky: the crate's brown and its gold both have more red than
    // blue, while the sky has 90 against 235. So it does not matter which of the two the turned
    // diagonal puts on this pixel.
    auto cratePixel = pixelAt(frame, int(c.x), int(c.y));
    EXPECT_GT(cratePixel.r, cratePixel.b);
    EXPECT_EQ(pixelAt(frame, 935, 690).r, 90) << "sky above the panel: content clipped";
    // Bone locations are local to the character, so the midpoint must pass through its position
    // and scale of 3 to become a frame pixel. It is taken after the last frame because the wave
    // moves the arm.
    Vec2 armMiddle = character->convertToWorldSpace((character->boneLocation("arm") + character->boneLocation("hand")) * 0.5f);
    auto arm = pixelAt(frame, int(armMiddle.x), int(armMiddle.y));
    EXPECT_GT(arm.r, 150);
    EXPECT_LT(arm.g, 80);
    TextureCache::shared().removeAllTextures();
}
