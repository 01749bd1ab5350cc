// Loading pictures: PNG and JPEG into premultiplied ARGB32, failures as nullptr plus one log
// line, and the texture cache's sharing and purging.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives the pixel as one native 32-bit word with alpha in the top byte, then red, green and blue.
// The flush comes before the data pointer is read, so that pending cairo drawing has reached
// memory. The stride counts bytes and may include padding, so the row is found in bytes and cast
// to words only afterwards. x and y must lie inside the picture.
uint32_t pixelAt(const Texture& t, int x, int y) {
    cairo_surface_flush(t.surface());
    auto* row = cairo_image_surface_get_data(t.surface()) + y * cairo_image_surface_get_stride(t.surface());
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Collects the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    int handle;
    // The view does not own its text, so each line is copied. The sink holds this object's
    // address, so the capture has to stay where it was made until it is destroyed.
    LogCapture() { handle = addLogSink([this](std::string_view l) { lines.emplace_back(l); }); }
    // Runs before the members are destroyed, so the sink is gone before the vector it appends to.
    ~LogCapture() { removeLogSink(handle); }
};

// Gives each test its own folder as the asset root and starts it with an empty texture cache,
// because both the file settings and the cache are shared objects that outlive a test. A picture
// written here can be asked for by its bare name or by the full path the write helpers return.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the folder name keeps the tests of this fixture out of each other's
        // files.
        dir_ = fs::temp_directory_path() /
               ("tavrolux-texture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Read before the root is replaced, so that TearDown can put it back for tests outside
        // this fixture.
        oldRoot_ = FileUtils::shared().assetRoot();
        FileUtils::shared().setAssetRoot(dir_.string());
        // A texture left by an earlier test under the same name would otherwise answer in place of
        // the file written here.
        TextureCache::shared().removeAllTextures();
    }
    void TearDown() override {
        TextureCache::shared().removeAllTextures();
        // No frame loop runs in these tests, so the pool is drained by hand once the cache has let
        // go of its textures.
        ReleasePool::shared().drain();
        FileUtils::shared().setAssetRoot(oldRoot_);
        fs::remove_all(dir_);
    }
    // Writes a PNG of w x h with the given surface format, filled by `fill` (cairo drawing).
    std::string writePng(const std::string& name, int w, int h, cairo_format_t format, double r, double g,
                         double b, double a) {
        cairo_surface_t* s = cairo_image_surface_create(format, w, h);
        cairo_t* cr = cairo_create(s);
        // SOURCE stores the colour with its alpha as given instead of blending it over what is
        // there. Cairo takes the colour unpremultiplied and keeps it premultiplied, and its PNG
        // writer divides the alpha out again, so a loader has to multiply once more.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, r, g, b, a);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::string path = (dir_ / name).string();
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }
    // Writes a picture of one flat colour: 3 components make it RGB, anything else is taken as
    // greyscale. The colour must point to at least that many bytes.
    std::string writeJpeg(const std::string& name, int w, int h, int components, const unsigned char* colour) {
        std::string path = (dir_ / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr err;
        // The library reports its errors through this structure, so it is set before the
        // compressor is created.
        info.err = jpeg_std_error(&err);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, f);
        info.image_width = w;
        info.image_height = h;
        info.input_components = components;
        info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
        // The defaults are chosen from the input colour space, so that field has to be filled in
        // first.
        jpeg_set_defaults(&info);
        // Quality 100 keeps the loss small enough for a flat colour to come back within the two
        // steps the colour test allows.
        jpeg_set_quality(&info, 100, TRUE);
        jpeg_start_compress(&info, TRUE);
        // The rows are all alike, so one buffer serves for the whole height.
        std::vector<unsigned char> row(w * components);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c) row[x * components + c] = colour[c];
        // The library advances next_scanline itself as it takes each row, which is what ends the
        // loop.
        while (info.next_scanline < info.image_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // The compressor writes its last bytes in jpeg_finish_compress but does not close the
        // file, so closing comes last.
        std::fclose(f);
        return path;
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the path is returned. Binary mode leaves line endings inside them alone.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
    std::string oldRoot_;
};

