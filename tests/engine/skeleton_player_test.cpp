// The skeleton player on a running scene: it poses bones at the animation's time (scaled by
// the time scale), plays queued animations in order, loops, and survives bad files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/fixtures/extras/Stage.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonPlayer.h"

using namespace engine;
using extras_fixtures::LogCapture;
using extras_fixtures::path;
using extras_fixtures::Stage;

namespace {

SkeletonPlayer* twoBones(Stage& stage) {
    SkeletonPlayer* p = SkeletonPlayer::createWithFile(path("two_bones.json"), path("two_bones.atlas"), 1.0f);
    p->setPosition(100, 50);
    stage.scene->addChild(p);
    return p;
}

std::string playing(const SkeletonPlayer* p) {
    const AnimationTrack* t = p->getTrack(0);
    return t && t->current() ? t->current()->animation->name : "";
}

}  // namespace

TEST(SkeletonPlayer, PosesBonesAtTheScaledAnimationTime) {
    struct Case {
        float timeScale;
        float seconds;
        float armDegrees;  // turned past the setup pose, counter-clockwise
    };
    const Case cases[] = {{1.0f, 0.4f, 36.0f}, {0.5f, 1.2f, 54.0f}, {0.7f, 1.0f, 63.0f}, {2.0f, 0.3f, 54.0f}};
    for (const Case& c : cases) {
        Stage stage;
        SkeletonPlayer* p = twoBones(stage);
        p->setTimeScale(c.timeScale);
        ASSERT_TRUE(p->setAnimation(0, "wave", false));
        stage.seconds(c.seconds);
        float a = degreesToRadians(90.0f + c.armDegrees);
        Vec2 hand = p->boneLocation("hand");
        // The hand's translate is stepped: 10 more along the arm from half a second on.
        float reach = c.timeScale * c.seconds >= 0.5f ? 60.0f : 50.0f;
        EXPECT_NEAR(hand.x, 10 + reach * std::cos(a), 0.05f) << c.timeScale;
        EXPECT_NEAR(hand.y, reach * std::sin(a), 0.05f) << c.timeScale;
    }
}

TEST(SkeletonPlayer, QueuedAnimationsPlayInOrderThenTheLastLoops) {
    Stage stage;
    SkeletonPlayer* p = twoBones(stage);
    // The main screen's way: a looping start, set-up poses, two once, a loop at the end.
    p->setAnimation(0, "nod", true);   // 0.5 s
    p->setSlotsToSetupPose();
    p->setToSetupPose();
    p->addAnimation(0, "wave", false);  // 1 s
    p->addAnimation(0, "nod", false);
    p->addAnimation(0, "turn", true);   // 2 s
    struct Step {
        float seconds;
        const char* expected;
    };
    const Step steps[] = {{0.25f, "nod"}, {0.5f, "wave"}, {0.5f, "wave"}, {0.5f, "nod"},
                          {0.5f, "turn"}, {4.0f, "turn"}};
    for (const Step& s : steps) {
        stage.seconds(s.seconds);
        EXPECT_EQ(playing(p), s.expected);
    }
    EXPECT_EQ(p->getTrack(0)->queued(), 0u);
}

TEST(SkeletonPlayer, LoopingAnimationWrapsOnTheClock) {
    Stage stage;
    SkeletonPlayer* p = twoBones(stage);
    p->setAnimation(0, "nod", true);
    stage.seconds(0.75f);  // a quarter into the second round: -15 degrees
    Vec2 hand = p->boneLocation("hand");
    float a = degreesToRadians(90.0f - 15.0f);
    EXPECT_NEAR(hand.x, 10 + 50 * std::cos(a), 0.05f);
    EXPECT_NEAR(hand.y, 50 * std::sin(a), 0.05f);
}

TEST(SkeletonPlayer, DrawsItsRegionsWhereItsBonesAre) {
    Stage stage;
    SkeletonPlayer* p = twoBones(stage);
    stage.frames(1);
    cairo_surface_t* frame = stage.draw();
    EXPECT_GT(extras_fixtures::pixelAt(frame, 110, 70).r, 200) << "the arm";
    EXPECT_GT(extras_fixtures::pixelAt(frame, 110, 112).g, 80) << "the hand";

    // Half scale about the root: the arm is 25 high from y 50.
    p->setScale(0.5f);
    frame = stage.draw();
    EXPECT_GT(extras_fixtures::pixelAt(frame, 105, 60).r, 200);
    EXPECT_LT(extras_fixtures::pixelAt(frame, 105, 80).r, 200);
    TextureCache::shared().removeAllTextures();
}

TEST(SkeletonPlayer, BadFilesOrNamesGiveAnEmptyNodeAndALogLine) {
    Stage stage;
    {
        LogCapture log;
        SkeletonPlayer* p = SkeletonPlayer::createWithFile("no_char.json", path("two_bones.atlas"));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isLoaded());
        EXPECT_EQ(log.lines.size(), 1u);
        stage.scene->addChild(p);
        EXPECT_FALSE(p->setAnimation(0, "idle", true));
        p->addAnimation(0, "laugh", false);
        p->setToSetupPose();
        p->setSlotsToSetupPose();
        stage.frames(2);
        stage.draw();
        EXPECT_EQ(p->boneLocation("root"), (Vec2{0, 0}));
    }
    LogCapture log;
    SkeletonPlayer* p = twoBones(stage);
    EXPECT_FALSE(p->setAnimation(0, "dance", true));
    EXPECT_FALSE(p->setAnimation(99, "wave", true));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("dance"), std::string::npos);
    EXPECT_EQ(playing(p), "");
}
