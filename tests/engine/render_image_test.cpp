// Images: straight RGBA pixels, cropping (the car picture is cut out of the board capture)
// and PNG files with alpha that other decoders read back unchanged.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sends a small table of straight colours through PNG files and textures, then checks cropping and
// failed saves on hand-made images. Each test works in a folder named after itself, emptied before
// and after, so files left by an aborted run cannot affect the next one. Colours are stored
// straight in an image but premultiplied in a cairo surface or texture, so alpha is compared
// exactly while colours get a tolerance wherever alpha is below 255. Tests keep created images as
// raw pointers and never release them; teardown drains the shared release pool.
class Images : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tavrolux-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ReleasePool::shared().drain();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// Straight colours with every kind of alpha, including the extremes.
const Color4B kSamples[] = {
    {255, 0, 0, 255}, {0, 255, 0, 128}, {10, 20, 250, 1}, {0, 0, 0, 0},
    {200, 100, 50, 77}, {255, 255, 255, 254}, {1, 2, 3, 255}, {128, 64, 32, 200},
};

TEST_F(Images, PngKeepsStraightColoursAndAlphaExactly) {
    Image* image = Image::create(4, 2);
    // Fills row by row, so sample 6 lands at (6 % 4, 6 / 4) = (2, 1), the pixel compared with it
    // further down.
    for (int i = 0; i < 8; ++i) image->setPixel(i % 4, i / 4, kSamples[i]);
    std::string path = (dir_ / "out.png").string();
    ASSERT_TRUE(image->saveToFile(path));

    // Read back with libpng through cairo (premultiplied), not with our own code.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
    ASSERT_EQ(cairo_image_surface_get_width(s), 4);
    ASSERT_EQ(cairo_image_surface_get_height(s), 2);
    for (int i = 0; i < 8; ++i) {
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                (i / 4) * cairo_image_surface_get_stride(s));
        uint32_t p = row[i % 4];
        Color4B c = kSamples[i];
        EXPECT_EQ(p >> 24, c.a) << i;
        // Adding 127 rounds to the nearest step: 200 at alpha 77 gives (15400 + 127) / 255 = 60.
        // The comparison allows one step because the writer and libpng's reader each round in
        // their own way.
        auto pre = [&](uint8_t v) { return (v * c.a + 127) / 255u; };
        EXPECT_NEAR(int((p >> 16) & 0xff), int(pre(c.r)), 1) << i;
        EXPECT_NEAR(int(p & 0xff), int(pre(c.b)), 1) << i;
    }
    cairo_surface_destroy(s);

    // Our own reader: exact where the colour survives premultiplication (opaque pixels).
    RefPtr<Image> back = Image::createFromFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixel(0, 0), kSamples[0]);
    EXPECT_EQ(back->pixel(2, 1), kSamples[6]);
    EXPECT_EQ(back->pixel(1, 0).a, 128);
    EXPECT_EQ(back->pixel(3, 0), (Color4B{0, 0, 0, 0}));
}

// Whole rows of every kind of pixel, with and without alpha, as another decoder (libpng,
// through cairo) reads them back: the filter of every byte of a long row is right.
TEST_F(Images, PngRowsOfManyPixelsReadBackExactly) {
    constexpr int kW = 301, kH = 7;
    Image* image = Image::create(kW, kH);
    uint32_t noise = 12345;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            noise = noise * 1103515245u + 12345u;
            auto byte = [&](int shift) { return static_cast<uint8_t>(noise >> shift); };
            // Row 0 flat, row 1 a ramp, the others noise; rows 4.. see-through in part.
            Color4B c = y == 0 ? Color4B{40, 80, 120, 255}
                        : y == 1 ? Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x), 7, 255}
                                 : Color4B{byte(24), byte(16), byte(8), 255};
            if (y >= 4 && x % 3 == 0) c.a = 0, c.r = c.g = c.b = 0;
            image->setPixel(x, y, c);
        }
    }
    for (bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha ? "RGBA" : "RGB");
        std::string path = (dir_ / (withAlpha ? "rgba.png" : "rgb.png")).string();
        ASSERT_TRUE(image->saveToFile(path, withAlpha));
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(s), kW);
        ASSERT_EQ(cairo_image_surface_get_height(s), kH);
        int wrong = 0;
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
            for (int x = 0; x < kW; ++x) {
                Color4B c = image->pixel(x, y);
                // Without alpha the see-through pixels keep their (black) colour, opaque.
                uint32_t want = (withAlpha ? uint32_t(c.a) << 24 : 0xff000000u) | uint32_t(c.r) << 16 |
                                uint32_t(c.g) << 8 | c.b;
                if ((withAlpha ? row[x] : row[x] | 0xff000000u) != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        cairo_surface_destroy(s);
    }
}

