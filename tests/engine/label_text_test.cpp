// Labels: sized by their text or box, placed by their anchor, drawn in their colour.
#include <gtest/gtest.h>

#include <cairo.h>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

class LabelText : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().end();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().end(); }

    // Counts frame pixels inside the logical rectangle that are close to `colour`.
    int pixelsLike(const Rect& area, Color3B colour) {
        cairo_surface_t* s = Director::shared().getFrameSurface();
        const uint8_t* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        int count = 0;
        for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
            for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
                uint32_t px = reinterpret_cast<const uint32_t*>(data + (767 - y) * stride)[x];
                int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
                if (std::abs(r - colour.r) < 30 && std::abs(g - colour.g) < 30 &&
                    std::abs(b - colour.b) < 30) {
                    ++count;
                }
            }
        }
        return count;
    }

    Scene* scene = nullptr;
};

TEST_F(LabelText, SizeFollowsTheTextAndTheBox) {
    Label* label = Label::create("GO", "AlwaysNever", 80);
    Size go = label->getContentSize();
    EXPECT_GT(go.width, 40);
    EXPECT_GT(go.height, 60);
    label->setString("GO GO GO");
    EXPECT_GT(label->getContentSize().width, go.width * 2);
    EXPECT_EQ(label->getString(), "GO GO GO");

    Label* boxed = Label::create("Are you sure you want to delete?", "AlwaysNever", 55,
                                 Size(300, 300), TextAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 300));

    Label* empty = Label::create("", "AlwaysNever", 30);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(LabelText, DrawsInItsColourAroundItsAnchor) {
    Label* label = Label::create("MMM", "AlwaysNever", 60);
    label->setColor({0, 0, 255});
    label->setPosition(512, 384);
    scene->addChild(label);
    Director::shared().mainLoop(1.0 / 60);
    Rect box = label->boundingBox();
    EXPECT_NEAR(box.midX(), 512, 0.5f);
    EXPECT_NEAR(box.midY(), 384, 0.5f);
    EXPECT_GT(pixelsLike(box, {0, 0, 255}), 100);
    // Nothing of it outside its box.
    Rect right(box.maxX() + 1, box.minY(), 50, box.size.height);
    EXPECT_EQ(pixelsLike(right, {0, 0, 255}), 0);

    // Anchored at its left middle, as the loading label is.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(426, 324);
    EXPECT_NEAR(label->boundingBox().minX(), 426, 0.5f);
}

// A caption over a bright picture: a dark edge around each glyph, the letters themselves in
// their colour and in the same place, the box the same; the ink box takes in the edge.
TEST_F(LabelText, AnOutlineDrawsADarkEdgeAroundTheTextInItsPlace) {
    scene->addChild(LayerColor::create({255, 255, 0, 255}));
    Label* plain = Label::create("HHH", "AlwaysNever", 60);
    plain->setPosition(300, 384);
    Label* edged = Label::create("HHH", "AlwaysNever", 60);
    edged->setPosition(700, 384);
    edged->enableOutline({20, 30, 60}, 4);
    for (Label* l : {plain, edged}) scene->addChild(l);
    Director::shared().mainLoop(1.0 / 60);

    EXPECT_EQ(edged->getContentSize(), plain->getContentSize()) << "the outline does not move or widen the box";
    Rect a = plain->boundingBox(), b = edged->boundingBox();
    EXPECT_EQ(pixelsLike(a, {20, 30, 60}), 0);
    int dark = pixelsLike(b, {20, 30, 60});
    EXPECT_GT(dark, 400);
    int whiteA = pixelsLike(a, {255, 255, 255}), whiteB = pixelsLike(b, {255, 255, 255});
    EXPECT_NEAR(whiteB, whiteA, whiteA * 0.1) << "the letters stay as they were";
    // The ink box holds the whole edge, and no more than the glyphs' own height with it.
    Rect ink = edged->inkBox();
    Rect around(b.minX() - 12, b.minY() - 12, b.size.width + 24, b.size.height + 24);
    EXPECT_GE(pixelsLike(ink, {20, 30, 60}) + 3, pixelsLike(around, {20, 30, 60}));
    EXPECT_LT(ink.size.height, b.size.height) << "capitals are lower than the line";
    EXPECT_GT(ink.size.height, 40);

    edged->enableOutline({20, 30, 60}, 0);
    Director::shared().mainLoop(1.0 / 60);
    EXPECT_EQ(pixelsLike(b, {20, 30, 60}), 0) << "a width of 0 takes it away";
}

}  // namespace
