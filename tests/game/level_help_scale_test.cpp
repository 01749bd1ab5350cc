// The level help under the host's view scale: its dark veil covers the level's view exactly,
// however far the host has shrunk it, and nothing below it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/levels/Level_2.h"
#include "Classes/shell/Globals.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace {

// The node's bounding box in screen points.
engine::Rect OnScreen(const engine::Node* node) {
    engine::Rect box = node->boundingBox();
    const engine::Node* parent = node->getParent();
    engine::Vec2 corners[4] = {parent->convertToWorldSpace({box.minX(), box.minY()}),
                               parent->convertToWorldSpace({box.maxX(), box.minY()}),
                               parent->convertToWorldSpace({box.minX(), box.maxY()}),
                               parent->convertToWorldSpace({box.maxX(), box.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

using LevelHelp = GameFixture;

TEST_F(LevelHelp, TheVeilCoversTheScaledViewAndNothingBelowIt) {
    for (int k = 0; k < 20; ++k) engine::KeyValueStore::shared().setInt(Stack_Key(k), -1);
    Set_Current_Car(3);
    for (float scalePixels : {101.0f, 51.0f, 11.0f}) {
        SCOPED_TRACE(scalePixels);
        ScalePixels = scalePixels;
        Help_On = false;  // the first start of a run: the help shows
        engine::Scene* scene = Level_2::scene();
        auto* level = static_cast<Level_2*>(scene->getChildren().front());
        if (engine::Director::shared().getRunningScene() == nullptr) engine::Director::shared().runWithScene(scene);
        else engine::Director::shared().replaceScene(scene);
        frames(2);
        ASSERT_TRUE(level->isHelpShown());
        const engine::Node* menu = level->helpLayer->getChildren().front();
        const engine::Node* veil = menu->getChildren().front();
        // The view: 1024 points wide, hanging from the top edge, ScalePixels % of 768 high.
        float bottom = 768 - 768 * scalePixels / 100;
        engine::Rect box = OnScreen(veil);
        EXPECT_NEAR(box.minY(), bottom, 0.5f) << "the veil reaches down to the view's lower edge, no further";
        EXPECT_NEAR(box.maxY(), 768, 0.5f);
        EXPECT_NEAR(box.minX(), 0, 0.5f);
        EXPECT_NEAR(box.maxX(), 1024, 0.5f);
        level->HelpBGAction();
    }
}

}  // namespace
