// Render textures as the game uses them: a canvas painted with stamps and erased again, and
// captures of nodes saved as PNG with alpha.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Paints sprites and node trees into render textures, then reads the pixels back through an image
// or a saved PNG. Two helpers draw the source pictures with cairo, and the fixture supplies a root
// node and a temporary writable folder. World y grows upwards while image rows grow downwards, so
// the checks turn a world height into a row by subtracting it from the texture's height. Several
// visits can share one begin and end pair, and a lone visit also works without one.
RefPtr<Texture> whiteDisc(int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0, 0, 6.2832);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    RefPtr<Texture> t = Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

// Cairo takes the colour straight and stores it premultiplied, so (0, 1, 0, 0.5) becomes alpha 128
// with green 128. A new surface is fully transparent, so painting over it leaves exactly this
// colour.
RefPtr<Texture> solid(int w, int h, double r, double g, double b, double a) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_paint(cr);
    cairo_destroy(cr);
    RefPtr<Texture> t = Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tavrolux-rt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The file utilities are shared by the whole process, so the old path is kept and put back
        // in teardown; otherwise later tests would write into a deleted folder.
        oldWritable_ = FileUtils::shared().writablePath();
        FileUtils::shared().setWritablePath(dir_.string() + "/");
        board_ = Node::create();
    }
    void TearDown() override {
        // The tree lets go of its nodes before the pool is drained.
        board_.reset();
        ReleasePool::shared().drain();
        FileUtils::shared().setWritablePath(oldWritable_);
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string oldWritable_;
    RefPtr<Node> board_;
};

TEST_F(Capture, StampsPaintAtTheirWorldPointAndErasingClearsThem) {
    // A canvas shown at (508, 412) like the design board's; stamps are placed in canvas
    // points, which are world points of the canvas's pixels.
    RefPtr<RenderTexture> canvas = RenderTexture::create(60, 40);
    canvas->setPosition(508, 412);
    RefPtr<Texture> disc = whiteDisc(20);
    Sprite* stamp = Sprite::createWithTexture(disc.get());
    board_->addChild(stamp);
    // The disc is white, so multiplying by the tint gives exactly this colour in the painted
    // pixels.
    stamp->setColor({79, 121, 10});

    canvas->begin();
    // With a radius of 10 the stroke covers x from 0 to 40 and y from 10 to 30, which is why row 8
    // and column 50 must stay empty.
    for (int x = 10; x <= 30; ++x) {  // a stroke of stamps from (10, 20) to (30, 20)
        stamp->setPosition(float(x), 20);
        canvas->visit(stamp);
    }
    canvas->end();
    Image* painted = canvas->newImage();
    // World (20, 20) is image row 40 - 20 = 20.
    EXPECT_EQ(painted->pixel(20, 20), (Color4B{79, 121, 10, 255}));
    EXPECT_EQ(painted->pixel(20, 20 - 12).a, 0) << "above the stroke";
    EXPECT_EQ(painted->pixel(50, 20).a, 0) << "beyond its end";

    // The eraser: the same stamp with the erase blending, bigger.
    stamp->setBlendMode(BlendMode::Erase);
    stamp->setScale(1.5f);
    // Beginning again must keep the earlier paint. The eraser's radius is 10 * 1.5 = 15, so around
    // x = 15 it reaches from 0 to 30 and leaves the paint at x = 35.
    canvas->begin();
    stamp->setPosition(15, 20);
    canvas->visit(stamp);
    canvas->end();
    Image* erased = canvas->newImage();
    EXPECT_EQ(erased->pixel(15, 20).a, 0);
    EXPECT_EQ(erased->pixel(35, 20), (Color4B{79, 121, 10, 255})) << "paint outside the eraser stays";
}

TEST_F(Capture, NodesAreDrawnWithTheirWorldTransform) {
    // A child of a moved and scaled parent lands where the world shows it.
    Node* layer = Node::create();
    board_->addChild(layer);
    layer->setPosition(100, 50);
    RefPtr<Texture> red = solid(10, 10, 1, 0, 0, 1);
    Sprite* s = Sprite::createWithTexture(red.get());
    s->setPosition(5, 5);  // centre: world (105, 55)
    layer->addChild(s);
    RefPtr<RenderTexture> rt = RenderTexture::create(200, 100);
    rt->setPosition(500, 500);  // where the texture is shown does not matter
    rt->visit(layer);
    Image* image = rt->newImage();
    // The sprite covers world x 100 to 110 and y 50 to 60. Row 100 - 51 = 49 spans y 50 to 51, its
    // lowest row, while columns 99 and 111 fall just outside.
    EXPECT_EQ(image->pixel(101, 100 - 51), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image->pixel(109, 100 - 59), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image->pixel(99, 100 - 55).a, 0);
    EXPECT_EQ(image->pixel(111, 100 - 55).a, 0);
}

