// Loading particle files: a picture beside the file or inside it; a missing or broken file
// gives an empty system and one log line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/particles/ParticleEmitter.h"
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

TEST(ParticleFile, NumbersBeyondUseAreHeldToTheNearestUsableValueWithOneLineNamingTheFile) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tavrolux_particle_limits_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "greedy.plist").string();
    // Two thousand million particles asked for more memory than any machine has; an endless
    // life and a size of 1e30 points kept them forever and drew them across everything.
    std::ofstream(path) << "<plist version=\"1.0\"><dict>"
                           "<key>maxParticles</key><integer>2000000000</integer>"
                           "<key>particleLifespan</key><real>inf</real>"
                           "<key>startParticleSize</key><real>1e30</real>"
                           "<key>finishParticleSize</key><real>-1</real>"
                           "<key>duration</key><string>nan</string>"
                           "<key>speed</key><real>-1e300</real>"
                           "<key>emissionRate</key><real>1e9</real>"
                           "<key>angle</key><real>90</real>"
                           "</dict></plist>";
    LogCapture log;
    ParticleFile f = loadParticleFile(path);
    EXPECT_TRUE(f.loaded);
    EXPECT_EQ(f.config.maxParticles, 2000);
    EXPECT_FLOAT_EQ(f.config.lifespan, 3600.0f);
    EXPECT_FLOAT_EQ(f.config.startSize, 1024.0f);
    EXPECT_FLOAT_EQ(f.config.finishSize, kSameAsStart) << "a usable value is kept";
    EXPECT_FLOAT_EQ(f.config.duration, kDurationForever) << "NaN leaves the default";
    EXPECT_FLOAT_EQ(f.config.gravity.speed, -100000.0f);
    EXPECT_FLOAT_EQ(f.config.angle, 90.0f);
    std::vector<std::string> limits;
    for (const std::string& line : log.lines)
        if (line.find("out of range") != std::string::npos) limits.push_back(line);
    ASSERT_EQ(limits.size(), 1u);
    for (const char* named : {"greedy.plist", "maxParticles", "particleLifespan", "startParticleSize", "duration",
                              "speed", "emissionRate"})
        EXPECT_NE(limits[0].find(named), std::string::npos) << named << " in " << limits[0];
    EXPECT_EQ(limits[0].find("angle"), std::string::npos) << limits[0];

    // The emitter of such a file runs: at most its held count, every one of them finite.
    ParticleEmitter emitter(f.config, 1);
    for (int frame = 0; frame < 120; ++frame) emitter.update(1.0f / 60.0f, {});
    EXPECT_EQ(emitter.particleCount(), 2000);
    for (const Particle& p : emitter.particles()) {
        ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
        ASSERT_TRUE(std::isfinite(p.size));
    }
    std::filesystem::remove_all(dir);
}
