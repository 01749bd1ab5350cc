// The scroll view on a running scene: the finger scrolls its content, the ends bounce, the
// drawing is clipped to the view, and every touch still reaches the handlers around it.
#include <gtest/gtest.h>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/fixtures/extras/Stage.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ScrollView.h"

using namespace engine;
using extras_fixtures::Stage;

namespace {

// A layer below everything that counts what it hears.
class TouchCounter : public Layer {
public:
    static TouchCounter* create() { return createNode<TouchCounter>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void onTouchesBegan(const TouchSet&) override { ++began; }
    void onTouchesMoved(const TouchSet&) override { ++moved; }
    void onTouchesEnded(const TouchSet&) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

// A one-touch handler of the same priority, as the touch-down menus inside panels are.
class OneTouchCounter : public Layer {
public:
    static OneTouchCounter* create() { return createNode<OneTouchCounter>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setSwallowsTouches(false);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(Touch*) override { ++ended; }
    int began = 0, ended = 0;
};

// The tyre panel: 150 x 580 at (885, 100) over 400 x 1700 points of content.
struct Panel {
    Stage stage;
    ScrollView* view = nullptr;

    Panel() {
        view = ScrollView::create({150, 580});
        view->setPosition(885, 100);
        view->setContentSize({400, 1700});
        stage.scene->addChild(view, 10);
        stage.frames(1);
    }
    float offset() const { return view->getContentOffset().y; }
};

}  // namespace

TEST(ScrollView, ContentStartsAtItsLowestPart) {
    Panel p;
    EXPECT_EQ(p.view->getContentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(p.view->getContainerSize(), (Size{400, 1700}));
    EXPECT_EQ(p.view->getViewSize(), (Size{150, 580}));
    EXPECT_EQ(p.view->boundingBox(), Rect(885, 100, 150, 580));
    EXPECT_EQ(p.view->minContainerOffsetY(), 580.0f - 1700.0f);
}

TEST(ScrollView, FingerScrollsOnlyWhenItStartsInside) {
    struct Case {
        const char* name;
        float x;
        bool visible;
        float expected;
    };
    // Hidden panels lie on top of the shown one in the design scene: they must not scroll.
    const Case cases[] = {{"inside", 950, true, -300}, {"left of the view", 870, true, 0}, {"hidden", 950, false, 0}};
    for (const Case& c : cases) {
        Panel p;
        p.view->setVisible(c.visible);
        // Down from y 500 to 200, slowly, resting before the lift: no glide afterwards.
        p.stage.drag(c.x, 500, 200, 30, true);
        EXPECT_NEAR(p.offset(), c.expected, 0.5f) << c.name;
        p.stage.seconds(1.0f);
        EXPECT_NEAR(p.offset(), c.expected, 0.5f) << c.name;
    }
}

TEST(ScrollView, ClampsAndBouncesAtBothEnds) {
    struct Case {
        const char* name;
        float start;
        float y0, y1;
        float end;
    };
    const Case cases[] = {{"past the lowest part", 0, 200, 400, 0},
                          {"past the top", -1120, 500, 200, -1120}};
    for (const Case& c : cases) {
        Panel p;
        p.view->setContentOffset({0, c.start});
        p.stage.down(950, c.y0);
        p.stage.frames(1);
        for (int i = 1; i <= 20; ++i) {
            p.stage.move(950, c.y0 + (c.y1 - c.y0) * i / 20.0f);
            p.stage.frames(1);
        }
        // Past the end the content moves half as far as the finger.
        EXPECT_NEAR(p.offset(), c.start + (c.y1 - c.y0) * 0.5f, 1.0f) << c.name;
        p.stage.up(950, c.y1);
        p.stage.seconds(1.0f);
        EXPECT_NEAR(p.offset(), c.end, 0.01f) << c.name;
    }
    // An offset set beyond the range is clamped.
    Panel p;
    p.view->setContentOffset({0, -5000});
    EXPECT_EQ(p.offset(), -1120.0f);
}

TEST(ScrollView, FlickGlidesAndSlowsDown) {
    Panel p;
    p.view->setContentOffset({0, -200});
    p.stage.drag(950, 300, 240, 3);  // 20 points a frame, then lifted at once
    float atLift = p.offset();
    p.stage.frames(10);
    float later = p.offset();
    EXPECT_LT(later, atLift - 50) << "keeps moving after the lift";
    p.stage.seconds(3.0f);
    EXPECT_TRUE(p.view->motion().resting());
    EXPECT_GE(p.offset(), -1120.0f);
}

TEST(ScrollView, PassesTouchesOnToHandlersAroundIt) {
    Panel p;
    TouchCounter* below = TouchCounter::create();
    OneTouchCounter* sameLevel = OneTouchCounter::create();
    p.stage.scene->addChild(below, 0);
    p.stage.scene->addChild(sameLevel, 1);
    p.stage.frames(1);
    p.stage.drag(950, 400, 300, 5, true);
    EXPECT_NEAR(p.offset(), -100, 0.5f);
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(below->moved, 5);
    EXPECT_EQ(below->ended, 1);
    EXPECT_EQ(sameLevel->began, 1);
    EXPECT_EQ(sameLevel->ended, 1);
}

TEST(ScrollView, TouchHandlingSwitchesOffAndOn) {
    Panel p;
    p.view->setTouchEnabled(false);
    p.stage.drag(950, 500, 300, 10, true);
    EXPECT_EQ(p.offset(), 0.0f);
    p.view->setTouchEnabled(true);
    p.stage.drag(950, 500, 300, 10, true);
    EXPECT_NEAR(p.offset(), -200, 0.5f);

    // Switched off in the middle of a drag: the content stays where the finger left it.
    p.stage.down(950, 500);
    p.stage.frames(1);
    p.stage.move(950, 450);
    p.stage.frames(1);
    p.view->setTouchEnabled(false);
    p.stage.move(950, 300);
    p.stage.frames(1);
    p.stage.up(950, 300);
    p.stage.seconds(1.0f);
    EXPECT_NEAR(p.offset(), -250, 0.5f);
    EXPECT_FALSE(p.view->isDragging());
}

TEST(ScrollView, DrawingIsClippedToTheView) {
    Panel p;
    // A red strip 400 wide along the content, left edge at the view's left edge.
    LayerColor* strip = LayerColor::create({255, 0, 0, 255}, 400, 1700);
    p.view->getContainer()->addChild(strip);
    cairo_surface_t* frame = p.stage.draw();
    EXPECT_GT(extras_fixtures::pixelAt(frame, 950, 300).r, 200) << "inside the view";
    EXPECT_EQ(extras_fixtures::pixelAt(frame, 950, 690).r, 0) << "above the view: clipped";
    EXPECT_GT(extras_fixtures::pixelAt(frame, 1020, 300).r, 200) << "the view runs off the screen's right edge";
    EXPECT_EQ(extras_fixtures::pixelAt(frame, 880, 300).r, 0) << "left of the view";
    EXPECT_EQ(extras_fixtures::pixelAt(frame, 950, 95).r, 0) << "below the view";
}
