// Actions on a node of the running scene, advanced at 60 frames a second: values at the
// start, the middle and the end, combinations, eases, and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The time step handed to the director, so frame counts in the tests are sixtieths of a second: 30
// frames are 0.5 s and 60 are 1 s. No real clock is involved.
constexpr double kFrame = 1.0 / 60.0;
// For values read part-way or summed over many steps, where float rounding shows. Many end values
// are compared more strictly, because an action has to land on its target.
constexpr float kTol = 1e-3f;

// Gives each test a fresh running scene with one node in it. The scene and node are plain pointers
// that the fixture does not retain, so they are for use only between SetUp and TearDown.
class ActionTiming : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is shared by the whole process, so whatever an earlier test left running is
        // ended before the new scene starts.
        Director::shared().end();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        node = Node::create();
        // The node has to be in the running scene, since actions on a node outside it do not
        // advance.
        scene->addChild(node);
    }
    void TearDown() override { Director::shared().end(); }

    // Steps the whole main loop n times at once, so the values read afterwards are those at
    // exactly n/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::shared().mainLoop(kFrame);
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Four actions share one node and one second, each changing a different property, so none may
// disturb another.
TEST_F(ActionTiming, MoveScaleRotateFadeReachStartMiddleAndEnd) {
    node->setPosition(100, 100);
    node->setScale(1);
    node->setRotation(10);
    node->setOpacity(255);
    node->runAction(MoveTo::create(1.0f, {200, 300}));
    node->runAction(ScaleTo::create(1.0f, 2.0f, 0.5f));
    node->runAction(RotateTo::create(1.0f, 30));
    node->runAction(FadeTo::create(1.0f, 55));

    frames(30);
    EXPECT_NEAR(node->getPositionX(), 150, kTol);
    EXPECT_NEAR(node->getPositionY(), 200, kTol);
    EXPECT_NEAR(node->getScaleX(), 1.5f, kTol);
    EXPECT_NEAR(node->getScaleY(), 0.75f, kTol);
    EXPECT_NEAR(node->getRotation(), 20, kTol);
    // Half-way from 255 to 55 is 155; the tolerance of 1 leaves room for rounding the opacity.
    EXPECT_NEAR(node->getOpacity(), 155, 1);

    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(200, 300));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_EQ(node->getOpacity(), 55);
    // Finished actions must be gone in the very frame that completes them, not one frame later.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// As a float, 0.1 is slightly more than a tenth, while six steps of 1/60 can add up to slightly
// less. A strict comparison of the two could cost a seventh frame, and longer chains of actions
// would then drift.
TEST_F(ActionTiming, ATenthOfASecondTakesSixFrames) {
    node->runAction(ScaleTo::create(0.1f, 0.9f));
    frames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getScale(), 0.9f);
}

TEST_F(ActionTiming, RotateToTurnsTheShortWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, middle;
    };
    // The middle is the start plus half the shorter turn: 350 to 10 is +20, so 360 at half time; 0
    // to 270 is -90, so -45.
    for (Case c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{-20, 20, 0}, Case{0, 270, -45}}) {
        SCOPED_TRACE(c.from);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        frames(30);
        // Compare as directions: the value may differ from `middle` by whole turns.
        float diff = std::fmod(node->getRotation() - c.middle + 720.0f, 360.0f);
        // A tiny error below zero comes out of fmod as nearly 360, so the distance is taken both
        // ways round the circle and the smaller one counts.
        EXPECT_NEAR(std::min(diff, 360.0f - diff), 0.0f, 0.01f);
        frames(30);
        // Here whole turns do matter: going from 350 to 10 has to finish on 10 and not on 370, or
        // later rotations would start from a growing angle.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionTiming, RotateToSetsTheTwoAnglesApart) {
    // The trees' sway: x stays 0, y goes to 4 degrees.
    node->runAction(RotateTo::create(1.0f, 0.0f, 4.0f));
    frames(60);
    EXPECT_FLOAT_EQ(node->getRotationX(), 0);
    EXPECT_FLOAT_EQ(node->getRotationY(), 4);
}

