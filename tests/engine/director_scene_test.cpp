// The frame loop: scene replacement, the round fade, input during it, the back key, the
// stopped loop, and that a replaced screen leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Drives the shared director one fixed step at a time and checks which screen is running, what it
// was told and what was drawn. The test screens write their life cycle, touches and back keys into
// one common log, so its order shows how two screens overlap during a change. Scene changes and
// input are requested between frames and take effect in a later mainLoop, which is why the tests
// advance by exact frame counts. At 60 steps a second, a fade of 1 s spans 60 frames.
constexpr double kFrame = 1.0 / 60.0;
using Log = std::vector<std::string>;

// A screen layer that records its life and what reaches it.
struct Screen : Layer {
    std::string name;
    // Not owned, and used without a check, so it must be set before the scene is run.
    Log* log = nullptr;
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onEnter() override {
        Layer::onEnter();
        log->push_back(name + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        log->push_back(name + ":shown");
    }
    void onExit() override {
        // Written before the base class leaves, the reverse of onEnter, where the base goes first.
        log->push_back(name + ":exit");
        Layer::onExit();
    }
    void onTouchesBegan(const TouchSet&) override { log->push_back(name + ":touch"); }
    void onTouchesEnded(const TouchSet&) override { log->push_back(name + ":lift"); }
    void keyBackClicked() override { log->push_back(name + ":back"); }
};

class DirectorScene : public ::testing::Test {
protected:
    // The director outlives each test, so it is ended on both sides; a scene left running would
    // otherwise reach into the next one.
    void SetUp() override { Director::shared().end(); }
    void TearDown() override { Director::shared().end(); }

    Scene* screen(const std::string& name, Color4B colour = {0, 0, 0, 0}) {
        Scene* scene = Scene::create();
        // With a nonzero alpha the colour layer becomes child 0 and the recording layer child 1;
        // without a colour the recording layer is child 0. Tests that index the children depend on
        // this.
        if (colour.a) scene->addChild(LayerColor::create(colour));
        auto* layer = createNode<Screen>();
        layer->name = name;
        layer->log = &log;
        scene->addChild(layer);
        return scene;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director.mainLoop(kFrame);
    }

    // The frame's pixel at the centre, as (r, g, b).
    Color3B centre() {
        cairo_surface_t* s = director.getFrameSurface();
        // The stride is in bytes and may include padding, so the row is found on the byte pointer
        // before it is read as 32-bit pixels.
        auto* row = cairo_image_surface_get_data(s) + 384 * cairo_image_surface_get_stride(s);
        uint32_t px = reinterpret_cast<uint32_t*>(row)[512];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts drop the
        // higher bits.
        return {static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                static_cast<uint8_t>(px)};
    }

    Director& director = Director::shared();
    // The layers keep a pointer to this, so TearDown ends the director while the log still exists.
    Log log;
};

TEST_F(DirectorScene, ReplaceTakesEffectAtTheStartOfTheNextFrame) {
    Scene* first = screen("first");
    director.runWithScene(first);
    EXPECT_EQ(log, (Log{"first:enter", "first:shown"}));
    Scene* second = screen("second");
    director.replaceScene(second);
    // The request alone changes nothing; the first screen runs on until the next frame.
    EXPECT_EQ(director.getRunningScene(), first);
    log.clear();
    frames(1);
    EXPECT_EQ(director.getRunningScene(), second);
    EXPECT_EQ(log, (Log{"first:exit", "second:enter", "second:shown"}));
}

TEST_F(DirectorScene, PendingTimersOfTheOldScreenNeverFire) {
    Scene* first = screen("first");
    director.runWithScene(first);
    int fired = 0;
    first->getChildren()[0]->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    // 10 frames are about 0.17 s, so the timer is still waiting for its 0.5 s when the screen is
    // replaced. The 60 frames after that go well past its due time.
    frames(10);
    director.replaceScene(screen("second"));
    frames(60);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Scheduler::shared().timerCount(), 0u);
}

