// The skeleton player's model: reading a skeleton and its atlas, posing bones at key times,
// and a track that plays queued animations in order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"
#include "engine/fixtures/extras/ExtrasFixtures.h"

using namespace engine;

namespace {

// Takes the skeleton model through its stages without a scene or drawing: text is parsed into
// SkeletonData or an atlas, a SkeletonPose is built on that data, and animations are applied to it
// directly or through an AnimationTrack. Poses and tracks are given pointers into the
// SkeletonData, so each test keeps it in a local declared before them. The expected values come
// from one small fixture whose "wave" lasts 1 s, "nod" 0.5 s and "turn" 2 s.
std::string fixture(const char* name) { return extras_fixtures::read(name); }

// Two bones on a root: "arm" (at (10, 0), turned 90 degrees, 50 long) and "hand" at its tip.
SkeletonData twoBones(float scale = 1.0f) {
    std::string error;
    auto data = parseSkeletonJson(fixture("two_bones.json"), scale, error);
    // A fatal assertion cannot be used in a function that returns a value, so a failed parse is
    // recorded here and an empty skeleton is returned.
    EXPECT_TRUE(data) << error;
    return data ? *data : SkeletonData{};
}

// The bone's own zero point taken through its world transform, which gives the bone's place in
// skeleton space.
Vec2 origin(const BonePose& b) { return b.world.apply({0, 0}); }

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

TEST(SkeletonData, ReadsBonesSlotsSkinAndAnimations) {
    SkeletonData d = twoBones();
    ASSERT_EQ(d.bones.size(), 3u);
    // Parents are indices into the bones list: the hand hangs on the arm, which is entry 1.
    EXPECT_EQ(d.bones[2].parent, 1);
    EXPECT_EQ(d.bones[1].rotation, 90.0f);
    EXPECT_EQ(d.bones[2].scaleX, 2.0f);
    ASSERT_EQ(d.slots.size(), 2u);
    EXPECT_EQ(d.slots[1].attachment, "open");
    // Colours are kept as fractions from 0 to 1, so a byte of 128 reads as about 0.502.
    EXPECT_NEAR(d.slots[1].color.g, 128.0f / 255.0f, 1e-4f);
    const RegionAttachment* fist = d.findAttachment(1, "fist");
    ASSERT_NE(fist, nullptr);
    // The name a slot uses and the picture it shows may differ: attachment "fist" takes the atlas
    // region "closed".
    EXPECT_EQ(fist->path, "closed");
    ASSERT_NE(d.findAnimation("wave"), nullptr);
    EXPECT_FLOAT_EQ(d.findAnimation("wave")->duration, 1.0f);
    EXPECT_FLOAT_EQ(d.findAnimation("nod")->duration, 0.5f);
}

TEST(SkeletonData, ScaleAppliesToLengthsNotAngles) {
    // Halving turns the arm's x from 10 into 5, the hand's from 50 into 25, and the second
    // translate key from 10 into 5. Halves are exact in floating point, so plain equality works.
    SkeletonData d = twoBones(0.5f);
    EXPECT_EQ(d.bones[1].x, 5.0f);
    EXPECT_EQ(d.bones[2].x, 25.0f);
    EXPECT_EQ(d.bones[1].rotation, 90.0f);
    EXPECT_EQ(d.findAttachment(0, "arm")->height, 25.0f);
    for (const BoneTimeline& t : d.findAnimation("wave")->bones) {
        if (t.kind == BoneTimeline::Kind::Translate) EXPECT_EQ(t.keys[1].x, 5.0f);
        if (t.kind == BoneTimeline::Kind::Scale) EXPECT_EQ(t.keys[1].y, 3.0f) << "scale keys are factors";
    }
}

TEST(SkeletonData, BrokenFilesSayWhy) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"bones\": []}", "no bones"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"zz\"}]}", "unknown parent"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\"}]}", "unknown bone"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"q\": {}}}}}", "unknown bone"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseSkeletonJson(c.json, 1.0f, error)) << c.json;
        // Only a part of the message is compared, so its wording may grow around the reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(SkeletonPose, SetupPoseWorldTransforms) {
    SkeletonData d = twoBones();
    // The world transforms are read straight after construction: a new pose already stands in the
    // setup pose, with no update call needed.
    SkeletonPose pose(&d);
    expectNear(origin(pose.bones()[1]), {10, 0}, "arm at its setup place");
    // The hand sits at the arm's tip: 50 along the arm, which points up.
    expectNear(origin(pose.bones()[2]), {10, 50}, "hand at the arm's tip");
    // The hand's x axis is doubled and points up with the arm.
    expectNear(pose.bones()[2].world.applyVector({1, 0}), {0, 2}, "hand x axis");
}

