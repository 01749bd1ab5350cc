// Loading particle files: a picture beside the file or inside it; a missing or broken file
// gives an empty system and one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/particles/ParticleFile.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using extras_fixtures::LogCapture;

TEST(ParticleFile, PictureFromBesideTheFileOrFromInside) {
    struct Case {
        const char* file;
        int width;
    };
    // named_texture names half_white.png, which lies beside it; the others name pictures that
    // do not exist and carry the picture inside.
    const Case cases[] = {{"named_texture.plist", 8}, {"burst_gzip.plist", 8}, {"ring_zlib.plist", 8}};
    for (const Case& c : cases) {
        LogCapture log;
        ParticleFile f = loadParticleFile(extras_fixtures::path(c.file));
        EXPECT_TRUE(f.loaded) << c.file;
        ASSERT_TRUE(f.texture) << c.file;
        EXPECT_EQ(f.texture->pixelsWide(), c.width);
        EXPECT_GT(f.config.maxParticles, 0);
        EXPECT_TRUE(log.lines.empty()) << c.file << ": " << (log.lines.empty() ? "" : log.lines[0]);
        // A second system from the same file shares the picture through the texture cache.
        EXPECT_EQ(loadParticleFile(extras_fixtures::path(c.file)).texture.get(), f.texture.get()) << c.file;
    }
    TextureCache::shared().removeAllTextures();
    ReleasePool::shared().drain();
}

TEST(ParticleFile, MissingOrBrokenFileIsEmptyWithOneLogLine) {
    auto dir = std::filesystem::temp_directory_path() / "tavrolux_particle_file_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "broken.plist") << "<plist><dict><key>maxParticles</key>";
    std::ofstream(dir / "array.plist") << "<plist version=\"1.0\"><array><integer>1</integer></array></plist>";
    std::ofstream(dir / "nopicture.plist")
        << "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>5</integer>"
           "<key>textureFileName</key><string>nowhere.png</string></dict></plist>";
    struct Case {
        std::string path;
        bool loaded;
        const char* logged;
    };
    const Case cases[] = {
        {(dir / "missing.plist").string(), false, "not found"},
        {(dir / "broken.plist").string(), false, "broken"},
        {(dir / "array.plist").string(), false, "broken"},
        {(dir / "nopicture.plist").string(), true, "no usable picture"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ParticleFile f = loadParticleFile(c.path);
        EXPECT_EQ(f.loaded, c.loaded) << c.path;
        if (!c.loaded) EXPECT_EQ(f.config.maxParticles, 0);
        EXPECT_FALSE(f.texture);
        ASSERT_EQ(log.lines.size(), 1u) << c.path;
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(std::filesystem::path(c.path).filename().string()), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}
