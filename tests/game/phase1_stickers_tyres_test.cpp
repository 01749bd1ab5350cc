// Stickers, lights and tyres on the design board: taking, holding, dropping, the slot table,
// the settings bar, tyre looks, slides and sizes.
#include <algorithm>

#include "Classes/design/Phase_1.h"
#include "Classes/design/StickerTable.h"
#include "GameFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace {

// The digits right after the prefix give the number, so a frame suffix stays out of it:
// "Ph1_Panel_Sticker_2_1.png" is 2, not 21. A name without digits there, or an empty one, gives 0.
TEST(StickerTable, NumbersComeBackFromSpriteNames) {
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"Ph1_Panel_Sticker_7.png", 7},     {"Ph1_Panel_Sticker_24.png", 24},
        {"Ph1_Panel_Sticker_2_1.png", 2},   {"Ph1_Panel_Sticker_33_1.png", 33},
        {"Ph1_Panel_Sticker_.png", 0},      {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(StickerNumberFromName(c.name), c.number) << c.name;
    EXPECT_EQ(StickerPicture(5), "Ph1_Panel_Sticker_5.png");
    // Number 26 gets the "_1" of a first frame while 5 has a plain name. Frames and sounds are
    // separate matters: 19 has a sound but no frames, and 17 answers with an empty sound name.
    EXPECT_EQ(StickerPicture(26), "Ph1_Panel_Sticker_26_1.png");
    EXPECT_EQ(StickerFrames(33).size(), 4u);
    EXPECT_EQ(StickerFrames(19).size(), 0u);
    EXPECT_EQ(StickerSound(19), "Sticker_Sound_19.mp3");
    EXPECT_EQ(StickerSound(17), "");
}

// Drives the board through touches and reads its public state. Call open() first, since it sets
// `design`, then tool() to bring up a panel before touching what is on it.
class BoardThings : public GameFixture {
protected:
    void open() {
        engine::Scene* scene = Phase_1::scene();
        // The cast is unchecked: it relies on the design layer being the scene's first child.
        design = static_cast<Phase_1*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        wait(1.2);
    }
    // `b` counts from 1 to 5, while panels are indexed from 0: tool(4) presses x 651 and its
    // stickers are in panel 3.
    void tool(int b) {
        const float x[] = {270, 397, 524, 651, 778};
        down(x[b - 1], 745);
        up(x[b - 1], 745);
        wait(1.2);  // a first show keeps touches off for 1.1 s
    }
    // Gives the item's place on screen at this moment, so ask again after the panel has scrolled.
    engine::Vec2 itemCentre(int panel, int i) { return design->Panel_Items[panel][i]->convertToWorldSpace({0, 0}); }

    // Takes sticker panel item `i` and drops it so that it hangs at `at`.
    void placeSticker(int i, engine::Vec2 at) {
        // A carried sticker hangs 70 above the finger, so the finger aims 70 below `at`. The move
        // is sent twice because the first one puts the sticker at the finger itself and only the
        // next lifts it: for {300, 300} it stands at y 230, then at 300.
        engine::Vec2 item = itemCentre(3, i);
        down(item.x, item.y);
        move(at.x, at.y - 70);
        move(at.x, at.y - 70);
        up(at.x, at.y - 70);
        wait(0.4);
    }
    engine::Node* sticker(int tag) { return design->getChildByTag(tag); }
    // A 0 marks a free slot among the 30; gaps between used slots don't disturb the count.
    int slotsUsed() { return static_cast<int>(30 - std::count(design->Sticker_Slots.begin(), design->Sticker_Slots.end(), 0)); }

    Phase_1* design = nullptr;
};

TEST_F(BoardThings, ANewStickerAppearsAtTheFingerHangsAboveItAndLandsInTheTable) {
    open();
    tool(4);
    engine::Vec2 item = itemCentre(3, 0);
    down(item.x, item.y);
    EXPECT_TRUE(design->Pick_Active);
    EXPECT_EQ(design->Pick_Phase, 1);
    move(600, 400);
    ASSERT_NE(sticker(1000), nullptr);
    EXPECT_EQ(sticker(1000)->getPosition(), (engine::Vec2{600, 400}));
    move(610, 400);
    EXPECT_EQ(sticker(1000)->getPosition(), (engine::Vec2{610, 470}));
    up(610, 400);
    wait(0.4);
    // The table holds node tags, not picture numbers. Tags start at 1000 and the next one is ready
    // as soon as this one is used.
    EXPECT_EQ(design->Sticker_Slots[0], 1000);
    EXPECT_EQ(design->Current_Sticker_Tag, 1000);
    EXPECT_EQ(design->Next_Sticker_Tag, 1001);
    EXPECT_TRUE(played("put button.mp3"));
    EXPECT_FLOAT_EQ(design->Sticker_Setting_Bar->getScaleX(), 1);
    EXPECT_LE(rect_car_orgnl[0], 610);
}

