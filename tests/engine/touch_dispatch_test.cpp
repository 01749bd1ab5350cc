// Who hears a touch, in what order: one-touch handlers by priority with claiming and
// swallowing, then set-based handlers; and the director's conversion from view pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TouchDispatcher.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes each call as name, phase and touch id, such as "menu:began1", into a log shared by the
// handlers of a test, so the order of the entries is the order of the calls. `claims` is the
// answer to every touch-down.
struct OneRecorder : OneTouchHandler {
    OneRecorder(std::string n, Log* l, bool c) : name(std::move(n)), log(l), claims(c) {}
    bool onTouchBegan(Touch* t) override {
        log->push_back(name + ":began" + std::to_string(t->getId()));
        return claims;
    }
    void onTouchMoved(Touch* t) override { log->push_back(name + ":moved" + std::to_string(t->getId())); }
    void onTouchEnded(Touch* t) override { log->push_back(name + ":ended" + std::to_string(t->getId())); }
    std::string name;
    Log* log;
    bool claims;
};

struct SetRecorder : TouchSetHandler {
    SetRecorder(std::string n, Log* l) : name(std::move(n)), log(l) {}
    // Makes one entry for the whole set, with the ids joined without a gap: touches 1 and 3 give
    // "began13". Ids of one digit keep that readable.
    void record(const char* phase, const TouchSet& touches) {
        std::string ids;
        for (Touch* t : touches) ids += std::to_string(t->getId());
        log->push_back(name + ":" + phase + ids);
    }
    void onTouchesBegan(const TouchSet& t) override { record("began", t); }
    void onTouchesMoved(const TouchSet& t) override { record("moved", t); }
    void onTouchesEnded(const TouchSet& t) override { record("ended", t); }
    std::string name;
    Log* log;
};

class TouchDispatch : public ::testing::Test {
protected:
    // Director and dispatcher are shared by the process, so each test starts and ends without a
    // running scene.
    void SetUp() override { Director::shared().end(); }
    void TearDown() override {
        // The dispatcher was given addresses of recorders that lived in the test's body, so they
        // must be out of it before another test dispatches.
        TouchDispatcher::shared().removeAllHandlers();
        Director::shared().end();
    }

    TouchSet touches(std::initializer_list<int> ids) {
        TouchSet set;
        for (int id : ids) {
            Touch* t = Touch::create(id);
            // Both points are zero, since the tests that use this helper look at order and not at
            // places.
            t->setStart({0, 0}, {0, 0});
            set.push_back(t);
        }
        return set;
    }

    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    Log log;
};

TEST_F(TouchDispatch, OneTouchHandlersByPriorityThenSetBased) {
    // The names tell the expected places; the handlers are added in another order below, so that
    // sorting has to do the work.
    OneRecorder late("late", &log, false), early("early", &log, false);
    OneRecorder firstAtZero("zeroA", &log, false), secondAtZero("zeroB", &log, false);
    SetRecorder layer("layer", &log);
    dispatcher.addTouchSetHandler(&layer, -1000);  // set-based always come after
    dispatcher.addOneTouchHandler(&late, 10, false);
    dispatcher.addOneTouchHandler(&firstAtZero, 0, false);
    // This handler swallows but does not claim, so the touch still goes on to the others. Its
    // coming first also shows that lower numbers are asked earlier.
    dispatcher.addOneTouchHandler(&early, kMenuTouchPriority, true);
    dispatcher.addOneTouchHandler(&secondAtZero, 0, false);
    dispatcher.dispatch(TouchPhase::Began, touches({1}));
    // Equal priorities: the one registered last first.
    EXPECT_EQ(log, (Log{"early:began1", "zeroB:began1", "zeroA:began1", "late:began1",
                        "layer:began1"}));
}

TEST_F(TouchDispatch, SwallowedTouchReachesNobodyAfterTheClaimer) {
    OneRecorder menu("menu", &log, true), after("after", &log, true);
    SetRecorder layer("layer", &log);
    dispatcher.addOneTouchHandler(&menu, kMenuTouchPriority, true);
    dispatcher.addOneTouchHandler(&after, 0, false);
    dispatcher.addTouchSetHandler(&layer, 0);
    // The same touch objects go through all three phases, so the claim made at touch-down can be
    // followed into the move and the end.
    TouchSet t = touches({1});
    dispatcher.dispatch(TouchPhase::Began, t);
    dispatcher.dispatch(TouchPhase::Moved, t);
    dispatcher.dispatch(TouchPhase::Ended, t);
    // `after` would have claimed the touch too, but is never asked, and the layer's set does not
    // reach it either.
    EXPECT_EQ(log, (Log{"menu:began1", "menu:moved1", "menu:ended1"}));
}

