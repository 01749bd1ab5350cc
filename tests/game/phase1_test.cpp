// The design scene as a child uses it: paint, erase, pick colours and tools, and what the
// scene shows and says in return.
#include <algorithm>
#include <array>

#include "Classes/design/Phase_1.h"
#include "GameFixture.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace {

TEST(StrokeStamps, OneStampPerPointFromPreviousToCurrent) {
    struct Case {
        engine::Vec2 cur, prev;
        size_t stamps;
    };
    const Case cases[] = {
        {{10, 0}, {0, 0}, 11},      {{0, 0}, {0, 10.5f}, 11}, {{3, 4}, {0, 0}, 6},
        {{5, 5}, {5, 5}, 0},        {{0.4f, 0}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        auto points = StrokeStampPoints(c.cur, c.prev);
        ASSERT_EQ(points.size(), c.stamps) << c.cur.x << "," << c.cur.y;
        if (points.empty()) continue;
        EXPECT_LE(points.front().distance(c.prev), 1.0f);
        EXPECT_EQ(points.back(), c.cur);
    }
}

class DesignScene : public GameFixture {
protected:
    void open(int pattern = 0) {
        Selected_Pattern = pattern;
        engine::Scene* scene = Phase_1::scene();
        design = static_cast<Phase_1*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        // The pencils fly in; the board takes touches after 1.1 s.
        wait(1.2);
    }

    void stroke(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        down(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
        up(to.x, to.y);
    }
    void tap(engine::Vec2 p) {
        down(p.x, p.y);
        up(p.x, p.y);
    }

    // A canvas pixel under a board point.
    engine::Color4B paintAt(engine::Vec2 board) {
        engine::Image* image = design->Canvas->newImage();
        int x = static_cast<int>(board.x - 145);
        int y = image->height() - static_cast<int>(board.y - 178);
        return image->pixel(x, y);
    }

    // The world centre of item i of a panel, as placed now.
    engine::Vec2 itemCentre(int panel, int i) {
        engine::Menu* menu = design->Panel_Items[panel][i];
        return menu->convertToWorldSpace({0, 0});
    }

    Phase_1* design = nullptr;
};

TEST_F(DesignScene, StartsWithThePencilAndNoGo) {
    open();
    EXPECT_EQ(design->Current_Tool, 1);
    EXPECT_EQ(design->Touch_State, 1);
    EXPECT_TRUE(design->Panels[0]->isVisible());
    for (int p = 1; p < 5; ++p) EXPECT_FALSE(design->Panels[p]->isVisible());
    EXPECT_FALSE(design->GO_Shown);
    EXPECT_FLOAT_EQ(design->GO_Item->getScaleX(), 0);
    EXPECT_EQ(rect_car_orgnl[0], 1500);
    EXPECT_EQ(rect_car_orgnl[1], 0);
    EXPECT_EQ(design->Canvas->getContentSize(), (engine::Size{726, 468}));
    EXPECT_EQ(host_->countOf("multitouchoff"), 1);
    EXPECT_EQ(host_->argumentsOf("sendScreen"), (std::vector<std::string>{"Tavrolux_Phase_1"}));
    // Item 1 lands marked: 20 points left of the others.
    EXPECT_FLOAT_EQ(design->Panel_Items[0][1]->getPositionX(), 90);
    EXPECT_FLOAT_EQ(design->Panel_Items[0][2]->getPositionX(), 110);
}

TEST_F(DesignScene, APencilStrokeInsideTheCarPaintsSoundsWidensTheBoundsAndRevealsGo) {
    open();
    stroke({400, 400}, {500, 420});
    EXPECT_GT(paintAt({450, 410}).a, 200);
    EXPECT_EQ(paintAt({450, 410}).r, 0);
    EXPECT_TRUE(played("pencil drag.mp3"));
    EXPECT_TRUE(design->GO_Shown);
    // Only moves widen the bounds: the first is at (410, 402), the last at (500, 420).
    EXPECT_FLOAT_EQ(rect_car_orgnl[0], 410);
    EXPECT_FLOAT_EQ(rect_car_orgnl[1], 500);
    EXPECT_FLOAT_EQ(rect_car_orgnl[2], 402);
    EXPECT_FLOAT_EQ(rect_car_orgnl[3], 420);
    // The stamp goes back off screen after each move.
    EXPECT_EQ(design->Brush_Stamp->getPosition(), (engine::Vec2{5454, 456645}));
    // The drawing loop stops when the finger lifts.
    EXPECT_FALSE(design->Drag_Sound_On);
    EXPECT_TRUE(sound_->runningLoops().empty());
}

TEST_F(DesignScene, AStrokeOutsideTheRegionPaintsWhereItCrossesButSaysNothing) {
    open();
    // Along y 650, above the region (y < 644) and just above the canvas's top row (646): the
    // stamp's lower half still lands on the canvas.
    stroke({300, 650}, {400, 650});
    EXPECT_GT(paintAt({350, 645}).a, 100);
    EXPECT_FALSE(played("pencil drag.mp3"));
    EXPECT_FALSE(design->GO_Shown);
    EXPECT_EQ(rect_car_orgnl[0], 1500);
    EXPECT_EQ(rect_car_orgnl[1], 0);
}

TEST_F(DesignScene, ATapWithoutMovingDrawsNothing) {
    open();
    tap({450, 410});
    EXPECT_EQ(paintAt({450, 410}).a, 0);
    EXPECT_FALSE(design->GO_Shown);
}

TEST_F(DesignScene, ErasingClearsPaintAndNeverRevealsGo) {
    open();
    // Paint with the brush first so GO's reveal is tied to that stroke only.
    tap(itemCentre(0, 0));  // the pencil eraser
    EXPECT_TRUE(design->Eraser_On);
    stroke({400, 400}, {500, 400});
    EXPECT_FALSE(design->GO_Shown);
    EXPECT_TRUE(played("ph1_Eraser drag erase.mp3"));

    tap(itemCentre(0, 3));
    EXPECT_FALSE(design->Eraser_On);
    stroke({400, 400}, {500, 400});
    ASSERT_GT(paintAt({450, 400}).a, 200);
    tap(itemCentre(0, 0));
    stroke({400, 400}, {500, 400});
    EXPECT_EQ(paintAt({450, 400}).a, 0);
}

TEST_F(DesignScene, APencilColourPaintsExactlyItsTableColour) {
    open();
    tap(itemCentre(0, 5));
    EXPECT_EQ(design->Pencil_Colour, 5);
    EXPECT_FLOAT_EQ(design->Panel_Items[0][5]->getPositionX(), 90);
    EXPECT_FLOAT_EQ(design->Panel_Items[0][1]->getPositionX(), 110);
    stroke({400, 400}, {500, 400});
    engine::Color4B c = paintAt({450, 400});
    EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{79, 121, 10, 255}));
}

