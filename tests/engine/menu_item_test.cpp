// The standard menu as a child uses it: where it sits, when an item fires, which picture
// shows, and who else hears the touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Drives menus as a finger does, by sending touches to the Director and running a frame after
// each, so that the callbacks, the picture shown and the touches that got past the menu can be
// checked at once. Items note their tag in a shared list when they fire, and a layer behind the
// menus counts what they let through. Item pictures are 100 x 40 and a new menu sits at (512,
// 384), so a touch there meets the middle of a lone item. The Director is shared, so the fixture
// ends it before and after each test.
constexpr double kFrame = 1.0 / 60.0;

// A layer behind the menu that notes the touches it receives.
struct Board : Layer {
    int touches = 0;
    // Counts fingers going down and nothing else, so a whole tap that gets past the menu adds one.
    void onTouchesBegan(const TouchSet& set) override { touches += static_cast<int>(set.size()); }
};

class MenuItems : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().end();
        scene = Scene::create();
        board = createNode<Board>();
        board->setTouchEnabled(true);
        // Added before the tests add their menus, so it lies behind them and is asked after them.
        scene->addChild(board);
        picture = RefPtr<Texture>(Texture::createEmpty(100, 40));
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().end(); }

    // The three pictures share a texture but are separate sprites, so shownImage() can tell by
    // pointer which one is visible. The callback holds the fixture and adds to its fired list.
    MenuItemSprite* item(int tag) {
        auto* it = MenuItemSprite::create(Sprite::createWithTexture(picture.get()),
                                          Sprite::createWithTexture(picture.get()),
                                          Sprite::createWithTexture(picture.get()),
                                          [this](MenuItem* sender) { fired.push_back(sender->getTag()); });
        it->setTag(tag);
        return it;
    }

    // Touch events in logical points (origin lower left), through the director.
    void down(float x, float y, int id = 0) { Director::shared().handleTouchesBegin({{id, x, 768 - y}}); frame(); }
    // The director takes y from the top, so it is turned over here: a logical y of 408 is sent as
    // 768 - 408 = 360.
    void move(float x, float y, int id = 0) { Director::shared().handleTouchesMove({{id, x, 768 - y}}); frame(); }
    void up(float x, float y, int id = 0) { Director::shared().handleTouchesEnd({{id, x, 768 - y}}); frame(); }
    void frame() { Director::shared().mainLoop(kFrame); }

    // Gives the first visible picture in the order normal, selected, disabled. It reads all three
    // without a null check, so it is meant for items built by item().
    Node* shownImage(MenuItemSprite* it) {
        for (Node* image : {it->getNormalImage(), it->getSelectedImage(), it->getDisabledImage()}) {
            if (image->isVisible()) return image;
        }
        return nullptr;
    }

    Scene* scene = nullptr;
    Board* board = nullptr;
    RefPtr<Texture> picture;
    std::vector<int> fired;
};

TEST_F(MenuItems, NewMenuSitsAtTheScreenCentreWithItemsAtItsOrigin) {
    MenuItemSprite* a = item(1);
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    EXPECT_EQ(menu->getPosition(), Vec2(512, 384));
    Rect world = transformRect(a->nodeToWorldTransform(), Rect(0, 0, 100, 40));
    // The item is centred on the menu's origin: 512 - 50 = 462 and 384 - 20 = 364.
    EXPECT_EQ(world, Rect(462, 364, 100, 40));
}