TEST_F(Images, TexturePixelsBecomeStraightAndBack) {
    Image* image = Image::create(8, 1);
    for (int i = 0; i < 8; ++i) image->setPixel(i, 0, kSamples[i]);
    RefPtr<Texture> texture = image->makeTexture();
    RefPtr<Image> again = Image::createWithTexture(texture.get());
    for (int i = 0; i < 8; ++i) {
        Color4B want = kSamples[i], got = again->pixel(i, 0);
        EXPECT_EQ(got.a, want.a) << i;
        // Premultiplied storage keeps a colour to within 255 / alpha steps.
        int tolerance = want.a == 0 ? 0 : 1 + 128 / want.a;
        if (want.a == 0) want = {0, 0, 0, 0};
        // Low alpha leaves few colour steps, so the tolerance widens: 1 + 128 / 77 = 2 for alpha
        // 77, but 129 for alpha 1, where a blue of 250 is stored as 1 and comes back as 255.
        EXPECT_NEAR(got.r, want.r, tolerance) << i;
        EXPECT_NEAR(got.g, want.g, tolerance) << i;
        EXPECT_NEAR(got.b, want.b, tolerance) << i;
    }
}

TEST_F(Images, CropCutsTheCarPictureOutOfTheBoardCapture) {
    // The board capture is 1024 x 768; the car picture is 727 x 464 from image (147, 126).
    Image* board = Image::create(1024, 768);
    board->setPixel(147, 126, {1, 2, 3, 255});         // the crop's top-left pixel
    board->setPixel(147 + 726, 126 + 463, {4, 5, 6, 255});  // its bottom-right pixel
    board->setPixel(146, 126, {9, 9, 9, 255});         // just outside, left
    board->setPixel(147, 126 + 464, {9, 9, 9, 255});   // just outside, below
    Image* car = board->crop(147, 126, 727, 464);
    ASSERT_EQ(car->width(), 727);
    ASSERT_EQ(car->height(), 464);
    EXPECT_EQ(car->pixel(0, 0), (Color4B{1, 2, 3, 255}));
    EXPECT_EQ(car->pixel(726, 463), (Color4B{4, 5, 6, 255}));
    int inked = 0;
    // No legitimate byte is 9, since the two corner markers use 1 to 6 and 255, so a single leaked
    // neighbour shows up in this count.
    for (uint8_t a : car->data()) inked += a == 9;
    EXPECT_EQ(inked, 0) << "pixels outside the rectangle leaked in";
}

TEST_F(Images, CropBeyondTheEdgesIsTransparent) {
    Image* image = Image::create(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) image->setPixel(x, y, {255, 255, 255, 255});
    // Column x of the part reads source column x - 1 and row y reads row y + 1. Only (1, 0) and
    // (2, 0) therefore hit real pixels, (0, 1) and (1, 1); the part's second row already reads row
    // 2, past the end.
    Image* part = image->crop(-1, 1, 4, 3);
    ASSERT_EQ(part->width(), 4);
    ASSERT_EQ(part->height(), 3);
    EXPECT_EQ(part->pixel(0, 0).a, 0);
    EXPECT_EQ(part->pixel(1, 0).a, 255);
    EXPECT_EQ(part->pixel(2, 0).a, 255);
    EXPECT_EQ(part->pixel(3, 0).a, 0);
    EXPECT_EQ(part->pixel(1, 1).a, 0);
}

TEST_F(Images, FailedSaveKeepsTheOldFileAndSaysSo) {
    std::string path = (dir_ / "keep.png").string();
    Image* image = Image::create(1, 1);
    ASSERT_TRUE(image->saveToFile(path));
    std::string before;
    {
        std::ifstream in(path, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> lines;
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // An image with no pixels must be refused before the good file at this path is touched.
    EXPECT_FALSE(Image::create(0, 0)->saveToFile(path));
    EXPECT_FALSE(image->saveToFile((dir_ / "no-such-folder" / "x.png").string()));
    // The sink writes into a local vector by reference, so it has to go before that vector does.
    removeLogSink(sink);
    // One line at least for each of the two failed saves.
    EXPECT_GE(lines.size(), 2u);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    // Any other name here would be a partial or temporary file left by a failed save.
    for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_EQ(entry.path().filename(), "keep.png");
}

}  // namespace