TEST_F(DirectorScene, RoundFadeGoesThroughBlackInOneSecond) {
    director.runWithScene(screen("red", {255, 0, 0, 255}));
    frames(1);
    EXPECT_EQ(centre(), (Color3B{255, 0, 0}));
    Scene* blue = screen("blue", {0, 0, 255, 255});
    director.replaceScene(TransitionFade::create(1.0f, blue));
    log.clear();
    frames(1);
    // The new screen entered at once; the old one still runs.
    EXPECT_EQ(log, (Log{"blue:enter"}));
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(director.getRunningScene(), blue);
    // During the fade the running scene is already the new one, while the shown scene is the one
    // being drawn.
    EXPECT_NE(director.getShownScene(), blue);

    // Together with the frame above these make 15, half of the 30 frames of fading out: 255 times
    // 0.5 is about 128.
    frames(14);  // 0.25 s: the old screen half faded
    EXPECT_NEAR(centre().r, 128, 3);
    frames(15);  // 0.5 s: black
    EXPECT_LE(centre().r + centre().b, 3);
    // At the midpoint the shown scene changes over, while the picture is black.
    EXPECT_EQ(director.getShownScene(), blue);
    frames(15);  // 0.75 s: the new screen half shown
    EXPECT_NEAR(centre().b, 128, 3);
    EXPECT_EQ(centre().r, 0);
    frames(14);  // 59 frames: not quite done
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(log, (Log{"blue:enter"}));
    // The 60th frame ends the fade; only now does the old screen exit, and the new one is told it
    // is shown.
    frames(1);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(centre(), (Color3B{0, 0, 255}));
    EXPECT_EQ(log, (Log{"blue:enter", "red:exit", "blue:shown"}));
}

TEST_F(DirectorScene, NoTouchIsDispatchedDuringTheFade) {
    director.runWithScene(screen("old"));
    director.handleTouchesBegin({{1, 100, 100}});  // down on the old screen
    frames(1);
    director.replaceScene(TransitionFade::create(1.0f, screen("new")));
    frames(1);
    // Drops the entries of finger 1 and of the new screen entering, so the next check sees only
    // what happens during and at the end of the fade.
    log.clear();
    director.handleTouchesBegin({{2, 100, 100}});
    director.handleTouchesEnd({{2, 100, 100}});
    // With the first fade frame this makes 60, so the fade is just over.
    frames(59);
    EXPECT_EQ(log, (Log{"old:exit", "new:shown"}));
    log.clear();
    // The finger that went down before the fade and the one during it stay silent.
    director.handleTouchesEnd({{1, 100, 100}});
    director.handleTouchesBegin({{3, 100, 100}});
    frames(1);
    // No lift for finger 1: the new screen never saw it go down. A fresh finger works at once.
    EXPECT_EQ(log, (Log{"new:touch"}));
}

TEST_F(DirectorScene, BackKeyDuringAFadeGoesNowhere) {
    // The screen being left must not act on it (the main screen would ask to leave the game),
    // nor the one coming in before it is wholly there: like touches, it waits for the fade.
    director.runWithScene(screen("old"));
    // Before any fade is requested, so this one still reaches the old screen.
    director.handleBackKey();
    frames(1);
    director.replaceScene(TransitionFade::create(1.0f, screen("new")));
    director.handleBackKey();  // asked for with the replacement, taken in its first frame
    frames(1);
    director.handleBackKey();  // first half: the old screen is on view
    // 31 frames into the fade, just past the midpoint at 30.
    frames(30);
    ASSERT_TRUE(director.isInTransition());
    director.handleBackKey();  // second half: the new one fades in
    // 61 frames in total, one more than the fade needs.
    frames(30);
    ASSERT_FALSE(director.isInTransition());
    director.handleBackKey();
    frames(1);
    Log backs;
    for (const auto& line : log) {
        if (line.find(":back") != std::string::npos) backs.push_back(line);
    }
    // Of five presses only the first and the last arrive; those made during the fade are dropped,
    // not kept for later.
    EXPECT_EQ(backs, (Log{"old:back", "new:back"}));
}