TEST_F(MenuItems, FiresWhenTheFingerLiftsInsideTheItemItWentDownOn) {
    MenuItemSprite* a = item(7);
    Menu* menu = Menu::create(a);
    scene->addChild(menu);

    down(512, 384);
    // Going down only arms the item; the callback waits for the lift.
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(shownImage(a), a->getSelectedImage());
    // The item reaches from x 462 to 562, so 700 is well outside. The touch is still tracked,
    // which is why coming back selects the item again.
    move(700, 384);  // off the item: normal look
    EXPECT_EQ(shownImage(a), a->getNormalImage());
    move(520, 390);  // back on it
    EXPECT_EQ(shownImage(a), a->getSelectedImage());
    up(520, 390);
    EXPECT_EQ(fired, std::vector<int>{7});
    EXPECT_EQ(shownImage(a), a->getNormalImage());

    // Lifting off the item fires nothing.
    down(512, 384);
    up(700, 384);
    EXPECT_EQ(fired, std::vector<int>{7});
    // A lift that fires nothing must still end the tracking, or the menu would refuse the next
    // press.
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuItems, ACancelledTouchFiresNothing) {
    MenuItemSprite* a = item(1);
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    down(512, 384);
    // Sent without the helpers, so y is already in the director's terms; at mid-height 768 - 384
    // is 384 either way.
    Director::shared().handleTouchesCancel({{0, 512, 384}});
    frame();
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(shownImage(a), a->getNormalImage());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuItems, LiftingOnAnotherItemFiresNeither) {
    MenuItemSprite* a = item(1);
    MenuItemSprite* b = item(2);
    Menu* menu = Menu::create(a, b);
    // Two widths of 100 and a gap of 20 make 220, so the centres lie 60 to each side of the menu.
    menu->alignItemsHorizontallyWithPadding(20);
    scene->addChild(menu);
    down(512 - 60, 384);
    move(512 + 60, 384);
    // Sliding onto a neighbour does not select it: the press belongs to the item it began on.
    EXPECT_EQ(shownImage(b), b->getNormalImage());
    up(512 + 60, 384);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuItems, HorizontalAlignmentCentresScaledItemsWithPadding) {
    MenuItemSprite* a = item(1);
    MenuItemSprite* b = item(2);
    MenuItemSprite* c = item(3);
    b->setScale(0.5f);
    Menu* menu = Menu::create(a, b, c);
    // Widths 100, 50, 100 and two gaps of 10: 270 in all, from -135 to 135.
    menu->alignItemsHorizontallyWithPadding(10);
    // The first item covers -135 to -35, with its centre at -85. The scaled one covers -25 to 25
    // and the last one 35 to 135.
    EXPECT_EQ(a->getPosition(), Vec2(-85, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(85, 0));
}

TEST_F(MenuItems, DisabledOrHiddenTakesNoTouchAndTheBoardGetsIt) {
    MenuItemSprite* a = item(1);
    Menu* menu = Menu::create(a);
    // A parent between scene and menu, so that the last case can hide an ancestor while the menu
    // itself stays visible and enabled.
    Node* holder = Node::create();
    holder->addChild(menu);
    scene->addChild(holder);

    struct Case {
        const char* name;
        bool itemEnabled, menuEnabled, holderVisible;
        bool fires;
    };
    const Case cases[] = {
        {"all on", true, true, true, true},
        {"item disabled", false, true, true, false},
        {"menu disabled", true, false, true, false},
        {"ancestor hidden", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The nodes are reused from case to case, so every case sets all three switches and clears
        // both counts.
        a->setEnabled(c.itemEnabled);
        menu->setEnabled(c.menuEnabled);
        holder->setVisible(c.holderVisible);
        fired.clear();
        board->touches = 0;
        down(512, 384);
        up(512, 384);
        EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
        // The menu swallows what it takes; a refused touch goes on to the board.
        EXPECT_EQ(board->touches, c.fires ? 0 : 1);
    }
    a->setEnabled(false);
    EXPECT_EQ(shownImage(a), a->getDisabledImage());
}

TEST_F(MenuItems, ATouchBesideTheItemsGoesToTheBoard) {
    scene->addChild(Menu::create(item(1)));
    down(100, 100);
    up(100, 100);
    EXPECT_EQ(board->touches, 1);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuItems, SecondFingerIsRefusedWhileOneIsTracked) {
    MenuItemSprite* a = item(1);
    scene->addChild(Menu::create(a));
    down(512, 384, 0);
    down(515, 384, 1);
    // The refused finger's lift must neither fire the item nor end the first finger's press, which
    // still fires below.
    up(515, 384, 1);
    EXPECT_TRUE(fired.empty());
    up(512, 384, 0);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(MenuItems, ALostLiftDoesNotLeaveTheMenuStuck) {
    MenuItemSprite* a = item(1);
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    down(512, 384);
    // The same finger goes down again without a lift in between: the old press is cancelled.
    down(512, 384);
    // Tracking again, now for the new press; the single lift that follows fires once, not twice.
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    up(512, 384);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(MenuItems, ChangingThePriorityMidTouchKeepsThePress) {
    MenuItemSprite* a = item(1);
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    down(512, 384);
    // Both settings change how the menu receives touches while a finger is down; the lift must
    // still reach it and fire the item.
    menu->setTouchPriority(0);
    menu->setSwallowsTouches(false);
    up(512, 384);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(MenuItems, HitTestUsesTheItemsScale) {
    MenuItemSprite* a = item(1);
    a->setScale(1, 1.25f);  // 100 x 50 on screen
    scene->addChild(Menu::create(a));
    // Half of the scaled height is 25, so 24 above the centre hits and 27 misses. Unscaled, the
    // half height is 20 and both would miss.
    down(512, 384 + 24);
    up(512, 384 + 24);
    EXPECT_EQ(fired.size(), 1u);
    down(512, 384 + 27);
    up(512, 384 + 27);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuItems, CallbackMayRemoveItsOwnMenu) {
    auto* it = MenuItemSprite::create(Sprite::createWithTexture(picture.get()), nullptr,
                                      [](MenuItem* sender) { sender->getParent()->removeFromParent(); });
    scene->addChild(Menu::create(it));
    // Counts the board and the menu. The callback removes the menu while it is still handling the
    // lift, so the menu must last until that handling is over.
    size_t before = scene->getChildrenCount();
    down(512, 384);
    up(512, 384);
    EXPECT_EQ(scene->getChildrenCount(), before - 1);
}

TEST_F(MenuItems, ReplacingThePictureKeepsTheLookRules) {
    MenuItemSprite* a = item(1);
    scene->addChild(Menu::create(a));
    Sprite* wide = Sprite::createWithTexture(Texture::createEmpty(200, 40));
    a->setNormalImage(wide);
    // The item takes its size from the normal picture, so the area it answers to grows with the
    // new one.
    EXPECT_EQ(a->getContentSize(), Size(200, 40));
    EXPECT_EQ(shownImage(a), wide);
    // The new picture has to become a child of the item, or it would not be drawn with it.
    EXPECT_EQ(wide->getParent(), a);
}

}  // namespace