TEST_F(ActionTiming, FadeInAndOutGoFromTheCurrentOpacity) {
    node->setOpacity(100);
    node->runAction(FadeIn::create(0.5f));
    frames(30);
    EXPECT_EQ(node->getOpacity(), 255);
    // An action of no duration still waits for the next frame to apply, then completes in that one
    // step.
    node->runAction(FadeOut::create(0.0f));
    frames(1);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTiming, JumpHopsAndAddsToOtherMoves) {
    node->setPosition(0, 100);
    // Two hops in one second take 30 frames each, so the first top is at frame 15 and the landing
    // between them at frame 30.
    node->runAction(JumpBy::create(1.0f, {0, 0}, 10.0f, 2));
    frames(15);  // top of the first hop
    EXPECT_NEAR(node->getPositionY(), 110, kTol);
    frames(15);  // between the hops
    EXPECT_NEAR(node->getPositionY(), 100, kTol);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 100));

    // Started after a move-to, the jump adds its height to where the move puts the node.
    node->runAction(MoveTo::create(1.0f, {100, 100}));
    node->runAction(JumpBy::create(1.0f, {0, 0}, 10.0f, 2));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 25, kTol);
    // The move keeps y at 100 and the jump adds its 10 on top, while x is a quarter of the way to
    // 100. Neither action may write over the other's share.
    EXPECT_NEAR(node->getPositionY(), 110, kTol);
    frames(45);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

// The two moves run together and both must count: x goes 10 + 100 and y goes 10 + 50. Scaling
// multiplies each axis by 2, so 1.5 and 2 become 3 and 4.
TEST_F(ActionTiming, ByActionsAddToOrMultiplyTheStart) {
    node->setPosition(10, 10);
    node->setScale(1.5f, 2.0f);
    node->runAction(ScaleBy::create(0.5f, 2.0f));
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    node->runAction(MoveBy::create(1.0f, {0, 50}));
    node->runAction(RotateBy::create(0.5f, 90));
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 110, kTol);
    EXPECT_NEAR(node->getPositionY(), 60, kTol);
    EXPECT_NEAR(node->getRotation(), 90, kTol);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4.0f);
}

// Steps without duration take no frame of their own, so the timed steps alone set the schedule:
// scale until frame 30, delay until 60, scale until 90.
TEST_F(ActionTiming, SequenceRunsEachStepFromWhereTheLastLeftOff) {
    std::vector<std::pair<int, float>> calls;  // frame, scale at the call
    int frame = 0;
    node->setScale(1);
    node->runAction(Sequence::create(
        CallFunc::create([&] { calls.push_back({frame, node->getScale()}); }),
        ScaleTo::create(0.5f, 2.0f),
        CallFunc::create([&] { calls.push_back({frame, node->getScale()}); }),
        DelayTime::create(0.5f),
        Place::create({7, 8}),
        Hide::create(),
        ScaleTo::create(0.5f, 1.0f),
        CallFunc::create([&] { calls.push_back({frame, node->getScale()}); })));
    // The call-backs capture this counter by reference, so it is set before each step and they
    // record the frame they run in. The 30 frames after 90 would reveal an extra call.
    for (frame = 1; frame <= 120; ++frame) {
        Director::shared().mainLoop(kFrame);
        if (frame == 60) {
            // The place and hide ran at the 1 s mark, before the last scale began.
            EXPECT_EQ(node->getPosition(), Vec2(7, 8));
            EXPECT_FALSE(node->isVisible());
        }
    }
    ASSERT_EQ(calls.size(), 3u);
    // Frame 1 and not 0: the first call-back waits for the first step and does not run inside
    // runAction.
    EXPECT_EQ(calls[0], (std::pair<int, float>{1, 1.0f}));
    EXPECT_EQ(calls[1], (std::pair<int, float>{30, 2.0f}));
    EXPECT_EQ(calls[2], (std::pair<int, float>{90, 1.0f}));
}

