// Sprites made from picture files: names, sizes, parts of pictures, swapping pictures, and
// what reaches the frame (flip, tint, opacity). A missing picture gives an empty sprite.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes a w x h PNG whose left half is `left` and right half `right` (opaque).
std::string writePicture(const fs::path& dir, const std::string& name, int w, int h,
                         Color3B left, Color3B right) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, left.r / 255.0, left.g / 255.0, left.b / 255.0);
    // The two halves meet at w / 2.0, so an even width ends them on a pixel boundary: 40 splits at
    // 20 and 10 at 5. An odd width would leave a middle column covered half by each colour, which
    // cairo blends.
    cairo_rectangle(cr, 0, 0, w / 2.0, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, right.r / 255.0, right.g / 255.0, right.b / 255.0);
    cairo_rectangle(cr, w / 2.0, 0, w / 2.0, h);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::string path = (dir / name).string();
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return path;
}

// Each test gets a fresh director running an empty scene, and two picture files in a folder of its
// own. A test adds sprites to `scene`, calls frame() to draw, then reads colours back with
// pixel(). A change to a sprite shows in pixel() only after another frame().
class SpritePicture : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is shared by the whole process, so whatever an earlier test left running is
        // ended before this scene starts.
        Director::shared().end();
        // The process id in the name keeps test programs that run at the same time from
        // overwriting or deleting each other's pictures.
        dir = fs::temp_directory_path() / ("sprite_picture_" + std::to_string(getpid()));
        fs::create_directories(dir);
        redBlue = writePicture(dir, "red_blue.png", 40, 20, {255, 0, 0}, {0, 0, 255});
        grey = writePicture(dir, "grey.png", 10, 10, {200, 200, 200}, {200, 200, 200});
        scene = Scene::create();
        Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        Director::shared().end();
        // The next test writes its pictures to the same paths again, so the shared cache is
        // emptied here rather than left holding entries for files that are about to be deleted.
        TextureCache::shared().removeAllTextures();
        fs::remove_all(dir);
    }

    // The frame pixel under the logical point (x, y), straight RGB.
    Color3B pixel(int x, int y) {
        cairo_surface_t* s = Director::shared().getFrameSurface();
        // Logical y grows upwards while surface rows grow downwards, so y = 0 is row 767 and y =
        // 100 is row 667. The stride is in bytes, hence the row is found on the byte pointer
        // before the cast to 32-bit pixels.
        const uint8_t* row = cairo_image_surface_get_data(s) +
                             static_cast<long>(767 - y) * cairo_image_surface_get_stride(s);
        uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                static_cast<uint8_t>(px)};
    }

    void frame() { Director::shared().mainLoop(1.0 / 60); }

    fs::path dir;
    std::string redBlue, grey;
    Scene* scene = nullptr;
};

TEST_F(SpritePicture, FileSpriteKeepsItsNameAndSize) {
    Sprite* s = Sprite::create(redBlue);
    EXPECT_EQ(s->getSpriteName(), redBlue);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setSpriteName("Ph1_Tyre_Move_3.png");
    EXPECT_EQ(s->getSpriteName(), "Ph1_Tyre_Move_3.png");
}

TEST_F(SpritePicture, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
    std::vector<std::string> lines;
    // The sink copies each line, since a string_view does not own its text. It holds `lines` by
    // reference and is removed straight after create(), so only messages from the loading are
    // counted.
    int sink = addLogSink([&](std::string_view line) { lines.emplace_back(line); });
    Sprite* s = Sprite::create("no_such_picture.png");
    removeLogSink(sink);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getSpriteName(), "no_such_picture.png");
    int naming = 0;
    // Each line that contains the name adds 1, so unrelated log lines do no harm, but a second
    // message about the same file would fail the test.
    for (const auto& l : lines) naming += l.find("no_such_picture.png") != std::string::npos;
    EXPECT_EQ(naming, 1);
    // Drawing it is harmless and shows nothing.
    s->setPosition(100, 100);
    scene->addChild(s);
    frame();
    EXPECT_EQ(pixel(100, 100), Color3B::black());
}

TEST_F(SpritePicture, DrawsWhereItStandsWithFlipTintAndOpacity) {
    Sprite* s = Sprite::create(redBlue);
    s->setPosition(200, 100);  // covers x 180..220, y 90..110
    scene->addChild(s);
    frame();
    // With the centre at 200 the red half covers x 180..200 and the blue half 200..220. The points
    // 185 and 215 lie well inside their halves, and 225 is just outside the picture.
    EXPECT_EQ(pixel(185, 100), (Color3B{255, 0, 0}));
    EXPECT_EQ(pixel(215, 100), (Color3B{0, 0, 255}));
    EXPECT_EQ(pixel(225, 100), Color3B::black());

    s->setFlipX(true);
    frame();
    EXPECT_EQ(pixel(185, 100), (Color3B{0, 0, 255}));

    Sprite* g = Sprite::create(grey);
    g->setPosition(400, 400);
    g->setColor({255, 0, 128});  // tint multiplies the picture
    scene->addChild(g);
    frame();
    Color3B tinted = pixel(400, 400);
    // Each channel is picture * tint / 255: red 200 * 255 / 255 = 200, green 200 * 0 = 0, blue 200
    // * 128 / 255 = about 100. The margin of 2 allows for rounding.
    EXPECT_NEAR(tinted.r, 200, 2);
    EXPECT_EQ(tinted.g, 0);
    EXPECT_NEAR(tinted.b, 100, 2);

    // The tint goes back to white first, so that opacity alone changes the result: 200 * 128 / 255
    // over the black background is again about 100.
    g->setColor(Color3B::white());
    g->setOpacity(128);
    frame();
    EXPECT_NEAR(pixel(400, 400).r, 100, 2);
}

TEST_F(SpritePicture, PartOfAPictureAndSwappingPictures) {
    // The right half only, placed by its lower-left corner.
    Sprite* s = Sprite::create(redBlue, Rect(20, 0, 20, 20));
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    s->setAnchorPoint({0, 0});
    s->setPosition(300, 300);
    scene->addChild(s);
    frame();
    // The part covers x 300..320. Were the whole picture drawn from the same corner, x = 305 would
    // fall in its red half, so blue proves that the rectangle was used.
    EXPECT_EQ(pixel(305, 305), (Color3B{0, 0, 255}));

    // A new picture through the cache shows whole, whatever part the old one showed.
    s->setTexture(TextureCache::shared().addImage(grey));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    // setTexture() changes the picture, its rectangle and the content size but leaves the name
    // alone, so the name may differ from the picture on show.
    EXPECT_EQ(s->getSpriteName(), redBlue);
    frame();
    EXPECT_EQ(pixel(305, 305), (Color3B{200, 200, 200}));
    // x = 315 was inside the old 20 wide part but is outside the new 10 wide picture, which now
    // ends at 310.
    EXPECT_EQ(pixel(315, 305), Color3B::black());
}

TEST_F(SpritePicture, SpriteKeepsItsPictureWhenTheCacheEmpties) {
    Sprite* s = Sprite::create(redBlue);
    scene->addChild(s);
    // The cache is emptied before the first frame, so the drawing below can rely only on the
    // sprite's own hold on its texture.
    TextureCache::shared().removeAllTextures();
    s->setPosition(50, 50);
    frame();
    EXPECT_EQ(pixel(35, 50), (Color3B{255, 0, 0}));
}

}  // namespace