TEST_F(BoardThings, ADropNearTheEdgeIsPulledInsideTheCar) {
    open();
    tool(4);
    placeSticker(0, {100, 400});
    engine::Node* s = sticker(1000);
    ASSERT_NE(s, nullptr);
    // Centred at 100 the sticker would reach past the left limit, so x moves until its left edge
    // stands at 146. Only x changes. Half the content width is the right measure only while the
    // sticker is unscaled.
    float halfW = s->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(s->getPositionX() - halfW, 146);
    EXPECT_FLOAT_EQ(s->getPositionY(), 400);
}

TEST_F(BoardThings, ThirtyStickersFillTheTableAndThePanelTakesNoMore) {
    open();
    tool(4);
    // These tags have no nodes behind them, so the refusal has to come from the table, not from
    // counting stickers on the board.
    for (int i = 0; i < 30; ++i) design->Sticker_Slots[static_cast<size_t>(i)] = 2000 + i;
    sound_->clear();
    engine::Vec2 item = itemCentre(3, 0);
    down(item.x, item.y);
    EXPECT_FALSE(design->Pick_Active);
    move(600, 400);
    up(600, 400);
    EXPECT_EQ(sticker(1000), nullptr);
    EXPECT_FALSE(played("right pannel tap button.mp3"));
}

TEST_F(BoardThings, PickingUpClosesTheGapAndDeletingLeavesIt) {
    open();
    tool(4);
    // Tags follow the order of dropping: 1000, 1001 and 1002 in slots 0 to 2.
    placeSticker(0, {300, 300});
    placeSticker(2, {450, 300});
    placeSticker(3, {600, 300});
    ASSERT_EQ(slotsUsed(), 3);

    // Pick up the first: the others move up, it goes to the end when dropped.
    down(300, 300);
    EXPECT_EQ(design->Touch_State, 2);
    EXPECT_EQ((std::array<int, 3>{design->Sticker_Slots[0], design->Sticker_Slots[1], design->Sticker_Slots[2]}),
              (std::array<int, 3>{1001, 1002, 0}));
    move(320, 250);
    up(320, 250);
    wait(0.4);
    // The table went from {1000, 1001, 1002} to {1001, 1002, 0} on the pick-up, and the drop
    // filled the free end: {1001, 1002, 1000}.
    EXPECT_EQ(design->Sticker_Slots[2], 1000);
    EXPECT_FALSE(played("Delete_tap.mp3"));

    // Delete the middle one through the current sticker: the gap stays, the one before it
    // becomes current.
    design->Current_Sticker_Tag = 1002;
    // A node's position is in its parent's space; it serves as a touch point here only while that
    // space matches the screen.
    engine::Vec2 del = design->Sticker_Setting_Buttons[4]->getPosition();
    down(del.x, del.y);
    up(del.x, del.y);
    EXPECT_EQ(sticker(1002), nullptr);
    // Now {1001, 0, 1000}: unlike a pick-up, a deletion moves nothing up.
    EXPECT_EQ(design->Sticker_Slots[1], 0);
    EXPECT_EQ(design->Current_Sticker_Tag, 1001);
    EXPECT_TRUE(played("Delete_tap.mp3"));
    EXPECT_FLOAT_EQ(design->Sticker_Setting_Bar->getScaleX(), 1);
}

TEST_F(BoardThings, DeletingTheOnlyStickerHidesTheBar) {
    open();
    tool(4);
    placeSticker(0, {400, 400});
    engine::Vec2 del = design->Sticker_Setting_Buttons[4]->getPosition();
    down(del.x, del.y);
    up(del.x, del.y);
    EXPECT_EQ(slotsUsed(), 0);
    // With no sticker left to fall back on, the current tag returns to 0.
    EXPECT_EQ(design->Current_Sticker_Tag, 0);
    EXPECT_FLOAT_EQ(design->Sticker_Setting_Bar->getScaleX(), 0);
}