TEST_F(ActionTiming, InstantScaleThenBounceStartsLarge) {
    // The popup entrance: 1.4 at once, then bounce to 1 in 0.2 s.
    node->setScale(1);
    // The second scale must read its starting value when its turn comes. Read when the sequence is
    // created or started, it would be 1, and there would be no bounce to see.
    node->runAction(Sequence::create(ScaleTo::create(0.0f, 1.4f),
                                     EaseBounceOut::create(ScaleTo::create(0.2f, 1.0f))));
    frames(1);
    EXPECT_GT(node->getScale(), 1.3f);
    // Twelve frames in all are the 0.2 s of the bounce, so the instant scale before it must not
    // use up a frame.
    frames(11);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

TEST_F(ActionTiming, SpawnRunsSideBySideAndLastsAsTheLongest) {
    node->setPosition(0, 0);
    node->runAction(Spawn::create(MoveTo::create(1.0f, {100, 0}), ScaleTo::create(0.5f, 3.0f)));
    frames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 3.0f);
    EXPECT_NEAR(node->getPositionX(), 50, kTol);
    // The finished scale is not counted apart: the spawn is one running action until its longest
    // part ends.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatRunsTheActionTheGivenTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    frames(15);
    EXPECT_EQ(calls, 1);
    // The third round ends at frame 45; the other 30 frames show that a fourth never starts.
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// With no duration to wait for, repeating until the frame's time is used up would never end. One
// round a frame gives 10 times 5 degrees.
TEST_F(ActionTiming, RepeatForeverOfZeroDurationAppliesOncePerFrame) {
    node->setRotation(0);
    node->runAction(RepeatForever::create(RotateBy::create(0.0f, 5.0f)));
    frames(10);
    EXPECT_NEAR(node->getRotation(), 50, kTol);
}

TEST_F(ActionTiming, RepeatForeverKeepsItsPace) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    frames(600);
    // Ten seconds hold 100 rounds of six frames. Losing a single frame at each restart would leave
    // only 85.
    EXPECT_EQ(calls, 100);
    node->stopAllActions();
    frames(60);
    EXPECT_EQ(calls, 100);
}

TEST_F(ActionTiming, StopByTagAndStopLeaveTheValueWhereItWas) {
    Action* move = node->runAction(MoveTo::create(1.0f, {100, 0}));
    move->setTag(7);
    EXPECT_EQ(node->getActionByTag(7), move);
    frames(30);
    node->stopActionByTag(7);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, kTol);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionTiming, CallbackMayStopItsOwnActionOrRemoveTheNode) {
    int after = 0;
    Action* self = nullptr;
    // The call-back reads self by reference. This works because it first runs in a later frame,
    // after runAction has returned and self is assigned.
    self = node->runAction(Sequence::create(CallFunc::create([&] { node->stopAction(self); }),
                                            CallFunc::create([&] { ++after; })));
    frames(2);
    EXPECT_EQ(after, 0);

    // The node goes away inside the call-back: the rest of the sequence never runs and
    // nothing is left behind.
    size_t live = Ref::liveCount();
    Node* doomed = Node::create();
    scene->addChild(doomed);
    doomed->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                       CallFunc::create([&] { ++after; })));
    frames(2);
    EXPECT_EQ(after, 0);
    // The count was taken before doomed was created, so equality means the node and its actions
    // have been destroyed, although the removal came from inside one of them.
    EXPECT_EQ(Ref::liveCount(), live);
}

TEST_F(ActionTiming, CallbackMayStopEveryActionAndStartNewOnes) {
    node->setScale(1);
    node->runAction(Sequence::create(CallFunc::create([&] {
        node->stopAllActions();
        node->runAction(ScaleTo::create(0.5f, 2.0f));
    }), ScaleTo::create(0.5f, 0.0f)));
    // One frame runs the call-back and 30 more complete the new scale. The old sequence must not
    // go on to its scale to 0.
    frames(31);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

TEST_F(ActionTiming, ActionStartedByACallbackFirstStepsOnTheNextFrame) {
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(1.0f, {60, 0})); }));
    other->runAction(DelayTime::create(10.0f));  // steps after the node's actions
    frames(1);
    EXPECT_EQ(other->getPositionX(), 0);
    frames(1);
    EXPECT_NEAR(other->getPositionX(), 1, kTol);
}

TEST_F(ActionTiming, ActionsWaitForTheRunningSceneAndForResume) {
    // Without a parent to hold it, the node needs this reference to outlive the frames it spends
    // outside the scene.
    RefPtr<Node> offstage(Node::create());
    offstage->setPosition(0, 0);
    offstage->runAction(MoveBy::create(0.5f, {60, 0}));
    frames(30);
    EXPECT_EQ(offstage->getPositionX(), 0);
    scene->addChild(offstage.get());
    // The time spent offstage does not count: 15 frames after joining the scene the move is half
    // done, at 30 of 60.
    frames(15);
    EXPECT_NEAR(offstage->getPositionX(), 30, kTol);
    offstage->pauseSchedulerAndActions();
    frames(60);
    EXPECT_NEAR(offstage->getPositionX(), 30, kTol);
    offstage->resumeSchedulerAndActions();
    // The pause kept the elapsed time, so the remaining 15 frames finish the move.
    frames(15);
    EXPECT_NEAR(offstage->getPositionX(), 60, kTol);
}