TEST_F(DirectorScene, BackKeyReachesOnlyLayersThatAskedForIt) {
    Scene* scene = screen("screen");
    director.runWithScene(scene);
    // Switched off after the layer has entered, so the setting must also work on a running screen.
    static_cast<Layer*>(scene->getChildren()[0])->setKeypadEnabled(false);
    director.handleBackKey();
    frames(1);
    EXPECT_EQ(log, (Log{"screen:enter", "screen:shown"}));
}

TEST_F(DirectorScene, ReplaceDuringAFadeFinishesItFirst) {
    director.runWithScene(screen("a"));
    director.replaceScene(TransitionFade::create(1.0f, screen("b")));
    frames(10);
    director.replaceScene(TransitionFade::create(1.0f, screen("c")));
    log.clear();
    frames(1);
    // A single frame completes the cut-off fade and starts the next: b is told it is shown
    // although only 10 of its 60 frames ran, and it enters no second time.
    EXPECT_EQ(log, (Log{"a:exit", "b:shown", "c:enter"}));
    frames(60);
    EXPECT_EQ(log.back(), "c:shown");
}

TEST_F(DirectorScene, CallbackMayReplaceTheScene) {
    Scene* first = screen("first");
    director.runWithScene(first);
    Scene* second = screen("second");
    // The second scene belongs to no parent until it is run, so this reference keeps it alive
    // through the frames before.
    RefPtr<Scene> keep(second);
    // The ScaleTo after the callback leaves the sequence unfinished when its own scene is
    // replaced.
    first->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
        director.replaceScene(second);
    }), ScaleTo::create(1.0f, 2.0f)));
    // 0.1 s is 6 frames: the callback runs in the sixth and the change comes at the start of the
    // seventh.
    frames(6);
    EXPECT_EQ(director.getRunningScene(), first);
    frames(1);
    EXPECT_EQ(director.getRunningScene(), second);
}

TEST_F(DirectorScene, StoppedLoopRunsNoFramesOrTimers) {
    Scene* scene = screen("s");
    director.runWithScene(scene);
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, "tick");
    director.stopAnimation();
    frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director.getFrameCount(), 0);
    director.startAnimation();
    frames(2);
    // Exactly two: the ten stopped frames are not made up for.
    EXPECT_EQ(fired, 2);
}

TEST_F(DirectorScene, ReplacedScreenLeavesNothingBehind) {
    // Taken before anything is created; a difference at the end means an object was leaked, or
    // released once too often.
    size_t baseline = Ref::liveCount();
    Scene* busy = screen("busy", {10, 20, 30, 255});
    // Child 1, since the coloured screen has its colour layer at 0.
    Node* layer = busy->getChildren()[1];
    Texture* picture = Texture::createEmpty(8, 8);
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithTexture(picture);
        // Neither this action nor the timer below ends by itself, so both must be dropped along
        // with the screen.
        s->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        s->schedule([](float) {}, "spin");
        layer->addChild(s, i);
    }
    auto* item = MenuItemSprite::create(Sprite::createWithTexture(picture),
                                        Sprite::createWithTexture(picture));
    layer->addChild(Menu::create(item));
    // Still waiting at the end: 80 frames are about 1.3 s of its 5 s, so the captured callback has
    // to be freed without having run.
    layer->runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([] {})));
    director.runWithScene(busy);
    frames(10);
    director.replaceScene(TransitionFade::create(1.0f, Scene::create()));
    // Ten more than the fade needs, so the busy screen has exited before the count.
    frames(70);
    // Needed before counting, because the director still holds the empty scene that replaced the
    // busy one.
    director.end();
    EXPECT_EQ(Ref::liveCount(), baseline);
    EXPECT_EQ(Scheduler::shared().timerCount(), 0u);
}

}  // namespace