TEST_F(Capture, ACanvasCapturedIntoAScreenCaptureShowsWhereItStands) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(726, 468);
    canvas->setPosition(508, 412);  // lower-left corner at (145, 178)
    board_->addChild(canvas.get());
    canvas->clear(0, 0, 1, 1);

    RefPtr<RenderTexture> screen = RenderTexture::create(1024, 768);
    screen->setPosition(512, 384);
    screen->beginWithClear(0, 0, 0, 0);
    screen->visit(board_.get());
    screen->end();
    Image* shot = screen->newImage();
    // The canvas spans x 145 to 871 and y 178 to 646, half of 726 and 468 to each side of its
    // centre. Row 768 - 179 is its lowest row and column 870 its last; the four transparent checks
    // lie just beyond each edge.
    EXPECT_EQ(shot->pixel(145, 768 - 179), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(shot->pixel(870, 768 - 645), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(shot->pixel(144, 768 - 300).a, 0);
    EXPECT_EQ(shot->pixel(871, 768 - 300).a, 0);
    EXPECT_EQ(shot->pixel(500, 768 - 177).a, 0);
    EXPECT_EQ(shot->pixel(500, 768 - 647).a, 0);
}

TEST_F(Capture, DrawingIntoItselfLeavesThePixelsAlone) {
    RefPtr<RenderTexture> rt = RenderTexture::create(4, 4);
    rt->setPosition(2, 2);
    board_->addChild(rt.get());
    rt->clear(1, 0, 0, 0.5f);
    // The texture is a child of the visited node, so the visit reaches the very texture being
    // drawn into. Blending it over itself would raise alpha from 128 to about 192.
    rt->visit(board_.get());
    EXPECT_EQ(rt->newImage()->pixel(1, 1), (Color4B{255, 0, 0, 128}));
}

TEST_F(Capture, SavedPngKeepsAlphaAndGoesToTheWritableFolder) {
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 4);
    rt->clear(0, 0, 0, 0);
    RefPtr<Texture> half = solid(4, 4, 0, 1, 0, 0.5);
    Sprite* s = Sprite::createWithTexture(half.get());
    // Anchored at its lower-left corner, the 4 x 4 sprite fills the left half of the 8 x 4
    // texture, so pixel 0 of a row is painted and pixel 7 is not.
    s->setAnchorPoint({0, 0});
    board_->addChild(s);
    rt->visit(s);

    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    std::string path = (dir_ / "Image_Save.png").string();
    ASSERT_TRUE(fs::exists(path));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(png), CAIRO_FORMAT_ARGB32);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
    EXPECT_EQ(row[0] >> 24, 128u) << "half-transparent paint";
    EXPECT_EQ((row[0] >> 8) & 0xff, 128u) << "green, premultiplied by libpng's reader";
    EXPECT_EQ(row[7], 0u) << "untouched pixels stay transparent";
    cairo_surface_destroy(png);

    // Read back through the engine: a sprite of the saved picture shows the same pixels.
    RefPtr<Image> back = Image::createFromFile(path);
    ASSERT_TRUE(back);
    // Exact despite the alpha, because a premultiplied green of 128 at alpha 128 divides back to
    // 255.
    EXPECT_EQ(back->pixel(0, 0), (Color4B{0, 255, 0, 128}));
}

TEST_F(Capture, ASpriteOfTheTextureSeesLaterPaint) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(2, 2);
    Sprite* view = Sprite::createWithTexture(canvas->getTexture());
    view->setColor({255, 0, 0});  // a tinted copy gets cached for the first pixels
    view->setAnchorPoint({0, 0});
    board_->addChild(view);
    RefPtr<RenderTexture> screen = RenderTexture::create(2, 2);

    canvas->clear(1, 1, 1, 1);
    screen->visit(view);
    EXPECT_EQ(screen->newImage()->pixel(0, 0), (Color4B{255, 0, 0, 255}));
    canvas->clear(0.5f, 0.5f, 0.5f, 1);
    // The grey times the red tint gives 128; a tinted copy still cached from the white canvas
    // would show 255. The screen needs no clear in between, since the opaque view covers all of
    // it.
    screen->visit(view);
    EXPECT_EQ(screen->newImage()->pixel(0, 0), (Color4B{128, 0, 0, 255}));
}

}  // namespace
