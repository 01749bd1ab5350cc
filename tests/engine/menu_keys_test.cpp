// A popup's menu under the keyboard: the ring shows which button Enter takes, the arrows move
// it, Enter and Space press and fire the button, and a popup that is closed takes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The screen under the popup: it takes every key, so a key the popup lets through shows.
struct Screen : Layer {
    std::vector<Key> heard;
    bool keyPressed(Key key) override {
        heard.push_back(key);
        return true;
    }
};

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().end();
        Scene* scene = Scene::create();
        screen = createNode<Screen>();
        screen->setKeyboardEnabled(true);
        scene->addChild(screen);
        picture = RefPtr<Texture>(Texture::createEmpty(100, 60));
        // Three buttons in a row, as the pause popup has them; tags 1, 2, 3 from the left.
        menu = Menu::create(item(1), item(2), item(3));
        menu->alignItemsHorizontallyWithPadding(40);
        menu->setPosition(512, 384);
        menu->setKeyboardNavigation(true);
        scene->addChild(menu, 10);
        Director::shared().runWithScene(scene);
        settle();
    }
    void TearDown() override { Director::shared().end(); }

    MenuItemSprite* item(int tag) {
        auto* it = MenuItemSprite::create(Sprite::createWithTexture(picture.get()), Sprite::createWithTexture(picture.get()),
                                          [this](MenuItem* sender) { fired.push_back(sender->getTag()); });
        it->setTag(tag);
        return it;
    }
    MenuItem* byTag(int tag) { return static_cast<MenuItem*>(menu->getChildByTag(tag)); }
    int highlighted() {
        MenuItem* it = menu->getHighlightedItem();
        return it ? it->getTag() : 0;
    }
    void press(Key key) { Director::shared().handleKeyDown(key); frame(); }
    void release(Key key) { Director::shared().handleKeyUp(key); frame(); }
    void tap(Key key) { press(key); release(key); }
    void frame() { Director::shared().mainLoop(1.0 / 60.0); }
    // Long enough on the screen for keys to count.
    void settle() {
        for (int i = 0; i < 31; ++i) frame();
    }
    // The pixel of the frame at a logical point, as 0xRRGGBB.
    unsigned pixel(float x, float y) {
        cairo_surface_t* s = Director::shared().getFrameSurface();
        cairo_surface_flush(s);
        auto* row = cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s) * (767 - static_cast<int>(y));
        return reinterpret_cast<uint32_t*>(row)[static_cast<int>(x)] & 0xffffff;
    }

    Screen* screen = nullptr;
    Menu* menu = nullptr;
    RefPtr<Texture> picture;
    std::vector<int> fired;
};

}  // namespace

TEST_F(MenuKeys, ArrowsMoveTheRingAndStopAtTheEnds) {
    struct Step {
        Key key;
        int then;
    };
    const Step steps[] = {{Key::Right, 2}, {Key::Right, 3}, {Key::Right, 3}, {Key::Left, 2},
                          {Key::Up, 2},    {Key::Left, 1},  {Key::Left, 1}};
    EXPECT_EQ(highlighted(), 1);  // the leftmost button to begin with
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(highlighted(), s.then) << keyName(s.key);
    }
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(screen->heard.empty());  // the popup kept every key from the screen below
}

TEST_F(MenuKeys, EnterOrSpaceShowsTheButtonPressedAndFiresItOnRelease) {
    for (Key take : {Key::Enter, Key::Space}) {
        SCOPED_TRACE(keyName(take));
        fired.clear();
        menu->setHighlightedItem(byTag(2));
        press(take);
        EXPECT_TRUE(byTag(2)->isSelected());
        EXPECT_TRUE(fired.empty());
        press(Key::Right);  // ignored while a button is held down
        release(take);
        EXPECT_FALSE(byTag(2)->isSelected());
        EXPECT_EQ(fired, (std::vector<int>{2}));
    }
}

