// A finger that takes a tyre look, a sticker or a light out of its panel carries that thing,
// not the panel: the panel stays where it was while the thing is dragged over the car, and
// scrolls again afterwards.
#include "Classes/design/Phase_1.h"
#include "GameFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ScrollView.h"

namespace {

class PanelDrag : public GameFixture {
protected:
    void open(int tool) {
        engine::Scene* scene = Phase_1::scene();
        design = static_cast<Phase_1*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        wait(1.2);
        const float x[] = {270, 397, 524, 651, 778};
        down(x[tool - 1], 720);
        up(x[tool - 1], 720);
        wait(1.2);  // a first show keeps touches off for 1.1 s
    }
    engine::Vec2 itemCentre(int panel, int i) { return design->Panel_Items[panel][i]->convertToWorldSpace({0, 0}); }
    float offset(int panel) { return design->Panels[panel]->getContentOffset().y; }

    Phase_1* design = nullptr;
};

TEST_F(PanelDrag, ThePanelStaysWhileItsThingIsDraggedDownOverTheCar) {
    struct Case {
        const char* what;
        int tool, panel, item;
        engine::Vec2 over;  // where the finger lets go
    };
    const Case cases[] = {
        {"tyre look", 3, 2, 3, {300, 110}},
        {"sticker", 4, 3, 3, {500, 250}},
        {"light", 5, 4, 4, {600, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.tool);
        float before = offset(c.panel);
        engine::Vec2 item = itemCentre(c.panel, c.item);
        down(item.x, item.y);
        move(850, item.y);  // sideways off the panel: nothing for the panel to follow yet
        for (int i = 1; i <= 10; ++i) {
            float t = static_cast<float>(i) / 10;
            move(850 + (c.over.x - 850) * t, item.y + (c.over.y - item.y) * t);
        }
        up(c.over.x, c.over.y);
        wait(1);  // no glide either
        EXPECT_FLOAT_EQ(offset(c.panel), before);

        // Dropped: a drag along the panel scrolls it again.
        engine::Vec2 start = itemCentre(c.panel, 4);
        down(start.x, start.y);
        for (int i = 1; i <= 5; ++i) move(start.x, start.y - 20.0f * static_cast<float>(i));
        up(start.x, start.y - 100);
        EXPECT_LT(offset(c.panel), before - 50) << "the panel no longer scrolls";
        engine::Director::shared().end();
    }
}

}  // namespace