TEST_F(DesignScene, TheBrushKeepsThePencilEraserAndPaintsAtItsSizeScale) {
    open();
    tap(itemCentre(0, 0));
    tap({397, 745});  // the brush button of the top bar
    EXPECT_EQ(design->Current_Tool, 2);
    EXPECT_TRUE(design->Eraser_On);
    EXPECT_FLOAT_EQ(design->Brush_Stamp->getScaleX(), 0.6f);  // Brush_Size 1
    EXPECT_TRUE(design->Panels[1]->isVisible());
    EXPECT_FALSE(design->Panels[0]->isVisible());
    EXPECT_FLOAT_EQ(design->Brush_Size_Bar->getScaleY(), 1);

    // The lowest size button paints the widest.
    wait(1.2);
    tap({69, 288});
    EXPECT_EQ(design->Brush_Size, 0);
    EXPECT_FLOAT_EQ(design->Brush_Stamp->getScaleX(), 0.8f);
    EXPECT_EQ(design->Brush_Size_Buttons[0]->getSpriteName().empty(), false);
}

TEST_F(DesignScene, TappingTheToolInUseStopsDrawing) {
    open();
    tap({270, 745});
    EXPECT_EQ(design->Touch_State, 0);
    stroke({400, 400}, {500, 400});
    EXPECT_EQ(paintAt({450, 400}).a, 0);
}

TEST_F(DesignScene, ThePatternTabSlidesWithTheBrushAndOnTouch) {
    open(3);
    engine::Sprite* overlay = design->Pattern_Overlays[3];
    engine::Sprite* tab = design->Pattern_Tabs[3];
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(tab->isVisible());
    for (int p = 1; p <= 13; ++p) {
        if (p != 3) EXPECT_FALSE(design->Pattern_Overlays[p]->isVisible());
    }

    tap({397, 745});
    wait(0.3);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(tab->isVisible());
    EXPECT_FLOAT_EQ(tab->getPositionX(), -1);

    wait(1.0);
    tap({20, 670});
    wait(0.3);
    float tucked = -1 - (tab->getContentSize().width - 40);
    EXPECT_FLOAT_EQ(tab->getPositionX(), tucked);
    tap({20, 670});
    wait(0.3);
    EXPECT_FLOAT_EQ(tab->getPositionX(), -1);
}

TEST_F(DesignScene, PromptsShareOneLock) {
    open();
    // The invitation played at 0.5 s and holds for 3 s: the brush reminder is skipped.
    size_t invitations = sound_->playedEffects().size();
    EXPECT_GE(invitations, 1u);
    tap({397, 745});
    EXPECT_FALSE(played("YOU CAN COLOR YOUR CAR .mp3") || played("TIME TO COLOR YOUR CAR .mp3"));

    wait(3.0);
    EXPECT_FALSE(design->Vocal_Busy);
    tap({270, 745});
    EXPECT_TRUE(played("YOU CAN COLOR YOUR CAR .mp3") || played("TIME TO COLOR YOUR CAR .mp3"));
    EXPECT_TRUE(design->Vocal_Busy);
}

TEST_F(DesignScene, AStrokeUnderAHostViewScaleLandsUnderTheFinger) {
    ScalePixels = 85;
    open();
    // The board keeps its top edge and is squeezed to 85 % of the height.
    engine::Vec2 board{450, 410};
    engine::Vec2 screen = design->convertToWorldSpace(board);
    stroke({screen.x - 50, screen.y}, {screen.x + 50, screen.y});
    EXPECT_GT(paintAt(board).a, 200);
}

}  // namespace
