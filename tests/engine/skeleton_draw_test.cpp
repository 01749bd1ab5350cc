// The skeleton drawn: each slot's region at its bone, in slot order, tinted by the slot colour.
#include <gtest/gtest.h>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/skeleton/SkeletonQuads.h"

using namespace engine;
using extras_fixtures::Pixel;

TEST(SkeletonDraw, SetupPoseDrawsRegionsAtTheirBones) {
    std::string error;
    auto data = parseSkeletonJson(extras_fixtures::read("two_bones.json"), 1.0f, error);
    auto atlas = parseAtlas(extras_fixtures::read("two_bones.atlas"), error);
    ASSERT_TRUE(data && atlas) << error;
    RefPtr<Texture> page = Texture::createFromFile(extras_fixtures::path(atlas->pages[0].file.c_str()));
    ASSERT_TRUE(page);

    SkeletonPose pose(&*data);
    std::vector<QuadDraw> quads;
    appendSkeletonQuads(pose, *atlas, {page.get()}, Affine::translation(100, 50), Color4F{}, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].source, Rect(0, 0, 20, 50));
    EXPECT_EQ(quads[1].tint, (Color3B{255, 128, 0})) << "the hand slot's colour";

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    Renderer r;
    r.begin(target);
    for (const QuadDraw& q : quads) r.drawQuad(q);
    r.end();

    // The arm picture stands upright along the arm: 20 x 50 centred 25 up the bone at (110, 50).
    Pixel arm = extras_fixtures::pixelAt(target, 110, 70);
    EXPECT_GT(arm.r, 200);
    EXPECT_LT(arm.g, 60);
    EXPECT_EQ(extras_fixtures::pixelAt(target, 99, 70).a, 0) << "left of the arm";
    EXPECT_GT(extras_fixtures::pixelAt(target, 119, 70).a, 200) << "inside the arm's right edge";
    EXPECT_EQ(extras_fixtures::pixelAt(target, 121, 70).a, 0);
    // The hand at the arm's tip (110, 100): green tinted orange, stretched twice along the arm.
    Pixel hand = extras_fixtures::pixelAt(target, 110, 112);
    EXPECT_GT(hand.g, 80);
    EXPECT_LT(hand.b, 10);
    EXPECT_LT(hand.r, hand.g);
    EXPECT_GT(extras_fixtures::pixelAt(target, 110, 114).a, 200) << "32 points tall: up to y 116";
    EXPECT_EQ(extras_fixtures::pixelAt(target, 110, 118).a, 0);
    EXPECT_EQ(extras_fixtures::pixelAt(target, 120, 112).a, 0) << "16 points wide: up to x 118";
    cairo_surface_destroy(target);
    ReleasePool::shared().drain();
}

TEST(SkeletonDraw, TrimmedAndRotatedRegionsKeepTheAttachmentBox) {
    RegionAttachment a;
    a.width = 24;
    a.height = 24;
    a.x = 5;
    struct Case {
        const char* name;
        AtlasRegion region;
    };
    AtlasRegion trimmed;
    trimmed.width = 12;
    trimmed.height = 10;
    trimmed.originalWidth = 12;
    trimmed.originalHeight = 12;
    trimmed.offsetY = 1;
    AtlasRegion rotated = trimmed;
    rotated.rotated = true;
    rotated.offsetY = 0;
    rotated.originalHeight = 10;
    for (const Case& c : {Case{"trimmed", trimmed}, Case{"rotated", rotated}}) {
        Affine m = regionToBone(a, c.region);
        // The packed picture's corners in the page's quad space.
        float qw = float(c.region.rotated ? c.region.height : c.region.width);
        float qh = float(c.region.rotated ? c.region.width : c.region.height);
        Rect box = transformRect(m, Rect(0, 0, qw, qh));
        float sy = a.height / float(c.region.originalHeight);
        EXPECT_NEAR(box.minX(), 5 - 12, 1e-3f) << c.name;
        EXPECT_NEAR(box.maxX(), 5 + 12, 1e-3f) << c.name;
        EXPECT_NEAR(box.minY(), -12 + c.region.offsetY * sy, 1e-3f) << c.name;
        EXPECT_NEAR(box.size.height, c.region.height * sy, 1e-3f) << c.name;
    }
    // A region stored turned a quarter clockwise: the page's x runs up the upright picture.
    Affine m = regionToBone(a, rotated);
    Vec2 quadX = m.applyVector({1, 0});
    EXPECT_NEAR(quadX.x, 0.0f, 1e-4f);
    EXPECT_GT(quadX.y, 0.0f);
}
