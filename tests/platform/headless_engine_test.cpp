// The headless host on the real engine: a small application with a menu, a touch layer and the
// back key, driven by scripts through the director's own view-to-point conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "platform/common/DirectorDriver.h"
#include "platform/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// Runs a small application on the real engine through the headless runner and compares what its
// handlers record with what a script should cause. EngineRun parses the script, gives
// DirectorDriver a start callback that creates and runs TestApp, and hands the commands to
// HeadlessRunner. Taps and keys then reach the menu button and First_Screen, which push strings
// into this list in the order they are served. The tests in this file share the list, so a run has
// to clear it before it starts, or it would be compared with the events of the one before.
std::vector<std::string> g_events;

}  // namespace

// A screen: a 100 x 100 button at (100, 100)..(200, 200), a layer that notes every touch in
// logical points, and the back key, which fades to Second_Screen.
class First_Screen : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        MenuItem* button = MenuItem::create([](MenuItem*) { g_events.push_back("button"); });
        button->setContentSize(Size(100, 100));
        // With the anchor at the corner the position is the button's lower left, so it covers 100
        // to 200 on both axes. An anchor in the centre would make it 50 to 150, and the tap at
        // (199, 101) would miss.
        button->setAnchorPoint(Vec2(0, 0));
        button->setPosition(100, 100);
        Menu* menu = Menu::create(button);
        menu->setPosition(0, 0);
        addChild(menu);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const TouchSet& touches) override {
        // A script point travels to view pixels and back in floating point, so the location is
        // rounded before it becomes text that is compared exactly.
        for (Touch* t : touches)
            g_events.push_back("touch " + std::to_string(t->getId()) + " at " + std::to_string(std::lround(t->getLocation().x)) +
                               "," + std::to_string(std::lround(t->getLocation().y)));
    }
    void keyBackClicked() override {
        Scene* next = Scene::create();
        next->addChild(Layer::create());
        Director::shared().replaceScene(TransitionFade::create(1.0f, next));
    }
};

namespace {

class TestApp : public Application {
public:
    bool onLaunch() override {
        Scene* scene = Scene::create();
        scene->addChild(createNode<First_Screen>());
        Director::shared().runWithScene(scene);
        return true;
    }
    void onEnterBackground() override {
        g_events.push_back("background");
        Director::shared().stopAnimation();
    }
    void onEnterForeground() override {
        g_events.push_back("foreground");
        Director::shared().startAnimation();
    }
};

struct EngineRun {
    explicit EngineRun(const std::string& script) {
        g_events.clear();
        // Declared before the driver so that it is destroyed after it: the start callback holds a
        // reference to this pointer.
        std::unique_ptr<TestApp> app;
        platform::DirectorDriver driver([&app](int, int) {
            app = std::make_unique<TestApp>();
            app->run();
        });
        std::vector<platform::Command> commands;
        std::string error;
        EXPECT_TRUE(platform::parseScript(script, commands, error)) << error;
        platform::HeadlessRunner runner(driver, {});
        code = runner.run(commands, failure);
        // Only scene entries of the trace are kept, each as class and frame, such as
        // First_Screen@0.
        for (const auto& e : runner.trace().events())
            if (e["kind"] == "scene") scenes.push_back(e["class"].get<std::string>() + "@" + std::to_string(e["frame"].get<long>()));
    }
    int code = 0;
    std::string failure;
    std::vector<std::string> scenes;
};

}  // namespace

TEST(HeadlessEngine, TapsHitWhatIsDrawnThereWhateverTheWindowSize) {
    // The empty entry keeps the default window size. The tap at (199, 101) is one point inside the
    // button's right and lower edges, so a wrong scale or an unflipped y axis would miss it. Taps
    // on the button leave no touch entry, which means the menu takes them before the layer sees
    // them.
    for (const char* window : {"", "window 2048 1536\n", "window 1920 1080\n", "window 800 480\n"}) {
        SCOPED_TRACE(window);
        EngineRun run(std::string(window) + "tap 150 150\nframes 1\ntap 300 600\nframes 1\ntap 199 101\nframes 1");
        EXPECT_EQ(run.code, 0) << run.failure;
        EXPECT_EQ(g_events, (std::vector<std::string>{"button", "touch 0 at 300,600", "button"}));
    }
}

TEST(HeadlessEngine, MultiTouchOffKeepsOnlyTheFirstFinger) {
    // The multi-touch switch is the game's host call; here the test plays the game's part.
    g_events.clear();
    std::unique_ptr<TestApp> app;
    platform::DirectorDriver driver([&app](int, int) {
        app = std::make_unique<TestApp>();
        app->run();
    });
    platform::HeadlessRunner runner(driver, {});
    std::vector<platform::Command> commands;
    std::string error;
    ASSERT_TRUE(platform::parseScript("frames 1\ndown 0 300 300\ndown 1 400 400\nframes 1\nup 0 300 300\nup 1 400 400\n"
                                      "frames 1\ndown 2 500 500\nframes 1",
                                      commands, error));
    // Called before the run starts, so the switch has to hold through the start of the
    // application.
    engine::HostBridge::shared().call("org/tavrolux/game/GameSurfaceView", "multitouchoff", "()V");
    EXPECT_EQ(runner.run(commands, error), 0) << error;
    // Finger 1 lands while finger 0 is still held and is dropped. Finger 2 lands after both have
    // lifted and is accepted, so the limit is one finger at a time and not one particular id.
    EXPECT_EQ(g_events, (std::vector<std::string>{"touch 0 at 300,300", "touch 2 at 500,500"}));
    // The director is shared by the whole process, so the switch is put back for the tests that
    // follow.
    Director::shared().setMultipleTouchEnabled(true);
}

TEST(HeadlessEngine, BackKeyFadesToTheNextScreenAndScenesAreTraced) {
    // The fade lasts one second, but Layer is already expected two frames after the back key:
    // during a transition the incoming scene is the one that counts.
    EngineRun run("frames 1\nexpect-scene First_Screen\nback\nframes 2\nexpect-scene Layer\nwait 1\nexpect-scene Layer");
    EXPECT_EQ(run.code, 0) << run.failure;
    // Two entries for the whole run show that the trace notes changes of scene, not frames, and
    // that the fade adds no entry of its own.
    ASSERT_EQ(run.scenes.size(), 2u);
    EXPECT_EQ(run.scenes[0], "First_Screen@0");
    EXPECT_EQ(run.scenes[1].substr(0, 6), "Layer@");
}

TEST(HeadlessEngine, BackgroundStopsTimeUntilForeground) {
    EngineRun run("frames 1\nbackground\nframes 10\ntap 150 150\nframes 1\nforeground\nframes 1");
    EXPECT_EQ(run.code, 0) << run.failure;
    // The tap queued while the frame loop stood still is served once it runs again.
    EXPECT_EQ(g_events, (std::vector<std::string>{"background", "foreground", "button"}));
}
