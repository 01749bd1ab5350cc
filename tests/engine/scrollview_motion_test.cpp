// The scroll view's content motion: it starts at its lowest part, follows the finger, resists
// and springs back past either end, and slows down after a flick.
#include <gtest/gtest.h>

#include "engine/widgets/ScrollMotion.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The pencil panel's numbers: a 580 high view over 3600 points of content.
ScrollMotion panel() {
    ScrollMotion m;
    m.setSizes(580.0f, 3600.0f);
    return m;
}

void settle(ScrollMotion& m, float seconds = 3.0f) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) m.update(kFrame);
}

void drag(ScrollMotion& m, float totalDy, int frames) {
    m.beginDrag();
    for (int i = 0; i < frames; ++i) m.dragBy(totalDy / static_cast<float>(frames), kFrame);
    m.endDrag();
}

}  // namespace

TEST(ScrollMotion, StartsAtTheLowestPartAndKnowsItsRange) {
    ScrollMotion m = panel();
    EXPECT_EQ(m.offset(), 0.0f);
    EXPECT_EQ(m.minOffset(), 580.0f - 3600.0f);
    EXPECT_TRUE(m.resting());

    // Content shorter than the view cannot scroll at all.
    ScrollMotion shortContent;
    shortContent.setSizes(580.0f, 300.0f);
    EXPECT_EQ(shortContent.minOffset(), 0.0f);
}

TEST(ScrollMotion, SetOffsetClamps) {
    struct Case {
        float requested, expected;
    };
    const Case cases[] = {{-1000.0f, -1000.0f}, {50.0f, 0.0f}, {-5000.0f, -3020.0f}};
    for (const Case& c : cases) {
        ScrollMotion m = panel();
        m.setOffset(c.requested);
        EXPECT_EQ(m.offset(), c.expected) << c.requested;
    }
}

TEST(ScrollMotion, SlowDragFollowsTheFingerInRange) {
    ScrollMotion m = panel();
    m.setOffset(-1000.0f);
    m.beginDrag();
    for (int i = 0; i < 30; ++i) m.dragBy(-2.0f, kFrame);
    EXPECT_FLOAT_EQ(m.offset(), -1060.0f);
    m.dragBy(0.0f, kFrame);  // finger held still before lifting: no flick
    m.endDrag();
    settle(m);
    EXPECT_FLOAT_EQ(m.offset(), -1060.0f);
    EXPECT_TRUE(m.resting());
}

TEST(ScrollMotion, PastEitherEndResistsThenBouncesBack) {
    struct Case {
        const char* name;
        float start;
        float dragDy;
        float end;
    };
    const Case cases[] = {{"above the lowest part", 0.0f, 100.0f, 0.0f},
                          {"beyond the top", -3020.0f, -100.0f, -3020.0f}};
    for (const Case& c : cases) {
        ScrollMotion m = panel();
        m.setOffset(c.start);
        m.beginDrag();
        for (int i = 0; i < 10; ++i) m.dragBy(c.dragDy / 10.0f, kFrame);
        // Half the finger's move, past the end.
        EXPECT_NEAR(m.offset(), c.start + c.dragDy * ScrollMotion::kRubberBand, 0.01f) << c.name;
        EXPECT_FALSE(m.inRange()) << c.name;
        m.dragBy(0.0f, kFrame);
        m.endDrag();
        m.update(kFrame);
        EXPECT_FALSE(m.inRange()) << c.name << ": springs back over several frames";
        settle(m, 1.0f);
        EXPECT_EQ(m.offset(), c.end) << c.name;
        EXPECT_TRUE(m.resting()) << c.name;
    }
}

TEST(ScrollMotion, OvershootIsLimited) {
    ScrollMotion m = panel();
    m.beginDrag();
    for (int i = 0; i < 100; ++i) m.dragBy(50.0f, kFrame);
    EXPECT_LE(m.offset(), 580.0f * ScrollMotion::kMaxOvershoot);
}

TEST(ScrollMotion, FlickDeceleratesAndStopsInRange) {
    ScrollMotion m = panel();
    m.setOffset(-1500.0f);
    drag(m, -60.0f, 3);  // 20 points a frame: 1200 points / s downwards
    float afterDrag = m.offset();
    EXPECT_NEAR(m.velocity(), -1200.0f, 1.0f);
    m.update(kFrame);
    float v1 = m.velocity();
    m.update(kFrame);
    EXPECT_LT(m.offset(), afterDrag);
    EXPECT_LT(std::abs(m.velocity()), std::abs(v1));
    settle(m);
    EXPECT_TRUE(m.resting());
    // The glide of a geometric slow-down: about v / (1 - keep) frames' worth of one frame's move.
    float glide = afterDrag - m.offset();
    EXPECT_NEAR(glide, 1200.0f * kFrame / (1.0f - ScrollMotion::kDecelerationPerFrame), 60.0f);
}

TEST(ScrollMotion, FlickPastTheEndComesBackIntoRange) {
    ScrollMotion m = panel();
    m.setOffset(-100.0f);
    drag(m, 90.0f, 3);  // fast upwards towards the lowest part
    settle(m);
    EXPECT_EQ(m.offset(), 0.0f);
    EXPECT_TRUE(m.resting());
}

TEST(ScrollMotion, TouchDownStopsAFlick) {
    ScrollMotion m = panel();
    m.setOffset(-1500.0f);
    drag(m, -60.0f, 3);
    m.update(kFrame);
    m.beginDrag();
    float held = m.offset();
    m.update(kFrame);
    EXPECT_EQ(m.offset(), held);
    EXPECT_EQ(m.velocity(), 0.0f);
}
