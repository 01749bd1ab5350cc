// File lookup in the asset root, the writable folder and atomic writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "assets");
        fs::create_directories(folder / "data");
        files.setAssetRoot((folder / "assets").string());
        files.setWritablePath((folder / "data").string());
    }
    void TearDown() override {
        files.setAssetRoot("");
        files.setWritablePath("");
    }
    std::vector<std::string> listing(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    FileUtils& files = FileUtils::shared();
    testsupport::TempFolder temp{"file_test"};
    const fs::path& folder = temp.path;
};

using testsupport::EnvOverride;

}  // namespace

TEST_F(Files, AssetNamesResolveInTheAssetRoot) {
    std::ofstream(folder / "assets" / "other button.mp3") << "x";
    EXPECT_EQ(files.fullPathForFilename("other button.mp3"), (folder / "assets" / "other button.mp3").string());
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    // Absolute paths (the writable folder's pictures) are used as they are.
    std::string saved = files.writablePath() + "Dorsk_Car_Photo_Car_0.png";
    std::ofstream(saved) << "x";
    EXPECT_EQ(files.fullPathForFilename(saved), saved);
    EXPECT_EQ(files.fullPathForFilename(files.writablePath() + "none.png"), "");
    EXPECT_TRUE(files.isFileExist("other button.mp3"));
    EXPECT_TRUE(files.isFileExist(saved));
    EXPECT_FALSE(files.isFileExist("missing.png"));
}

TEST_F(Files, WritableFolderDefaultsFollowXdgThenHome) {
    fs::path xdg = folder / "xdg";
    fs::path home = folder / "home";
    files.setWritablePath("");
    {
        EnvOverride data("XDG_DATA_HOME", xdg.c_str());
        EXPECT_EQ(files.writablePath(), (xdg / "tavrolux").string() + "/");
        EXPECT_TRUE(fs::is_directory(xdg / "tavrolux"));
    }
    files.setWritablePath("");
    {
        EnvOverride data("XDG_DATA_HOME", nullptr);
        EnvOverride homeVar("HOME", home.c_str());
        EXPECT_EQ(files.writablePath(), (home / ".local/share/tavrolux").string() + "/");
        EXPECT_TRUE(fs::is_directory(home / ".local/share/tavrolux"));
    }
    files.setWritablePath((folder / "given" / "deep").string());
    EXPECT_EQ(files.writablePath(), (folder / "given" / "deep").string() + "/");
    EXPECT_TRUE(fs::is_directory(folder / "given" / "deep"));
}

TEST_F(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    std::string path = files.writablePath() + "Dorsk_Car_0.xml";
    ASSERT_TRUE(files.writeFileAtomically(path, "old contents, rather long"));
    std::string binary("png\0data\xff", 9);
    ASSERT_TRUE(files.writeFileAtomically(path, binary));
    EXPECT_EQ(files.readFile(path), binary);
    EXPECT_EQ(listing(folder / "data"), std::vector<std::string>{"Dorsk_Car_0.xml"});
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(Files, FailedWriteKeepsTheOldFileAndSaysWhy) {
    std::string kept = files.writablePath() + "Image_Save.png";
    ASSERT_TRUE(files.writeFileAtomically(kept, "old"));
    fs::create_directories(folder / "data" / "a folder");

    struct Case { std::string path; };
    const Case cases[] = {
        {(folder / "no such folder" / "x.png").string()},
        {(folder / "data" / "a folder").string()},  // a folder cannot be replaced by a file
        {files.writablePath()},                      // no file name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::LogCapture capture;
        EXPECT_FALSE(files.writeFileAtomically(c.path, "new"));
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    EXPECT_EQ(files.readFile(kept), "old");
    EXPECT_EQ(listing(folder / "data"), (std::vector<std::string>{"Image_Save.png", "a folder"}));
}

TEST_F(Files, WriteListenersGetTheNameInsideTheWritableFolder) {
    std::vector<FileEvent> events;
    int handle = files.addWriteListener([&](const FileEvent& e) { events.push_back(e); });
    files.writeFileAtomically(files.writablePath() + "Dorsk_Car_Photo_Album_4.png", "a");
    files.writeFileAtomically((folder / "outside.txt").string(), "b");
    files.writeFileAtomically((folder / "missing" / "x").string(), "c");  // failed: not told
    files.removeWriteListener(handle);
    files.writeFileAtomically(files.writablePath() + "unheard", "d");

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].op, "write");
    EXPECT_EQ(events[0].name, "Dorsk_Car_Photo_Album_4.png");
    EXPECT_EQ(events[1].name, (folder / "outside.txt").string());
}

TEST_F(Files, ReadFileOfAMissingPathIsEmpty) {
    EXPECT_FALSE(files.readFile((folder / "nothing").string()).has_value());
    std::ofstream(folder / "empty");
    EXPECT_EQ(files.readFile((folder / "empty").string()), std::string());
}
