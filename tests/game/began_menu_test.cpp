// The touch-down menu fires only inside the right-edge strip, at touch-down, and leaves the
// touch to the other handlers too.
#include "Classes/widgets/BeganMenu.h"
#include "GameFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// A screen with one touch-down item centred at `at` and a set-based layer that counts what it
// sees of the same touches.
class BoardLayer : public engine::Layer {
public:
    static BoardLayer* create() { return engine::createNode<BoardLayer>(); }
    void onTouchesBegan(const engine::TouchSet&) override { ++began; }
    void onTouchesEnded(const engine::TouchSet&) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// The menu hangs under `holder`, which hangs under the board, so a test can hide an ancestor of
// the menu without touching the menu or its item.
class BeganMenuTest : public GameFixture {
protected:
    void build(engine::Vec2 at) {
        engine::Scene* scene = engine::Scene::create();
        board = BoardLayer::create();
        board->setTouchEnabled(true);
        scene->addChild(board);
        holder = engine::Node::create();
        board->addChild(holder);
        // Both looks use the same picture, so the tests ask isSelected() for the highlight and not
        // the sprite.
        item = engine::MenuItemImage::create("Ph1_Pencile_Top.png", "Ph1_Pencile_Top.png",
                                             [this](engine::MenuItem*) { ++fired; });
        menu = BeganMenu::btnAdd(holder, at.x, at.y, {item});
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    BoardLayer* board = nullptr;
    engine::Node* holder = nullptr;
    engine::MenuItemImage* item = nullptr;
    BeganMenu* menu = nullptr;
    int fired = 0;
};

// A plain TEST, since the check needs only a point and no running scene. The cases pin the strip
// to x above 923 and below 1024, y above 95 and below 676, three of the edges to within half a
// point.
TEST(FiringStrip, BoundsAreExcluded) {
    struct Case {
        engine::Vec2 p;
        bool fires;
    };
    const Case cases[] = {
        {{1000, 400}, true}, {{923.5f, 400}, true}, {{923, 400}, false}, {{900, 400}, false},
        {{1000, 95}, false}, {{1000, 95.5f}, true}, {{1000, 676}, false}, {{1000, 675.5f}, true},
        {{1024, 400}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(BeganMenu::IsInFiringStrip(c.p), c.fires) << c.p.x << ", " << c.p.y;
}

TEST_F(BeganMenuTest, FiresAtTouchDownInsideTheStripAndNotAgainAtLift) {
    build({1000, 400});
    down(1000, 400);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(item->isSelected());
    up(1000, 400);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
    // The board saw the same touch: the menu claims without swallowing.
    EXPECT_EQ(board->began, 1);
    EXPECT_EQ(board->ended, 1);
}

TEST_F(BeganMenuTest, OutsideTheStripHighlightsButNeverFires) {
    // 880 lies left of the strip's edge at 923, yet the touch is at the item's centre, so
    // highlight and firing come apart.
    build({880, 400});
    down(880, 400);
    EXPECT_TRUE(item->isSelected());
    up(880, 400);
    EXPECT_EQ(fired, 0);
}

TEST_F(BeganMenuTest, MovingOffAndBackChangesTheHighlight) {
    build({1000, 400});
    down(1000, 400);
    // 400 points left of the item's centre, with the finger still down.
    move(600, 400);
    EXPECT_FALSE(item->isSelected());
    move(1000, 400);
    EXPECT_TRUE(item->isSelected());
    up(1000, 400);
    // Still one: coming back onto the item, even inside the strip, does not count as a new
    // touch-down.
    EXPECT_EQ(fired, 1);
}

TEST_F(BeganMenuTest, HiddenAncestorOrSecondTouchIsRefused) {
    build({1000, 400});
    // The item itself stays visible, so the menu has to look at its ancestors to refuse this
    // touch.
    holder->setVisible(false);
    down(1000, 400);
    EXPECT_EQ(fired, 0);
    up(1000, 400);

    holder->setVisible(true);
    // Needed so that the second finger gets as far as the menu and is refused there.
    engine::Director::shared().setMultipleTouchEnabled(true);
    down(1000, 400, 0);
    down(1000, 410, 1);
    // The hidden round added nothing, so the one firing is the first finger's. The second landed
    // 10 points higher on the same item.
    EXPECT_EQ(fired, 1);
}

}  // namespace