TEST_F(PictureFiles, PngWithAlphaLoadsPremultiplied) {
    std::string path = writePng("half.png", 3, 2, CAIRO_FORMAT_ARGB32, 1.0, 0.5, 0.0, 0.5);
    RefPtr<Texture> t = Texture::createFromFile(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelsWide(), 3);
    EXPECT_EQ(t->pixelsHigh(), 2);
    EXPECT_EQ(cairo_image_surface_get_format(t->surface()), CAIRO_FORMAT_ARGB32);
    // The last pixel of the second row, which comes out right only if rows are stepped by the
    // stride.
    uint32_t p = pixelAt(*t, 2, 1);
    EXPECT_NEAR(int(p >> 24), 128, 1);
    EXPECT_NEAR(int((p >> 16) & 0xff), 128, 1);  // red 1.0 at alpha 0.5
    // Green 0.5 times alpha 0.5 is 0.25, and 0.25 of 255 is 63.75, so about 64. An unpremultiplied
    // load would give about 128 here.
    EXPECT_NEAR(int((p >> 8) & 0xff), 64, 1);
    EXPECT_EQ(p & 0xff, 0u);
    EXPECT_FALSE(t->isOpaque());
}

TEST_F(PictureFiles, OpaquePngAndJpegLoadWithFullAlpha) {
    const unsigned char orange[3] = {250, 128, 10};
    const unsigned char grey[1] = {100};
    struct Case {
        std::string path;
        // Alpha, red, green and blue from the top byte down: 250, 128, 10 is fa, 80, 0a, and grey
        // 100 is 64 in all three colours.
        uint32_t expected;
    } cases[] = {
        {writePng("opaque.png", 4, 4, CAIRO_FORMAT_RGB24, 0, 1, 0, 1), 0xff00ff00u},
        {writeJpeg("colour.jpg", 8, 8, 3, orange), 0xfffa800au},
        {writeJpeg("grey.jpg", 8, 8, 1, grey), 0xff646464u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RefPtr<Texture> t = Texture::createFromFile(c.path);
        ASSERT_TRUE(t);
        // RGB, greyscale and alpha-less files all have to end up in the one format the rest of
        // these tests read.
        EXPECT_EQ(cairo_image_surface_get_format(t->surface()), CAIRO_FORMAT_ARGB32);
        EXPECT_TRUE(t->isOpaque());
        uint32_t p = pixelAt(*t, 3, 3);
        // Alpha is compared exactly, since neither kind of file stores any; only the colours get a
        // tolerance.
        EXPECT_EQ(p >> 24, 255u);
        for (int shift : {16, 8, 0})  // JPEG may be off by a step or two
            EXPECT_NEAR(int((p >> shift) & 0xff), int((c.expected >> shift) & 0xff), 2) << shift;
    }
}

TEST_F(PictureFiles, WhitePicturesAreRecognised) {
    // White at a quarter alpha is about 0x40404040 once premultiplied, so white has to be judged
    // against the alpha and not as bytes of 255.
    RefPtr<Texture> white = Texture::createFromFile(writePng("w.png", 2, 2, CAIRO_FORMAT_ARGB32, 1, 1, 1, 0.25));
    RefPtr<Texture> red = Texture::createFromFile(writePng("r.png", 2, 2, CAIRO_FORMAT_ARGB32, 1, 0, 0, 1));
    EXPECT_TRUE(white->isWhite());
    EXPECT_FALSE(red->isWhite());
}

TEST_F(PictureFiles, UnreadableFilesGiveNullAndOneLineNamingTheFile) {
    // A correct eight-byte signature with no header chunk after it, so a check of the leading
    // bytes alone would let it through.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "truncated";
    struct Case {
        std::string path;
    } cases[] = {
        {(dir_ / "missing.png").string()},
        {writeBytes("garbage.png", "not a picture")},
        {writeBytes("cut.png", png)},
        {writeBytes("cut.jpg", "\xff\xd8\xff\xe0 broken")},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so the count below covers this one file.
        LogCapture log;
        EXPECT_EQ(Texture::createFromFile(c.path), nullptr) << c.path;
        ASSERT_EQ(log.lines.size(), 1u) << c.path;
        EXPECT_NE(log.lines[0].find(c.path), std::string::npos) << log.lines[0];
    }
}

TEST_F(PictureFiles, PicturesLargerThanTheGameTakesAreRefusedFromTheirHeaderWithOneLine) {
    // A JPEG of a few hundred bytes may claim 24584 x 7680 pixels: two gigabytes and seconds
    // of decoding. The header is enough to refuse it.
    const unsigned char grey[1] = {100};
    // A real 8 x 8 file is written first and only its declared size is changed, so everything
    // around the size stays well formed.
    std::string claiming = writeJpeg("claims.jpg", 8, 8, 1, grey);
    {
        std::string bytes;
        std::ifstream in(claiming, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // ff c0 is the marker of a baseline frame header, the segment that holds the picture's
        // size.
        size_t sof = bytes.find("\xff\xc0");
        ASSERT_NE(sof, std::string::npos);
        // Marker (2), length (2), precision (1), then height and width, big-endian.
        const unsigned char size[4] = {0x10, 0x04, 0x13, 0x88};  // 4100 high, 5000 wide
        // Offset 5 skips the marker, length and precision. Height lands in bytes 5 and 6 (0x1004
        // is 4100) and width in bytes 7 and 8 (0x1388 is 5000).
        for (int i = 0; i < 4; ++i) bytes[sof + 5 + i] = static_cast<char>(size[i]);
        writeBytes("claims.jpg", bytes);
    }
    struct Case {
        std::string path;
        bool loads;
        // The size as the log line has to give it, width first, although the JPEG header stores
        // the height first. The cases sit on both sides of the limit: 4096 loads, 4097 is refused,
        // and either side alone is enough.
        const char* claim;
    } cases[] = {
        {claiming, false, "5000 x 4100"},
        {writePng("wide.png", 4097, 1, CAIRO_FORMAT_ARGB32, 1, 0, 0, 1), false, "4097 x 1"},
        {writePng("tall.png", 2, 4100, CAIRO_FORMAT_RGB24, 1, 0, 0, 1), false, "2 x 4100"},
        {writePng("edge.png", 4096, 2, CAIRO_FORMAT_ARGB32, 1, 0, 0, 1), true, ""},
        {writeJpeg("edge.jpg", 2, 4096, 1, grey), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        RefPtr<Texture> t = Texture::createFromFile(c.path);
        EXPECT_EQ(t.get() != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(log.lines.empty());
            continue;
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.path), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.claim), std::string::npos) << log.lines[0];
    }
}

TEST_F(PictureFiles, CacheSharesOneTexturePerName) {
    writePng("a.png", 2, 2, CAIRO_FORMAT_ARGB32, 1, 1, 1, 1);
    TextureCache& cache = TextureCache::shared();
    Texture* first = cache.addImage("a.png");
    ASSERT_NE(first, nullptr);
    // The same pointer, not merely an equal picture: the second call has to be answered from the
    // cache.
    EXPECT_EQ(cache.addImage("a.png"), first);
    EXPECT_EQ(cache.textureForKey("a.png"), first);
    EXPECT_EQ(cache.textureForKey("b.png"), nullptr);
}

TEST_F(PictureFiles, CacheMissLogsTheNameAndTriesAgainLater) {
    TextureCache& cache = TextureCache::shared();
    {
        LogCapture log;
        EXPECT_EQ(cache.addImage("late.png"), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("late.png"), std::string::npos);
    }
    writePng("late.png", 2, 2, CAIRO_FORMAT_ARGB32, 1, 1, 1, 1);
    // The failed call must leave nothing behind under the name, or the file that has since
    // appeared would not be found.
    EXPECT_NE(cache.addImage("late.png"), nullptr);
}

TEST_F(PictureFiles, PurgingKeepsPicturesInUseAlive) {
    writePng("used.png", 2, 2, CAIRO_FORMAT_ARGB32, 1, 1, 1, 1);
    writePng("idle.png", 2, 2, CAIRO_FORMAT_ARGB32, 1, 1, 1, 1);
    TextureCache& cache = TextureCache::shared();
    // A second holder besides the cache. Being held to the end of the test, the texture also keeps
    // its address from being reused, so the last comparison can tell a new texture from the old
    // one.
    RefPtr<Texture> held = cache.addImage("used.png");  // a sprite showing it
    cache.addImage("idle.png");
    // Ends whatever references the pool still has, so that idle.png is left with the cache alone
    // and counts as unused.
    ReleasePool::shared().drain();

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("idle.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("used.png"), held.get());

    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(held->pixelsWide(), 2);  // still alive for its holder
    // The one reference left is the test's own, so the cache really gave up its share.
    EXPECT_EQ(held->referenceCount(), 1u);
    // A reload after the purge is a new texture (a picture rewritten on disk shows anew).
    EXPECT_NE(cache.addImage("used.png"), held.get());
}

TEST_F(PictureFiles, AddedTexturesAreKeptUnderTheirKey) {
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture> t = Texture::createEmpty(4, 4);
    cache.addTexture("capture", t.get());
    EXPECT_EQ(cache.textureForKey("capture"), t.get());
    // No file has this name, so the cached entry has to answer before the disk is looked at.
    EXPECT_EQ(cache.addImage("capture"), t.get());
    // Adding null under a key takes the entry away.
    cache.addTexture("capture", nullptr);
    EXPECT_EQ(cache.textureForKey("capture"), nullptr);
}

// A picture changed on disk shows its new pixels at the next use, however it was changed; a
// sprite holding the old texture keeps it; an unchanged file is not read again.
TEST_F(PictureFiles, CachedPicturesChangedOnDiskAreReadAgain) {
    // The writable folder lies outside the asset root.
    fs::path saved = dir_.string() + "-saved";
    fs::create_directories(saved);
    struct Case {
        const char* what;
        std::string name;  // asked of the cache
        std::string path;
        bool inPlace;  // rewritten through the same inode, its old time put back
    } cases[] = {
        {"an asset replaced", "asset.png", (dir_ / "asset.png").string(), false},
        {"a saved picture replaced", (saved / "car.png").string(), (saved / "car.png").string(), false},
        {"a saved picture rewritten in place", (saved / "album.png").string(), (saved / "album.png").string(), true},
    };
    TextureCache& cache = TextureCache::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes an opaque picture, red for 0 and green for 1, by the way the case asks for.
        // ASSERT needs a function returning void, and a failure in it leaves only this lambda.
        auto write = [&](double green) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 3);
            cairo_t* cr = cairo_create(s);
            cairo_set_source_rgba(cr, 1 - green, green, 0, 1);
            cairo_paint(cr);
            cairo_destroy(cr);
            std::string tmp = c.path + ".new";
            cairo_surface_write_to_png(s, tmp.c_str());
            cairo_surface_destroy(s);
            // Both pictures of one size: bytes after the PNG's end are not read.
            fs::resize_file(tmp, 256);
            if (!c.inPlace) {
                // A rename puts a different inode under the old name, so a replaced file can be
                // told apart even though its size is the same.
                fs::rename(tmp, c.path);
                return;
            }
            struct stat before {};
            // False on the first write of a case, when there are neither old times to put back nor
            // a file to open without truncating.
            bool existed = ::stat(c.path.c_str(), &before) == 0;
            {
                std::ifstream in(tmp, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), {});
                // Opening for reading and writing keeps the existing inode but fails if there is
                // no file, so trunc is added the first time to create it. Later writes cover all
                // 256 bytes, so nothing of the old picture remains.
                std::fstream out(c.path, std::ios::binary | std::ios::in | std::ios::out |
                                             (existed ? std::ios::openmode{} : std::ios::trunc));
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
            fs::remove(tmp);
            if (existed) {
                // utimensat takes the access time first and the modification time second. The
                // status change time cannot be set through it; the system moves that one on
                // itself.
                struct timespec times[2] = {before.st_atim, before.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, c.path.c_str(), times, 0), 0);
            }
        };
        write(0);
        // Held so that the old texture outlives its place in the cache, which lets its pixels be
        // read and its address be compared after the reload.
        RefPtr<Texture> old = cache.addImage(c.name);
        ASSERT_TRUE(old);
        EXPECT_EQ(pixelAt(*old, 1, 1), 0xffff0000u);
        unsigned long loads = cache.loads();
        EXPECT_EQ(cache.addImage(c.name), old.get()) << "unchanged: the same texture";
        EXPECT_EQ(cache.loads(), loads) << "unchanged: not read again";

        struct stat before {}, after {};
        ASSERT_EQ(::stat(c.path.c_str(), &before), 0);
        write(1);
        ASSERT_EQ(::stat(c.path.c_str(), &after), 0);
        // Checks the test's own set-up: with size, inode and modification time all equal, none of
        // those three can give the change away.
        if (c.inPlace) {
            // Only the bytes differ.
            ASSERT_EQ(after.st_size, before.st_size);
            ASSERT_EQ(after.st_ino, before.st_ino);
            ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        Texture* fresh = cache.addImage(c.name);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old.get());
        EXPECT_EQ(pixelAt(*fresh, 1, 1), 0xff00ff00u);
        EXPECT_EQ(pixelAt(*old, 1, 1), 0xffff0000u) << "the holder keeps what it showed";
        // Exactly one more read: the changed file is loaded once, and the lookups before it added
        // nothing.
        EXPECT_EQ(cache.loads(), loads + 1);
    }
    fs::remove_all(saved);
}