TEST(SkeletonPose, BonesAtKeyTimes) {
    SkeletonData d = twoBones();
    const AnimationData& wave = *d.findAnimation("wave");
    struct Case {
        float time;
        Vec2 hand;          // hand origin in skeleton space
        float handScaleY;
    };
    // The arm turns 90 degrees in the second, starting from straight up, so after an angle a the
    // hand lies at (10 - reach * sin a, reach * cos a). The reach is 50 until the translate jumps
    // at 0.5 s, then 60. At 0.25 s that means 22.5 degrees with reach 50; at 1 s the arm points
    // left and the hand is at (-50, 0). The y scale runs from 1 to 3 in the same time, giving 1.5
    // and 2 on the way.
    const Case cases[] = {
        {0.0f, {10, 50}, 1.0f},
        {0.25f, {10 - 50 * std::sin(degreesToRadians(22.5f)), 50 * std::cos(degreesToRadians(22.5f))}, 1.5f},
        // Half way the arm has turned 45 more degrees; the stepped translate has just jumped.
        {0.5f, {10 - 60 / std::sqrt(2.0f), 60 / std::sqrt(2.0f)}, 2.0f},
        {1.0f, {10 - 60, 0}, 3.0f},
        {5.0f, {10 - 60, 0}, 3.0f},  // past the end the last keys hold
    };
    for (const Case& c : cases) {
        SkeletonPose pose(&d);
        pose.apply(wave, c.time);
        // The hand's origin is read from its world transform, so this step has to follow apply;
        // the scale checked below is a local value.
        pose.updateWorldTransforms();
        expectNear(origin(pose.bones()[2]), c.hand, "hand at t=" + std::to_string(c.time));
        EXPECT_NEAR(pose.bones()[2].scaleY, c.handScaleY, 1e-4f) << c.time;
    }
}

TEST(SkeletonPose, SteppedTranslateHoldsUntilTheNextKey) {
    SkeletonData d = twoBones();
    SkeletonPose pose(&d);
    pose.apply(*d.findAnimation("wave"), 0.49f);
    EXPECT_EQ(pose.bones()[2].x, 50.0f);
    pose.apply(*d.findAnimation("wave"), 0.5f);
    // Translate keys are added to the setup position: 50 plus the key's 10. The jump comes exactly
    // at the key's time, with no blend before it.
    EXPECT_EQ(pose.bones()[2].x, 60.0f);
}

TEST(SkeletonPose, RotationTakesTheShortWayRound) {
    SkeletonData d = twoBones();
    SkeletonPose pose(&d);
    // Keys 170 and -170 degrees: half way is 180, not 0.
    pose.apply(*d.findAnimation("turn"), 1.0f);
    // Taking off the setup rotation and adding 360 before the remainder brings 180 and -180 to the
    // same value, so it does not matter which way the angle is stored.
    EXPECT_NEAR(std::fmod(pose.bones()[1].rotation - 90.0f + 360.0f, 360.0f), 180.0f, 0.01f);
}

