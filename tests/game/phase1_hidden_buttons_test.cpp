// The board's own buttons hide at scale 0, where their box shrinks to their centre point: a
// touch right on that point must not press a button the child cannot see.
#include "Classes/design/Phase_1.h"
#include "GameFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

class HiddenButtons : public GameFixture {
protected:
    void open() {
        engine::Scene* scene = Phase_1::scene();
        design = static_cast<Phase_1*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        wait(1.2);
    }
    void tool(int b) {
        const float x[] = {270, 397, 524, 651, 778};
        down(x[b - 1], 720);
        up(x[b - 1], 720);
        wait(1.2);  // a first show keeps touches off for 1.1 s
    }
    void tap(engine::Vec2 p) {
        down(p.x, p.y);
        up(p.x, p.y);
        wait(0.3);
    }

    Phase_1* design = nullptr;
};

TEST_F(HiddenButtons, ASettingsButtonWithNoStickerOnTheCarStaysHidden) {
    open();
    tool(4);
    ASSERT_FLOAT_EQ(design->Sticker_Setting_Buttons[0]->getScaleX(), 0);
    tap({55, 573});  // the turn button's centre
    EXPECT_FLOAT_EQ(design->Sticker_Setting_Buttons[0]->getScaleX(), 0);
    EXPECT_FLOAT_EQ(design->Sticker_Setting_Buttons[0]->getScaleY(), 0);
    EXPECT_EQ(design->Touch_State, 0);
    EXPECT_FALSE(played("put button.mp3"));
}

TEST_F(HiddenButtons, AHiddenBrushSizeTakesNoTouch) {
    open();
    tool(2);
    tool(2);  // the brush again: the size bar folds away and drawing stops
    ASSERT_FLOAT_EQ(design->Brush_Size_Buttons[0]->getScaleY(), 0);
    sound_->clear();
    tap({69, 288});  // on the row the folded widest button has shrunk to
    EXPECT_EQ(design->Brush_Size, 1);
    EXPECT_FLOAT_EQ(design->Brush_Stamp->getScaleX(), 0.6f);
    EXPECT_FALSE(played("other button.mp3"));

    tool(1);
    tool(2);  // shown again, the buttons answer
    tap({69, 288});
    EXPECT_EQ(design->Brush_Size, 0);
    EXPECT_FLOAT_EQ(design->Brush_Stamp->getScaleX(), 0.8f);
}

}  // namespace
