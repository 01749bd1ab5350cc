// Timers of nodes on the running scene, advanced frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

// Drives node timers through the shared Director with a fixed frame time, so a delay in seconds
// turns into an exact frame number: 0.5 s is frame 30. The fixture puts one node on a running
// scene; the tests schedule callbacks on it that change local counters, run frames, and compare
// the counters or the frames in which they grew. The callbacks capture those locals by reference,
// so a timer has to be finished or cancelled before its counter goes out of scope. Scheduler and
// Director are shared by the tests, which is why the director is ended both before and after each
// one.
constexpr double kFrame = 1.0 / 60.0;

class SchedulerTimer : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().end();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Director::shared().end(); }

    // Runs frames and returns the 1-based numbers of those in which `fired` grew.
    std::vector<int> framesFiring(int frames, const int& fired) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            int before = fired;
            Director::shared().mainLoop(kFrame);
            if (fired > before) at.push_back(f);
        }
        return at;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTimer, OneShotFiresOnceAfterItsDelay) {
    struct Case {
        float delay;
        int frame;
    };
    // The same key serves all four cases, which works because each timer has fired and gone before
    // the next is scheduled. A delay of zero still waits for the next frame, hence frame 1. With
    // 90 frames run, a 0.5 s timer that wrongly repeated would show up again at frame 60.
    for (Case c : {Case{0.0f, 1}, Case{0.5f, 30}, Case{1.0f, 60}, Case{0.1f, 6}}) {
        SCOPED_TRACE(c.delay);
        int fired = 0;
        node->scheduleOnce([&](float) { ++fired; }, c.delay, "once");
        EXPECT_EQ(framesFiring(90, fired), std::vector<int>{c.frame});
        EXPECT_FALSE(node->isScheduled("once"));
    }
}

TEST_F(SchedulerTimer, RepeatingTimerFiresEveryIntervalAndCountsRepeats) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.25f, "tick");
    // A quarter of a second is 15 frames, and the first call comes after one full interval, not at
    // once.
    EXPECT_EQ(framesFiring(61, fired), (std::vector<int>{15, 30, 45, 60}));

    node->unschedule("tick");
    int limited = 0;
    // First after 0.1 s, then two more every 0.5 s.
    node->schedule([&](float) { ++limited; }, 0.5f, 2, 0.1f, "limited");
    // The repeat count leaves out the first call: 2 repeats make three calls, at 6, 6 + 30 and 36
    // + 30. The run goes on to frame 120 so that a fourth call, due at 96, would be noticed.
    EXPECT_EQ(framesFiring(120, limited), (std::vector<int>{6, 36, 66}));
}

TEST_F(SchedulerTimer, PerFrameCallbackGetsTheFrameTime) {
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, "every");
    for (int i = 0; i < 3; ++i) Director::shared().mainLoop(kFrame);
    // Checked first, because the loop below would pass without testing anything if no call had
    // come.
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_NEAR(dt, kFrame, 1e-6);
}

TEST_F(SchedulerTimer, CancelByKeyWorksUntilTheTimerFired) {
    int a = 0, b = 0;
    node->scheduleOnce([&](float) { ++a; }, 0.5f, "a");
    node->scheduleOnce([&](float) { ++b; }, 0.5f, "b");
    // Ten frames are well short of the 30 both timers need, so "a" is still pending when it is
    // cancelled. Timer "b" has the same node and delay and shows that only the named key is
    // dropped.
    for (int f = 0; f < 10; ++f) Director::shared().mainLoop(kFrame);
    node->unschedule("a");
    for (int f = 0; f < 60; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Cancelling after it fired is harmless.
    node->unschedule("b");
}

TEST_F(SchedulerTimer, SchedulingAPendingKeyAgainRestartsIt) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "k");
    for (int f = 0; f < 20; ++f) Director::shared().mainLoop(kFrame);
    // Adding 10 instead of 1 tells the callbacks apart: a final value of 10 means only the second
    // one ran. The full 30 frames count from here; had the first wait gone on, the counter would
    // have grown at frame 10.
    node->scheduleOnce([&](float) { fired += 10; }, 0.5f, "k");
    EXPECT_EQ(framesFiring(40, fired), std::vector<int>{30});
    EXPECT_EQ(fired, 10);
}

TEST_F(SchedulerTimer, PausedTargetKeepsTheRestOfItsWait) {
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 2.0f, "wait");
    for (int f = 0; f < 60; ++f) Director::shared().mainLoop(kFrame);  // 1 s of 2
    node->pauseSchedulerAndActions();
    for (int f = 0; f < 600; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 0);
    node->resumeSchedulerAndActions();
    // Of the 120 frames in 2 s, 60 passed before the pause, so 60 remain. The 600 paused frames
    // count for nothing, and the wait does not start over either.
    EXPECT_EQ(framesFiring(90, fired), std::vector<int>{60});
}