TEST(SkeletonPose, SlotAttachmentAndColourTimelines) {
    SkeletonData d = twoBones();
    SkeletonPose pose(&d);
    const AnimationData& wave = *d.findAnimation("wave");
    pose.apply(wave, 0.5f);
    EXPECT_EQ(pose.slots()[1].attachment, "open");
    EXPECT_NEAR(pose.slots()[1].color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(pose.slots()[1].color.a, 0.5f, 1e-4f);
    // The attachment changes somewhere between 0.5 and 0.8 s; attachments are swapped whole,
    // unlike colours, which blend.
    pose.apply(wave, 0.8f);
    EXPECT_EQ(pose.slots()[1].attachment, "fist");

    pose.setSlotsToSetupPose();
    EXPECT_EQ(pose.slots()[1].attachment, "open");
    EXPECT_NEAR(pose.slots()[1].color.g, 128.0f / 255.0f, 1e-4f);
    // Applied again so that both bones and slots are off their setup values; only then can the
    // bones-only reset show that it leaves the slot alone.
    pose.apply(wave, 1.0f);
    pose.setBonesToSetupPose();
    EXPECT_EQ(pose.bones()[1].rotation, 90.0f);
    EXPECT_EQ(pose.slots()[1].attachment, "fist") << "bones only";
}

TEST(SkeletonCurve, BezierEasesAndStaysMonotonic) {
    Curve ease;
    ease.kind = Curve::Kind::Bezier;
    ease.cx1 = 0.42f;
    ease.cy1 = 0.0f;
    ease.cx2 = 0.58f;
    ease.cy2 = 1.0f;
    EXPECT_NEAR(ease.apply(0.0f), 0.0f, 1e-4f);
    // The control points (0.42, 0) and (0.58, 1) mirror each other about the middle, so half the
    // time gives half the progress.
    EXPECT_NEAR(ease.apply(0.5f), 0.5f, 1e-3f);
    EXPECT_NEAR(ease.apply(1.0f), 1.0f, 1e-4f);
    EXPECT_LT(ease.apply(0.2f), 0.2f);  // slow start
    float last = 0.0f;
    for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
        EXPECT_GE(ease.apply(t), last);
        last = ease.apply(t);
    }
}

TEST(AnimationTrack, QueuedAnimationsPlayInOrder) {
    SkeletonData d = twoBones();
    const AnimationData* wave = d.findAnimation("wave");  // 1 s
    const AnimationData* nod = d.findAnimation("nod");    // 0.5 s
    const AnimationData* turn = d.findAnimation("turn");  // 2 s
    AnimationTrack track;
    // As the main screen does: a looping start, two once, then a loop at the end.
    track.setAnimation(wave, true);
    track.addAnimation(nod, false);
    track.addAnimation(wave, false);
    track.addAnimation(turn, true);

    struct Step {
        float dt;
        const AnimationData* expected;
        float time;
    };
    // Time left over when an animation ends is carried into the next: 0.6 + 0.6 is 1.2 s, which is
    // 0.2 s past the end of the 1 s wave. Another 0.3 s ends nod exactly, so the next wave starts
    // at 0. The track's time is not wrapped for a loop, which is why the last row expects 5.1 and
    // not 1.1.
    const Step steps[] = {
        {0.6f, wave, 0.6f},
        {0.6f, nod, 0.2f},    // the looping start played through once, then the queue moves
        {0.3f, wave, 0.0f},
        {0.9f, wave, 0.9f},
        {0.2f, turn, 0.1f},
        {5.0f, turn, 5.1f},   // the last one loops on
    };
    for (const Step& s : steps) {
        track.update(s.dt);
        ASSERT_NE(track.current(), nullptr);
        EXPECT_EQ(track.current()->animation, s.expected);
        EXPECT_NEAR(track.current()->time, s.time, 1e-4f);
    }
    // The animation now playing does not count as queued, even when it loops.
    EXPECT_EQ(track.queued(), 0u);

    SkeletonPose pose(&d);
    track.apply(pose);
    // 5.1 s into a 2 s loop is 1.1 s: 170 degrees plus 20 degrees a 2 s, past the setup rotation.
    EXPECT_NEAR(std::fmod(pose.bones()[1].rotation - 90.0f + 360.0f, 360.0f), 181.0f, 0.01f);
}

TEST(AnimationTrack, LoopWrapsAndOnceHoldsTheLastFrame) {
    SkeletonData d = twoBones();
    const AnimationData* nod = d.findAnimation("nod");
    struct Case {
        bool loop;
        float played;
        float armRotation;
    };
    // Nod turns the arm by -30 degrees over its 0.5 s. Looping, 0.75 s wraps to 0.25 s and gives
    // -15, the same as the last row; played once, it stays at the end with -30.
    const Case cases[] = {{true, 0.75f, 90.0f - 15.0f}, {false, 0.75f, 90.0f - 30.0f}, {true, 0.25f, 90.0f - 15.0f}};
    for (const Case& c : cases) {
        AnimationTrack track;
        track.setAnimation(nod, c.loop);
        track.update(c.played);
        SkeletonPose pose(&d);
        track.apply(pose);
        EXPECT_NEAR(pose.bones()[1].rotation, c.armRotation, 1e-3f) << c.loop << " " << c.played;
    }
}

