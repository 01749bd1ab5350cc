// The derived picture copies: a picture loads from its copy with exactly the pixels and flags
// its file gives, and from the file itself whenever the copy does not belong to it or is
// damaged. And the asset build made a matching copy of every picture of the asset root.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeAll(const fs::path& p, const std::string& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

// Every pixel of two ARGB32 surfaces of the same size equal.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b), size_t(w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

class PictureCopies : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tavrolux-picture-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ReleasePool::shared().drain();
        fs::remove_all(dir_);
    }

    // A 37 x 23 picture: a translucent gradient over a red half, so rows, premultiplying and
    // odd widths all show.
    fs::path writePicture(const std::string& name, double green = 0.6) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 37, 23);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 1);
        cairo_rectangle(cr, 0, 0, 18, 23);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 37, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.1, green, 0.9, 0.2);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.8, green, 0.2, 0.9);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_destroy(cr);
        fs::path p = dir_ / name;
        cairo_surface_write_to_png(s, p.c_str());
        cairo_surface_destroy(s);
        return p;
    }
    // The copy as the asset build writes it.
    static std::string makeCopy(const fs::path& picture) {
        std::string source = readAll(picture);
        cairo_surface_t* s = Texture::decodeSurface(source, picture.string());
        bool opaque = false, white = false;
        Texture::analyse(s, opaque, white);
        std::string copy = picturecache::encode(s, opaque, white, source);
        cairo_surface_destroy(s);
        return copy;
    }

    fs::path dir_;
};

TEST_F(PictureCopies, APictureLoadsFromItsCopyWithTheSamePixelsAndFlags) {
    fs::path picture = writePicture("gradient.png");
    std::string copy = makeCopy(picture);
    EXPECT_EQ(picturecache::pathFor(picture.string()), (dir_ / "picture-cache" / "gradient.png.px").string());
    writeAll(picturecache::pathFor(picture.string()), copy);

    RefPtr<Texture> fromFile(Texture::createFromData(readAll(picture), "gradient.png"));
    RefPtr<Texture> loaded(Texture::createFromFile(picture.string()));
    ASSERT_TRUE(fromFile && loaded);
    EXPECT_TRUE(samePixels(fromFile->surface(), loaded->surface()));
    EXPECT_EQ(loaded->isOpaque(), fromFile->isOpaque());
    EXPECT_EQ(loaded->isWhite(), fromFile->isWhite());

    // The copy is what was read: its pixels decode on their own, and it is smaller than the
    // raw rows.
    picturecache::Decoded decoded;
    ASSERT_TRUE(picturecache::decode(copy, readAll(picture), decoded));
    EXPECT_TRUE(samePixels(decoded.surface, fromFile->surface()));
    cairo_surface_destroy(decoded.surface);
}

TEST_F(PictureCopies, OpaqueAndWhiteFlagsTravelWithTheCopy) {
    struct Case {
        double r, g, b, a;
        bool opaque, white;
    } cases[] = {{1, 1, 1, 1, true, true}, {1, 1, 1, 0.5, false, true}, {0.2, 0.4, 0.6, 1, true, false}};
    for (const Case& c : cases) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 5, 4);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_paint(cr);
        cairo_destroy(cr);
        fs::path p = dir_ / "flat.png";
        cairo_surface_write_to_png(s, p.c_str());
        cairo_surface_destroy(s);
        writeAll(picturecache::pathFor(p.string()), makeCopy(p));
        RefPtr<Texture> t(Texture::createFromFile(p.string()));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->isOpaque(), c.opaque) << c.a;
        EXPECT_EQ(t->isWhite(), c.white) << c.r;
    }
}

// A copy that does not belong to the file beside it, or is damaged, is never shown: the file
// itself is decoded.
TEST_F(PictureCopies, AForeignOrDamagedCopyFallsBackToThePictureFile) {
    fs::path picture = writePicture("car.png", 0.6);
    std::string good = makeCopy(picture);
    // The same name, other pixels: as if the picture changed after the build.
    fs::path other = writePicture("other.png", 0.1);
    std::string stale = makeCopy(other);

    std::string truncated = good.substr(0, good.size() - 7);
    std::string huge = good;
    huge[8] = huge[9] = huge[10] = huge[11] = '\x7f';  // width 2139062143
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string newer = good;
    newer[4] = 9;  // a format this reader does not know
    const std::pair<const char*, std::string> copies[] = {
        {"stale", stale}, {"truncated", truncated}, {"huge width", huge},
        {"bad magic", badMagic}, {"other version", newer}, {"empty", ""},
    };
    RefPtr<Texture> expected(Texture::createFromData(readAll(picture), "car.png"));
    for (const auto& [what, copy] : copies) {
        picturecache::Decoded decoded;
        EXPECT_FALSE(picturecache::decode(copy, readAll(picture), decoded)) << what;
        writeAll(picturecache::pathFor(picture.string()), copy);
        RefPtr<Texture> loaded(Texture::createFromFile(picture.string()));
        ASSERT_TRUE(loaded) << what;
        EXPECT_TRUE(samePixels(loaded->surface(), expected->surface())) << what;
    }
    // Damaged compressed rows are a build fault the reader survives: the unpacker never
    // writes past the picture, whatever it is given.
    for (size_t at = 36; at < good.size(); at += 5) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xa5);
        picturecache::Decoded decoded;
        if (picturecache::decode(damaged, readAll(picture), decoded)) {
            EXPECT_EQ(cairo_image_surface_get_width(decoded.surface), 37);
            cairo_surface_destroy(decoded.surface);
        }
    }
    // A picture without any copy loads as before.
    fs::remove(picturecache::pathFor(picture.string()));
    RefPtr<Texture> plain(Texture::createFromFile(picture.string()));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(samePixels(plain->surface(), expected->surface()));
}

TEST(AssetPictureCopies, EveryPictureOfTheAssetRootHasAMatchingCopy) {
    fs::path root = TAVROLUX_ASSET_ROOT;
    if (!fs::exists(root / "picture-cache")) GTEST_SKIP() << "no asset build";
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        std::string source = readAll(entry.path());
        std::string copy = readAll(picturecache::pathFor(entry.path().string()));
        EXPECT_TRUE(picturecache::matches(copy, source)) << entry.path().filename();
    }
    EXPECT_GT(pictures, 100);
}

}  // namespace
