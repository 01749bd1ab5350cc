// Loading a skeleton's files: JSON, atlas and page picture; anything missing or broken gives
// nothing and one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/fixtures/extras/ExtrasFixtures.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonFile.h"

using namespace engine;
using extras_fixtures::LogCapture;
using extras_fixtures::path;

// Loads a skeleton through loadSkeletonFiles and checks both the result and the log. Good files
// give data, one texture per atlas page and no log line, while a missing or broken JSON or atlas
// gives an empty result. A missing page picture is milder: the result stays, with a null entry in
// pages. Each LogCapture lives only as long as the load it watches, so lines are counted per load.
TEST(SkeletonFile, LoadsJsonAtlasAndPagePicture) {
    LogCapture log;
    auto files = loadSkeletonFiles(path("two_bones.json"), path("two_bones.atlas"), 1.0f);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->data.bones.size(), 3u);
    ASSERT_EQ(files->pages.size(), 1u);
    ASSERT_TRUE(files->pages[0]);
    EXPECT_EQ(files->pages[0]->pixelsWide(), 64);
    EXPECT_TRUE(log.lines.empty());
    // The files let go of their page before the cache is emptied and the pool drained, so the
    // texture does not stay around for later tests.
    files.reset();
    TextureCache::shared().removeAllTextures();
    ReleasePool::shared().drain();
}

TEST(SkeletonFile, MissingOrBrokenFilesGiveNothingAndOneLine) {
    auto dir = std::filesystem::temp_directory_path() / "tavrolux_skeleton_file_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "broken.json") << "{\"bones\": [";
    std::ofstream(dir / "broken.atlas") << "size: 1,1\n";
    const std::string json = path("two_bones.json"), atlas = path("two_bones.atlas");
    struct Case {
        std::string json, atlas;
        const char* logged;
    };
    // Each row spoils just one of the two files, so the logged text must name that one.
    const Case cases[] = {
        {(dir / "none.json").string(), atlas, "Skeleton file not found"},
        {json, (dir / "none.atlas").string(), "Skeleton atlas not found"},
        {(dir / "broken.json").string(), atlas, "Skeleton file broken"},
        {json, (dir / "broken.atlas").string(), "Skeleton atlas broken"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(loadSkeletonFiles(c.json, c.atlas, 1.0f)) << c.logged;
        ASSERT_EQ(log.lines.size(), 1u) << c.logged;
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }

    // An atlas whose page picture is missing still loads; its regions are not drawn.
    std::ofstream(dir / "nopage.atlas") << "gone.png\nsize: 8,8\narm\n  xy: 0, 0\n  size: 4, 4\n";
    LogCapture log;
    auto files = loadSkeletonFiles(json, (dir / "nopage.atlas").string(), 1.0f);
    ASSERT_TRUE(files);
    EXPECT_FALSE(files->pages[0]);
    // Asserted rather than expected, since the next line reads the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("gone.png"), std::string::npos);
    std::filesystem::remove_all(dir);
    ReleasePool::shared().drain();
}