TEST_F(TouchDispatch, ClaimedTouchWithoutSwallowingStillReachesTheOthers) {
    OneRecorder beganMenu("menu", &log, true), refuser("refuser", &log, false);
    SetRecorder board("board", &log);
    // Priority 5 puts the refuser behind the menu, so its entry shows that a claim without
    // swallowing does not stop the asking.
    dispatcher.addOneTouchHandler(&refuser, 5, false);
    dispatcher.addOneTouchHandler(&beganMenu, 0, false);
    dispatcher.addTouchSetHandler(&board, 0);
    TouchSet t = touches({3});
    dispatcher.dispatch(TouchPhase::Began, t);
    dispatcher.dispatch(TouchPhase::Moved, t);
    dispatcher.dispatch(TouchPhase::Ended, t);
    // The refuser saw only the touch-down it refused.
    EXPECT_EQ(log, (Log{"menu:began3", "refuser:began3", "board:began3", "menu:moved3",
                        "board:moved3", "menu:ended3", "board:ended3"}));
}

TEST_F(TouchDispatch, OnlyTheSwallowedFingerLeavesTheSet) {
    struct Picky : OneRecorder {
        using OneRecorder::OneRecorder;
        // Claims finger 2 alone and writes nothing, so the log holds just what is left for the
        // layer: fingers 1 and 3, as "began13".
        bool onTouchBegan(Touch* t) override { return t->getId() == 2; }
    } picky("picky", &log, true);
    SetRecorder layer("layer", &log);
    dispatcher.addOneTouchHandler(&picky, 0, true);
    dispatcher.addTouchSetHandler(&layer, 0);
    dispatcher.dispatch(TouchPhase::Began, touches({1, 2, 3}));
    EXPECT_EQ(log, (Log{"layer:began13"}));
}

TEST_F(TouchDispatch, HandlersChangedDuringADispatchApplyFromTheNextEvent) {
    OneRecorder added("added", &log, false);
    struct SelfRemover : OneRecorder {
        using OneRecorder::OneRecorder;
        OneRecorder* toAdd = nullptr;
        OneRecorder* toRemove = nullptr;
        // Changes the handlers from inside the dispatch that is calling it: takes out itself and a
        // handler not yet reached, and adds one with a priority ahead of its own.
        bool onTouchBegan(Touch* t) override {
            OneRecorder::onTouchBegan(t);
            TouchDispatcher::shared().removeOneTouchHandler(this);
            TouchDispatcher::shared().removeOneTouchHandler(toRemove);
            TouchDispatcher::shared().addOneTouchHandler(toAdd, -1, false);
            return false;
        }
    } remover("remover", &log, false);
    OneRecorder removed("removed", &log, false);
    remover.toAdd = &added;
    remover.toRemove = &removed;
    dispatcher.addOneTouchHandler(&removed, 10, false);
    dispatcher.addOneTouchHandler(&remover, 0, false);
    dispatcher.dispatch(TouchPhase::Began, touches({1}));
    dispatcher.dispatch(TouchPhase::Began, touches({2}));
    // The two kinds of change differ in the first event: `removed`, due after the remover, is
    // already silent, while `added` is not called until the second. There it is the last handler
    // left.
    EXPECT_EQ(log, (Log{"remover:began1", "added:began2"}));
}

// A layer of the running scene that records set-based touches in logical points.
struct PointLayer : Layer {
    // Positions are copied at the time of the call, because a touch moves on. Entries pair up by
    // index: `began` with `ids`, `moved` with `previous`.
    std::vector<Vec2> began, moved, previous;
    std::vector<int> ids;
    void onTouchesBegan(const TouchSet& set) override {
        for (Touch* t : set) {
            began.push_back(t->getLocation());
            ids.push_back(t->getId());
        }
    }
    void onTouchesMoved(const TouchSet& set) override {
        for (Touch* t : set) {
            moved.push_back(t->getLocation());
            previous.push_back(t->getPreviousLocation());
        }
    }
};

