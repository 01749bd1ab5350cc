// A sprite bound to a Box2D body shows where the body is: 32 points per metre, its angle as a
// clockwise rotation, drawn there with the picture of the sprite it was made from.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/fixtures/extras/Stage.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/BodySprite.h"

using namespace engine;
using extras_fixtures::Stage;

namespace {

struct World {
    b2World world{b2Vec2(0.0f, -10.0f)};

    b2Body* box(b2BodyType type, b2Vec2 position, float angle = 0.0f) {
        b2BodyDef def;
        def.type = type;
        def.position = position;
        def.angle = angle;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&shape, 1.0f);
        return body;
    }
};

}  // namespace

TEST(BodySprite, TakesTheBodysPoseInPoints) {
    struct Case {
        b2Vec2 position;
        float angle;
        Vec2 expectedPosition;
        float expectedRotation;
    };
    const Case cases[] = {
        {{2.0f, 3.0f}, 0.0f, {64, 96}, 0.0f},
        {{16.0f, 11.0625f}, 0.5f, {512, 354}, -28.64789f},  // counter-clockwise body, clockwise node
        {{-1.0f, 0.5f}, -kPi / 2, {-32, 16}, 90.0f},
    };
    World w;
    RefPtr<Texture> tex = extras_fixtures::whiteTexture(10, 10);
    for (const Case& c : cases) {
        b2Body* body = w.box(b2_staticBody, c.position, c.angle);
        BodySprite* s = BodySprite::createWithTexture(tex.get());
        s->setBody(body);
        EXPECT_NEAR(s->getPositionX(), c.expectedPosition.x, 1e-3f);
        EXPECT_NEAR(s->getPositionY(), c.expectedPosition.y, 1e-3f);
        EXPECT_NEAR(s->getRotation(), c.expectedRotation, 1e-3f);
    }
    // A sprite without a picture is empty but still follows its body.
    BodySprite* empty = BodySprite::createWithTexture(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), (Size{0, 0}));
    empty->setBody(w.box(b2_staticBody, {1.0f, 2.0f}));
    EXPECT_EQ(empty->getPosition(), (Vec2{32, 64}));
    ReleasePool::shared().drain();
}

TEST(BodySprite, FollowsAFallingTurningBodyFrameByFrame) {
    Stage stage;
    World w;
    // As the level's wheels: the picture of another sprite, its scale, bound to its body.
    Sprite* tyre = Sprite::createWithTexture(extras_fixtures::whiteTexture(40, 40).get());
    BodySprite* wheel = BodySprite::createWithTexture(tyre->getTexture());
    wheel->setScale(0.5f);
    b2Body* body = w.box(b2_dynamicBody, {10.0f, 15.0f});
    body->SetAngularVelocity(2.0f);
    wheel->setBody(body);
    stage.scene->addChild(wheel, 5);
    EXPECT_EQ(wheel->getTexture(), tyre->getTexture());
    EXPECT_EQ(wheel->getContentSize(), (Size{40, 40}));

    for (int frame = 0; frame < 30; ++frame) {
        w.world.Step(1.0f / 60.0f, 8, 3);
        stage.frames(1);  // drawing the frame brings the sprite to its body
        EXPECT_NEAR(wheel->getPositionX(), body->GetPosition().x * 32.0f, 1e-3f);
        EXPECT_NEAR(wheel->getPositionY(), body->GetPosition().y * 32.0f, 1e-3f);
        EXPECT_NEAR(wheel->getRotation(), -body->GetAngle() * 57.29578f, 1e-2f);
    }
    EXPECT_LT(wheel->getPositionY(), 15.0f * 32.0f - 20.0f) << "it fell";
    EXPECT_LT(wheel->getRotation(), -20.0f) << "it turned";

    // Drawn where the body is: a 20 point white square about the body's centre.
    body->SetTransform({8.0f, 6.0f}, 0.0f);
    cairo_surface_t* frame = stage.draw();
    EXPECT_GT(extras_fixtures::pixelAt(frame, 256 + 8, 192 - 8).g, 200);
    EXPECT_LT(extras_fixtures::pixelAt(frame, 256 + 12, 192).g, 50);

    // Unbound, it stays where it was last drawn.
    wheel->setBody(nullptr);
    body->SetTransform({1.0f, 1.0f}, 0.0f);
    stage.frames(1);
    EXPECT_EQ(wheel->getPosition(), (Vec2{256, 192}));
}