TEST_F(SchedulerTimer, TimersWaitUntilTheNodeIsOnTheRunningScene) {
    RefPtr<Node> offstage(Node::create());  // outlives the frames before it is added
    int fired = 0;
    offstage->scheduleOnce([&](float) { ++fired; }, 0.0f, "once");
    for (int f = 0; f < 10; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 0);
    scene->addChild(offstage.get());
    Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTimer, TimersOfARemovedNodeNeverFire) {
    int fired = 0;
    Node* child = Node::create();
    node->addChild(child);
    // Removed with cleanup from inside a timer that runs before the child's in the same
    // frame: the child's timers, due in that frame, do not run.
    node->scheduleOnce([&](float) { child->removeFromParent(); }, 0.0f, "remove");
    // Left alone, this one would fire on frame 6 and the per-frame one below on frame 1, so the 30
    // frames run give both ample chance to show up.
    child->scheduleOnce([&](float) { ++fired; }, 0.1f, "soon");
    child->schedule([&](float) { ++fired; }, "every");
    for (int f = 0; f < 30; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 0);
    // The one-shot that did the removing has to be gone as well for the total to be zero.
    EXPECT_EQ(Scheduler::shared().timerCount(), 0u);
}

TEST_F(SchedulerTimer, NodeTakenOffWithoutCleanupResumesWhenAddedAgain) {
    RefPtr<Node> child(Node::create());
    scene->addChild(child.get());
    int fired = 0;
    child->schedule([&](float) { ++fired; }, "every");
    Director::shared().mainLoop(kFrame);
    child->removeFromParent(false);
    for (int f = 0; f < 5; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 1);
    // Added under another parent than before: the timer goes on because the node is back on the
    // running scene, not because it returned to its old place.
    node->addChild(child.get());
    Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTimer, DestroyedNodeTakesItsTimersAlong) {
    int fired = 0;
    {
        RefPtr<Node> temp(Node::create());
        scene->addChild(temp.get());
        temp->schedule([&](float) { ++fired; }, "every");
        temp->removeFromParent(false);  // paused, not cleaned up
    }
    // The pool may still hold a reference after the scope has ended, so it is drained to let the
    // node go before any frame runs.
    ReleasePool::shared().drain();
    for (int f = 0; f < 5; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(fired, 0);
    // A paused timer would not fire either, so the counter alone proves little; the empty
    // scheduler shows the timer went with its node.
    EXPECT_EQ(Scheduler::shared().timerCount(), 0u);
}

TEST_F(SchedulerTimer, OrderWithinAFrameIsUpdatesThenTimersAsScheduled) {
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void update(float) override { log->push_back(name); }
    };
    auto* late = createNode<Updater>();
    late->log = &order;
    late->name = "update+5";
    auto* early = createNode<Updater>();
    early->log = &order;
    early->name = "update-5";
    scene->addChild(late);
    scene->addChild(early);
    // The higher number is added and scheduled first on purpose, so the expected order can only
    // come from the priorities, lowest first.
    late->scheduleUpdateWithPriority(5);
    early->scheduleUpdateWithPriority(-5);
    node->schedule([&](float) { order.push_back("timer1"); }, "t1");
    early->scheduleOnce([&](float) {
        order.push_back("timer2");
        // Scheduled during the frame: first fires on the next one.
        node->scheduleOnce([&](float) { order.push_back("timer3"); }, 0.0f, "t3");
    }, 0.0f, "t2");

    Director::shared().mainLoop(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"update-5", "update+5", "timer1", "timer2"}));
    order.clear();
    Director::shared().mainLoop(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"update-5", "update+5", "timer1", "timer3"}));
}

TEST_F(SchedulerTimer, TimerMayCancelItselfOrScheduleMore) {
    int ticks = 0;
    node->schedule([&](float) {
        // The callback still uses its captures after cancelling itself, so the scheduler must keep
        // the running closure alive until it returns. Each tick spawns a one-shot under its own
        // key, "spawned1" to "spawned3"; the last runs on frame 4, which leaves nothing scheduled
        // after ten.
        if (++ticks == 3) node->unschedule("self");
        node->scheduleOnce([](float) {}, 0.0f, "spawned" + std::to_string(ticks));
    }, "self");
    for (int f = 0; f < 10; ++f) Director::shared().mainLoop(kFrame);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Scheduler::shared().timerCount(), 0u);
}

}  // namespace
