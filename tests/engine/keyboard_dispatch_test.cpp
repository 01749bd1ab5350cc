// Who hears a key: keyboard layers of the screen shown, topmost first, until one takes the
// press; its release goes back to that layer whatever happened on the screen meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A layer that takes the keys it is told to and notes what it hears.
struct KeyLayer : Layer {
    std::string name;
    Log* log = nullptr;
    std::vector<Key> takes;
    bool keyPressed(Key key) override {
        log->push_back(name + " press " + keyName(key));
        return std::find(takes.begin(), takes.end(), key) != takes.end();
    }
    void keyReleased(Key key) override { log->push_back(name + " release " + keyName(key)); }
    void keyboardFocusLost() override { log->push_back(name + " focus lost"); }
};

class KeyboardDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().end();
        scene = Scene::create();
        level = add(scene, "level", {Key::Right, Key::Space}, 0);
        popup = add(scene, "popup", {Key::Enter}, 10);
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().end(); }

    KeyLayer* add(Node* parent, const std::string& name, std::vector<Key> takes, int z) {
        auto* layer = createNode<KeyLayer>();
        layer->name = name;
        layer->log = &log;
        layer->takes = std::move(takes);
        layer->setKeyboardEnabled(true);
        parent->addChild(layer, z);
        return layer;
    }
    void press(Key key) { Director::shared().handleKeyDown(key); frame(); }
    void release(Key key) { Director::shared().handleKeyUp(key); frame(); }
    void frame() { Director::shared().mainLoop(1.0 / 60.0); }

    Log log;
    Scene* scene = nullptr;
    KeyLayer* level = nullptr;
    KeyLayer* popup = nullptr;
};

}  // namespace

TEST_F(KeyboardDispatch, TheTopmostLayerIsAskedFirstAndAPressTakenGoesNoFurther) {
    press(Key::Enter);
    press(Key::Right);
    press(Key::H);  // nobody takes it: every layer is asked once
    EXPECT_EQ(log, (Log{"popup press Enter", "popup press Right", "level press Right", "popup press H", "level press H"}));
}

TEST_F(KeyboardDispatch, ALayerDrawnAboveByDepthOrNestingIsAskedFirst) {
    // A child layer draws above its parent; a negative depth draws below it.
    KeyLayer* inner = add(level, "inner", {Key::Right}, 1);
    KeyLayer* under = add(popup, "under", {}, -1);
    press(Key::Right);
    EXPECT_EQ(log, (Log{"popup press Right", "under press Right", "inner press Right"}));
    (void)inner;
}

TEST_F(KeyboardDispatch, TheReleaseGoesToTheTakerEvenWhenTheScreenChangedOnTop) {
    press(Key::Right);
    // A popup that now takes everything, and the taker hidden: the release still finds it, so
    // a held drive key always lets go.
    popup->takes = {Key::Right};
    level->setVisible(false);
    release(Key::Right);
    EXPECT_EQ(log, (Log{"popup press Right", "level press Right", "level release Right"}));
}

TEST_F(KeyboardDispatch, HiddenOrSwitchedOffLayersAreNotAsked) {
    popup->setVisible(false);
    level->setKeyboardEnabled(false);
    press(Key::Right);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Director::shared().isKeyHeld(Key::Right));  // held by nobody until released
    release(Key::Right);
    EXPECT_FALSE(Director::shared().isKeyHeld(Key::Right));
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyboardDispatch, APressAgainBeforeTheReleaseIsIgnored) {
    press(Key::Space);
    press(Key::Space);
    release(Key::Space);
    release(Key::Space);
    EXPECT_EQ(log, (Log{"popup press Space", "level press Space", "level release Space"}));
}

TEST_F(KeyboardDispatch, ALayerThatLeavesWhileHoldingAKeyNeverHearsItsRelease) {
    press(Key::Right);
    level->removeFromParent();
    release(Key::Right);
    EXPECT_EQ(log, (Log{"popup press Right", "level press Right"}));
}

TEST_F(KeyboardDispatch, DuringAFadeNobodyTakesAPress) {
    Scene* next = Scene::create();
    KeyLayer* after = add(next, "next", {Key::Right}, 0);
    Director::shared().replaceScene(TransitionFade::create(1.0f, next));
    frame();
    press(Key::Right);
    for (int i = 0; i < 70; ++i) frame();
    release(Key::Right);
    EXPECT_TRUE(log.empty());
    press(Key::Right);
    EXPECT_EQ(log, (Log{"next press Right"}));
    (void)after;
}

TEST_F(KeyboardDispatch, FocusLostReachesEveryKeyboardLayerShown) {
    Director::shared().handleFocusLost();
    frame();
    EXPECT_EQ(log, (Log{"popup focus lost", "level focus lost"}));
}