TEST_F(ActionTiming, AnActionRunsOnOneNodeAtATime) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = MoveTo::create(0.5f, {10, 10});
    node->runAction(move);
    other->runAction(move);  // refused with a log line
    other->runAction(move->clone());
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(other->getPosition(), Vec2(10, 10));
}

// The curve is a plain function of time alone, so a curve that takes a further parameter needs a
// wrapper that fixes it.
struct CurveCase {
    const char* name;
    float (*curve)(float);
    float t, expected;
};

float elastic03(float t) { return elasticOut(t, 0.3f); }
float inOut2(float t) { return easeInOut(t, 2.0f); }
float inOut1(float t) { return easeInOut(t, 1.0f); }

TEST(EaseCurves, KnownValues) {
    const CurveCase cases[] = {
        {"bounce start", bounceOut, 0.0f, 0.0f},
        {"bounce first landing", bounceOut, 1.0f / 2.75f, 1.0f},
        {"bounce first hop top", bounceOut, 1.5f / 2.75f, 0.75f},
        {"bounce end", bounceOut, 1.0f, 1.0f},
        {"back start", backOut, 0.0f, 0.0f},
        {"back end", backOut, 1.0f, 1.0f},
        {"elastic start", elastic03, 0.0f, 0.0f},
        {"elastic end", elastic03, 1.0f, 1.0f},
        {"in-out middle", inOut2, 0.5f, 0.5f},
        {"in-out quarter", inOut2, 0.25f, 0.125f},
        {"in-out rate 1 is linear", inOut1, 0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-4f);
    }
    // Back-out overshoots before it settles; elastic-out springs past 1 too.
    float peak = 0;
    float elasticPeak = 0;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, backOut(i / 100.0f));
        elasticPeak = std::max(elasticPeak, elastic03(i / 100.0f));
    }
    // Samples a hundredth apart can miss the true peak slightly, hence the wider tolerance.
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_GT(elasticPeak, 1.1f);
}

TEST_F(ActionTiming, EaseReshapesTheWrappedActionAndKeepsItsDuration) {
    node->setPosition(0, 0);
    auto* eased = EaseElasticOut::create(MoveTo::create(1.0f, {100, 0}), 0.3f);
    EXPECT_FLOAT_EQ(eased->getDuration(), 1.0f);
    node->runAction(eased);
    float maxX = 0;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        maxX = std::max(maxX, node->getPositionX());
    }
    // The overshoot has to reach the wrapped move: a curve value above 1.1 puts x beyond 110, so
    // progress must not be clamped to 1.
    EXPECT_GT(maxX, 110.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionTiming, AnimateShowsEachFrameForItsDelay) {
    Texture* sheet = Texture::createEmpty(40, 10);
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(0, 0, 10, 10));
    scene->addChild(sprite);
    std::vector<SpriteFrame*> frameList;
    for (int i = 0; i < 4; ++i) frameList.push_back(SpriteFrame::create(sheet, Rect(i * 10.0f, 0, 10, 10)));
    Animation* animation = Animation::create(frameList, 0.1f);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    std::vector<float> shown;
    // 27 frames stop half-way through the fifth picture (frames 24 to 30), away from a change that
    // rounding could shift.
    for (int f = 0; f < 27; ++f) {
        frames(1);
        // The x origin tells which picture is shown, as they lie 10 apart on the sheet. Only
        // changes are recorded, so a picture that stays for several frames appears once.
        if (shown.empty() || shown.back() != sprite->getTextureRect().origin.x) {
            shown.push_back(sprite->getTextureRect().origin.x);
        }
    }
    // 0.45 s: the four frames, 0.1 s each, then the first again.
    EXPECT_EQ(shown, (std::vector<float>{0, 10, 20, 30, 0}));
}

TEST_F(ActionTiming, AnimateCanRestoreTheOriginalFrame) {
    Texture* sheet = Texture::createEmpty(20, 10);
    Sprite* sprite = Sprite::createWithTexture(sheet, Rect(0, 0, 10, 10));
    scene->addChild(sprite);
    Animation* animation = Animation::create({SpriteFrame::create(sheet, Rect(10, 0, 10, 10))}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    frames(1);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 10);
    // The animation is over after six frames, so by the eleventh the sprite must be back on its
    // own rectangle at 0.
    frames(10);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 0);
}

}  // namespace