// Screens: the next screen keeps what it shares with the one before (the same objects, not
// read again) and what it keep()s, and the rest leaves the cache once it is built.
TEST_F(PictureFiles, ScreensKeepWhatTheyShareAndDropTheRest) {
    fs::path saved = dir_.string() + "-saved";
    fs::create_directories(saved);
    for (const char* name : {"shared.png", "first.png", "later.png", "second.png"}) {
        writePng(name, 2, 2, CAIRO_FORMAT_ARGB32, 1, 1, 1, 1);
    }
    std::string car = (saved / "car.png").string();
    // Left unpainted, since only the file's presence matters here.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_surface_write_to_png(s, car.c_str());
    cairo_surface_destroy(s);

    TextureCache& cache = TextureCache::shared();
    cache.beginScreen();
    Texture* shared = cache.addImage("shared.png");
    Texture* later = cache.addImage("later.png");
    cache.addImage("first.png");
    cache.addImage(car);
    cache.endScreen();
    // shared, later, first and the car: ending a screen drops none of the pictures asked for
    // during it.
    EXPECT_EQ(cache.size(), 4u) << "the screen's own pictures stay";

    unsigned long loads = cache.loads();
    cache.beginScreen();
    // The saved picture is gone as soon as the new screen begins, while asset pictures stay
    // available until it ends.
    EXPECT_EQ(cache.textureForKey(car), nullptr) << "a saved picture is not kept for the next screen";
    EXPECT_EQ(cache.addImage("shared.png"), shared);
    // Nothing is loaded by this call, as the count below shows; it only spares a picture of the
    // last screen that this one has not asked for yet.
    cache.keep("later.png");  // asked for after the build
    cache.addImage("second.png");
    cache.addImage(car);
    cache.endScreen();
    EXPECT_EQ(cache.loads(), loads + 2) << "only the new picture and the saved one are read";
    // The names come sorted, and the car's full path starts with a slash, which sorts before
    // letters. first.png is missing because the second screen neither asked for it nor kept it.
    EXPECT_EQ(cache.names(), (std::vector<std::string>{car, "later.png", "second.png", "shared.png"}));
    EXPECT_EQ(cache.addImage("later.png"), later);

    // A screen begun and never ended (its set-up failed) is ended by the next.
    cache.beginScreen();
    cache.addImage("first.png");
    cache.beginScreen();
    cache.addImage("second.png");
    cache.endScreen();
    // first.png belonged to the unfinished screen and was not asked for again, so it leaves just
    // as it would after a proper end.
    EXPECT_EQ(cache.names(), (std::vector<std::string>{"second.png"}));
    fs::remove_all(saved);
}