TEST(AnimationTrack, QueuedOntoARunningLoopStartsAtTheEndOfItsRound) {
    SkeletonData d = twoBones();
    AnimationTrack track;
    track.setAnimation(d.findAnimation("wave"), true);  // 1 s rounds
    // This is 0.3 s into the third round, which ends at 3.0 s. The next update reaches 2.9 s and
    // wave is still playing; the one after reaches 3.1 s, so nod has run for 0.1 s.
    track.update(2.3f);
    track.addAnimation(d.findAnimation("nod"), false);
    track.update(0.6f);
    EXPECT_EQ(track.current()->animation, d.findAnimation("wave"));
    track.update(0.2f);
    EXPECT_EQ(track.current()->animation, d.findAnimation("nod"));
    EXPECT_NEAR(track.current()->time, 0.1f, 1e-4f);
}

TEST(AnimationTrack, SetAnimationDropsTheQueueAndPositiveDelayCountsFromStart) {
    SkeletonData d = twoBones();
    AnimationTrack track;
    track.setAnimation(d.findAnimation("turn"), false);
    // The 0.4 s count from the start of turn and cut it short, although it lasts 2 s. After 0.5 s
    // nod has therefore been playing for 0.1 s.
    track.addAnimation(d.findAnimation("nod"), false, 0.4f);
    track.update(0.5f);
    EXPECT_EQ(track.current()->animation, d.findAnimation("nod"));
    EXPECT_NEAR(track.current()->time, 0.1f, 1e-4f);

    // Queued only to be thrown away: the next call replaces nod at once, empties the queue and
    // starts at time 0.
    track.addAnimation(d.findAnimation("wave"), true);
    track.setAnimation(d.findAnimation("turn"), true);
    EXPECT_EQ(track.queued(), 0u);
    EXPECT_EQ(track.current()->time, 0.0f);
}

TEST(Atlas, ReadsPagesAndRegions) {
    std::string error;
    auto atlas = parseAtlas(fixture("two_bones.atlas"), error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].file, "two_bones.png");
    EXPECT_EQ(atlas->pages[0].width, 64);
    ASSERT_EQ(atlas->regions.size(), 3u);
    const AtlasRegion* closed = atlas->findRegion("closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->x, 24);
    EXPECT_EQ(closed->y, 20);
    EXPECT_EQ(closed->width, 12);
    EXPECT_EQ(closed->height, 10);
    // The picture was 12 high before trimming and is packed 10 high; with an offset of 1, one
    // empty row is missing on either side.
    EXPECT_EQ(closed->originalHeight, 12);
    EXPECT_EQ(closed->offsetY, 1);
    EXPECT_FALSE(closed->rotated);
}

TEST(Atlas, NewerBoundsFormAndSeveralPages) {
    const char* text =
        "a.png\nsize:32,32\nfilter:Linear,Linear\nhead\nbounds:1,2,10,12\nrotate:90\n\n"
        "b.png\nsize: 16,16\nfoot\n  xy: 3, 4\n  size: 5, 6\n";
    std::string error;
    auto atlas = parseAtlas(text, error);
    ASSERT_TRUE(atlas) << error;
    // The blank line closes the first page, so the name after it opens a second one and not
    // another region.
    ASSERT_EQ(atlas->pages.size(), 2u);
    const AtlasRegion* head = atlas->findRegion("head");
    const AtlasRegion* foot = atlas->findRegion("foot");
    ASSERT_TRUE(head && foot);
    EXPECT_EQ(head->page, 0);
    EXPECT_TRUE(head->rotated);
    EXPECT_EQ(head->width, 10);
    // With no original size in the text, the packed size stands in for it. Being rotated does not
    // swap width and height: 10 is the third number of the bounds line as written.
    EXPECT_EQ(head->originalWidth, 10);
    EXPECT_EQ(foot->page, 1);
    EXPECT_EQ(foot->x, 3);
    EXPECT_EQ(foot->height, 6);
}

TEST(Atlas, BrokenTextSaysWhy) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {{"", "no page"}, {"size: 3,3\n", "before the first page"}, {"p.png\nhead\n", "no size"}};
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by one text cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_FALSE(parseAtlas(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