TEST_F(TouchDispatch, DirectorConvertsViewPixelsToLogicalPoints) {
    Director& director = Director::shared();
    // Twice the logical 1024 x 768 on each side, so every pixel distance is halved on the way to
    // points.
    director.setFrameSize(2048, 1536);
    Scene* scene = Scene::create();
    auto* layer = createNode<PointLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    director.runWithScene(scene);

    director.handleTouchesBegin({{0, 0, 0}});        // top left of the window
    // The y axis is turned over as well: x is 1024 / 2 = 512, and y is 768 - 768 / 2 = 384.
    director.handleTouchesMove({{0, 1024, 768}});    // its centre
    director.handleTouchesMove({{0, 2048, 1536}});   // bottom right
    director.mainLoop(1.0 / 60);
    // Put back before the first ASSERT, which would leave the test at once on failure; the next
    // test counts on one pixel being one point.
    director.setFrameSize(1024, 768);
    ASSERT_EQ(layer->began.size(), 1u);
    EXPECT_EQ(layer->began[0], Vec2(0, 768));
    EXPECT_EQ(layer->moved, (std::vector<Vec2>{{512, 384}, {1024, 0}}));
    // The first move's previous place is the touch-down, and the second's is the first move.
    EXPECT_EQ(layer->previous, (std::vector<Vec2>{{0, 768}, {512, 384}}));
}

TEST_F(TouchDispatch, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Director& director = Director::shared();
    Scene* scene = Scene::create();
    auto* layer = createNode<PointLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    director.runWithScene(scene);
    director.setMultipleTouchEnabled(false);

    // Finger 4 becomes the one that counts; 5 comes in the same call and 6 while 4 is still down,
    // so both are ignored.
    director.handleTouchesBegin({{4, 10, 10}, {5, 20, 20}});
    director.handleTouchesBegin({{6, 30, 30}});
    // Finger 5 stands first in this list on purpose: the finger is followed by its id, not by its
    // place in the call. Finger 4 then lies at 768 - 15 = 753.
    director.handleTouchesMove({{5, 25, 25}, {4, 15, 15}});
    director.handleTouchesEnd({{4, 15, 15}});
    director.handleTouchesBegin({{7, 40, 40}});  // the first finger lifted: a new first
    director.mainLoop(1.0 / 60);
    // The setting lives in the shared director, so it is switched back for later tests.
    director.setMultipleTouchEnabled(true);
    EXPECT_EQ(layer->ids, (std::vector<int>{4, 7}));
    EXPECT_EQ(layer->moved, (std::vector<Vec2>{{15, 753}}));
}

TEST_F(TouchDispatch, LayerTakesTouchesOnlyWhileEnabledAndOnStage) {
    Director& director = Director::shared();
    Scene* scene = Scene::create();
    auto* layer = createNode<PointLayer>();
    // Enabled before the layer is on stage, which must not register it yet; that happens when it
    // joins the running scene.
    layer->setTouchEnabled(true);
    director.runWithScene(scene);
    // The layer is a handler of both kinds, so the cast picks which registration is asked about.
    EXPECT_FALSE(dispatcher.hasHandler(static_cast<TouchSetHandler*>(layer)));
    scene->addChild(layer);
    EXPECT_TRUE(dispatcher.hasHandler(static_cast<TouchSetHandler*>(layer)));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher.hasHandler(static_cast<TouchSetHandler*>(layer)));
    layer->setTouchEnabled(true);
    // Changing the mode while enabled must move the registration from one kind to the other,
    // leaving none behind in the old one.
    layer->setTouchMode(TouchMode::OneByOne);
    EXPECT_TRUE(dispatcher.hasHandler(static_cast<OneTouchHandler*>(layer)));
    EXPECT_FALSE(dispatcher.hasHandler(static_cast<TouchSetHandler*>(layer)));
    // Leaving the scene takes the handler out although touches are still enabled; otherwise the
    // dispatcher would go on calling a layer that is off stage.
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher.hasHandler(static_cast<OneTouchHandler*>(layer)));
}

}  // namespace