// Sizes from the header alone: nothing is decoded, and a file that has none gives (0, 0).
TEST_F(PictureFiles, PictureSizesComeFromTheirHeadersWithoutDecoding) {
    const unsigned char grey[1] = {100};
    // Unequal sides, so that width and height taken in the wrong order would show.
    std::string jpeg = writeJpeg("plain.jpg", 37, 21, 1, grey);
    std::string withExif;
    {
        std::ifstream in(jpeg, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // An APP1 block of 40000 bytes and fill bytes before the next marker, as cameras write.
        std::string app1 = "\xff\xe1";
        // A JPEG segment's length counts its own two bytes, hence 40002 for 40000 bytes of
        // content. It is stored high byte first: 0x9c, then 0x42.
        app1 += static_cast<char>((40002 >> 8) & 0xff);
        app1 += static_cast<char>(40002 & 0xff);
        app1 += std::string(40000, 'x');
        // The block goes right after the two-byte start marker. The added ff stands before the
        // next marker's own ff, so a reader has to jump the whole block by its length and then
        // skip the fill byte to reach the frame header.
        withExif = writeBytes("exif.jpg", bytes.substr(0, 2) + app1 + "\xff" + bytes.substr(2));
    }
    std::string png = writePng("wide.png", 300, 7, CAIRO_FORMAT_ARGB32, 1, 0, 0, 1);
    struct Case {
        std::string name;
        Size size;
        bool logs;
    } cases[] = {
        {"wide.png", {300, 7}, false},
        {jpeg, {37, 21}, false},
        {withExif, {37, 21}, false},
        {"missing.png", {0, 0}, true},
    };
    TextureCache& cache = TextureCache::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned long loads = cache.loads();
        LogCapture log;
        Size size = cache.pictureSize(c.name);
        EXPECT_EQ(size.width, c.size.width);
        EXPECT_EQ(size.height, c.size.height);
        // Only the missing file is reported; reading a size from a good header stays silent.
        EXPECT_EQ(log.lines.size(), c.logs ? 1u : 0u);
        EXPECT_EQ(cache.loads(), loads) << "nothing decoded";
        // Asking for a size leaves no entry in the cache, not even for a picture that exists.
        EXPECT_EQ(cache.size(), 0u);
    }
    // Headers that declare no usable size.
    struct Bad {
        const char* what;
        // Most of these contain zero bytes, so their lengths are given explicitly. The PNG ones
        // stop at 24 bytes: signature 8, chunk length 4, chunk name 4, width 4 and height 4. Their
        // widths are 0 and 0x1001, which is 4097, one over the limit.
        std::string bytes;
    } bad[] = {
        {"a JPEG cut before its frame", std::string("\xff\xd8\xff\xe0\x00\x10", 6) + "JFIF"},
        {"a JPEG whose scan comes first", std::string("\xff\xd8\xff\xda\x00\x02", 6)},
        {"a PNG of no pixels", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x05", 24)},
        {"a PNG too wide", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x10\x01\0\0\0\x05", 24)},
        {"not a picture", "GIF89a"},
    };
    for (const Bad& b : bad) {
        int w = -1, h = -1;
        // The bytes are handed over directly, without a file or the cache, so the result rests on
        // the header parsing alone.
        EXPECT_FALSE(picturecache::headerSize(std::string_view(b.bytes), w, h)) << b.what;
    }
}

}  // namespace