TEST_F(MenuKeys, DisabledAndHiddenButtonsAreSkipped) {
    byTag(2)->setEnabled(false);
    tap(Key::Right);
    EXPECT_EQ(highlighted(), 3);
    byTag(3)->setVisible(false);
    EXPECT_EQ(highlighted(), 1);  // the ring leaves a button that went away
}

TEST_F(MenuKeys, AClosedPopupLetsKeysThroughAndAChoiceMadeWhileClosingFiresNothing) {
    struct Case {
        const char* name;
        void (*close)(Menu*);
        bool swallows;  // still shown: nothing reaches the screen below
    };
    const Case cases[] = {
        {"parked off the screen", [](Menu* m) { m->setPosition(10000, 10000); }, false},
        {"hidden", [](Menu* m) { m->setVisible(false); }, false},
        {"switched off", [](Menu* m) { m->setEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        screen->heard.clear();
        menu->setPosition(512, 384);
        menu->setVisible(true);
        menu->setEnabled(true);
        settle();
        press(Key::Enter);
        c.close(menu);
        release(Key::Enter);
        EXPECT_TRUE(fired.empty());
        tap(Key::Enter);
        EXPECT_TRUE(fired.empty());
        EXPECT_EQ(screen->heard.size(), c.swallows ? 0u : 1u);
    }
}

TEST_F(MenuKeys, APopupThatJustCameUpTakesNoChoiceForHalfASecond) {
    // Parked, then brought over the screen: a key hammered meanwhile chooses nothing and does
    // not fall through to the screen below either.
    menu->setPosition(10000, 10000);
    frame();
    menu->setPosition(512, 384);
    frame();
    for (int i = 0; i < 7; ++i) {  // 28 frames: just under half a second
        tap(Key::Space);
        tap(Key::Right);
    }
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(highlighted(), 1);
    EXPECT_TRUE(screen->heard.empty());
    settle();
    tap(Key::Space);
    EXPECT_EQ(fired, (std::vector<int>{1}));
}

TEST_F(MenuKeys, TheRingIsDrawnRoundTheHighlightedButtonOnly) {
    // Items are 100 wide with 40 between: centres at 372, 512, 652; the ring lies 8 points
    // outside each box (box 60 high, from y 354 to 414), on its top edge.
    const float ringY = 414 + 8;
    frame();
    EXPECT_EQ(pixel(372, ringY), 0xffd628u);
    EXPECT_NE(pixel(512, ringY), 0xffd628u);
    tap(Key::Right);
    EXPECT_NE(pixel(372, ringY), 0xffd628u);
    EXPECT_EQ(pixel(512, ringY), 0xffd628u);
    menu->setKeyboardNavigation(false);
    frame();
    EXPECT_NE(pixel(512, ringY), 0xffd628u);
}

TEST_F(MenuKeys, AligningTheButtonsLeavesTheRingOut) {
    menu->alignItemsHorizontallyWithPadding(40);
    EXPECT_FLOAT_EQ(byTag(1)->getPositionX(), -140);
    EXPECT_FLOAT_EQ(byTag(3)->getPositionX(), 140);
}

TEST_F(MenuKeys, MenusJoinedToTheKeysShareOneRing) {
    // A popup whose buttons stand in menus of their own: the fourth one, right of the row.
    Menu* other = Menu::create(item(4));
    other->setPosition(800, 384);
    menu->getParent()->addChild(other, 10);
    menu->addToKeyboardNavigation(other);
    settle();
    menu->setHighlightedItem(byTag(3));
    tap(Key::Right);
    EXPECT_EQ(highlighted(), 4);
    tap(Key::Enter);
    EXPECT_EQ(fired, (std::vector<int>{4}));
    // A joined menu switched off drops out of the ring's way.
    other->setEnabled(false);
    EXPECT_EQ(highlighted(), 1);
    tap(Key::Right);
    tap(Key::Right);
    tap(Key::Right);
    EXPECT_EQ(highlighted(), 3);
}