TEST_F(BoardThings, SettingsButtonsTurnAndScaleWhileHeld) {
    open();
    tool(4);
    placeSticker(0, {400, 400});
    engine::Node* s = sticker(1000);
    engine::Vec2 turn = design->Sticker_Setting_Buttons[0]->getPosition();
    down(turn.x, turn.y);
    frames(9);
    up(turn.x, turn.y);
    float turned = s->getRotation();
    // The tolerance admits one step either way: 45, 50 or 55 degrees.
    EXPECT_NEAR(turned, 50, 5.01f);  // 5 degrees a frame
    frames(5);
    EXPECT_FLOAT_EQ(s->getRotation(), turned);

    engine::Vec2 grow = design->Sticker_Setting_Buttons[2]->getPosition();
    down(grow.x, grow.y);
    wait(2.0);
    up(grow.x, grow.y);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1.5f);
}

TEST_F(BoardThings, ALightIsANumberAbove24AndPutsWithItsOwnSound) {
    open();
    tool(5);
    // Scroll before asking for the item's centre, or the touch lands where the light used to be.
    // Lights start at 25, so item 6 is light 31.
    design->Panels[4]->setContentOffset({0, -200});  // scrolled up to bring light 31 into view
    engine::Vec2 item = itemCentre(4, 6);  // light 31, the siren
    down(item.x, item.y);
    move(500, 400);
    ASSERT_NE(sticker(1000), nullptr);
    EXPECT_EQ(static_cast<engine::Sprite*>(sticker(1000))->getSpriteName(), "Ph1_Panel_Sticker_31_1.png");
    EXPECT_TRUE(played("Car_ambulance siren tap.mp3"));
    up(500, 400);
    EXPECT_TRUE(played("lights put tap.mp3"));
    // No looping sound may outlast the drop.
    EXPECT_TRUE(sound_->runningLoops().empty());
}

TEST_F(BoardThings, TyreSlidesStayInRangeAndTheSizeFreezesOnRelease) {
    open();
    tool(3);
    ASSERT_EQ(design->Current_Tool, 3);
    down(295, 179);

    ASSERT_EQ(design->Touch_State, 21);
    move(260, 179);
    move(200, 179);  // out of range: the tyre stays where the finger last was inside
    up(200, 179);
    EXPECT_FLOAT_EQ(design->Left_Tyre->getPositionX(), 260);
    // The slide is kept as a distance from the tyre's starting x: 295 - 260 = 35 to the left here,
    // and 794 - 730 = 64 to the right for the other tyre.
    EXPECT_FLOAT_EQ(Tyre_position[0], 35);

    down(730, 179);
    move(800, 179);
    move(794, 179);
    up(794, 179);
    EXPECT_FLOAT_EQ(Tyre_position[1], 64);

    // A quick tap changes nothing; holding 1.5 s reaches the top of the first pulse.
    down(260, 179);
    wait(0.3);
    up(260, 179);
    wait(1.0);
    EXPECT_FLOAT_EQ(design->Left_Tyre->getScaleX(), 1);
    down(260, 179);
    wait(1.5);
    up(260, 179);
    EXPECT_NEAR(design->Left_Tyre->getScaleX(), 1.2f, 0.02f);
    // Height is compared with the width actually reached, not with 1.2, so the looser tolerance
    // above doesn't carry over.
    EXPECT_NEAR(design->Left_Tyre->getScaleY(), design->Left_Tyre->getScaleX() * Btn_Scale_Y, 0.001f);
    float frozen = design->Left_Tyre->getScaleX();
    wait(1.0);
    EXPECT_FLOAT_EQ(design->Left_Tyre->getScaleX(), frozen);
}

TEST_F(BoardThings, ATyreLookGoesToTheTyreItIsDroppedOnAndNotOverThePanel) {
    open();
    tool(3);
    engine::Vec2 item = itemCentre(2, 2);  // look 3
    down(item.x, item.y);
    // 110 + 70 puts the look at y 180, next to the 179 where the tyres are held.
    move(295, 110);  // hangs 70 above: over the left tyre
    up(295, 110);
    EXPECT_EQ(design->Left_Tyre->getSpriteName(), "Ph1_Tyre_Move_3.png");
    EXPECT_EQ(design->Right_Tyre->getSpriteName(), "Ph1_Tyre_Move_1.png");
    EXPECT_TRUE(played("tyre put tap.mp3"));

    item = itemCentre(2, 4);
    down(item.x, item.y);
    move(950, 300);
    up(950, 300);
    // The drag sprite is parked far off screen instead of being removed, and the tyre keeps its
    // look.
    EXPECT_EQ(design->Tyre_Drag_Sprite->getPosition(), (engine::Vec2{10000, 10000}));
    EXPECT_EQ(design->Right_Tyre->getSpriteName(), "Ph1_Tyre_Move_1.png");
}

}  // namespace
