// Every file the manifest names must be in the built asset root: a missing picture would show
// as an empty sprite, a missing sound as silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One name a line; '#' starts a comment line; "NAME  # note" names NAME; "  shape: X" lines
// belong to the shape file above them and name no file.
std::vector<std::string> manifestNames(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t') continue;
        auto hash = line.find("  #");
        if (hash != std::string::npos) line.resize(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

TEST(Manifest, ParsesNamesWithSpacesAndNotes) {
    auto path = std::filesystem::temp_directory_path() / "tavrolux_manifest_fixture.txt";
    {
        std::ofstream out(path);
        out << "# comment\n\nother button.mp3\nLv1_BG_Ice_Back_1.jpg  # unreachable\n"
               "Ph2_Lvl_Path_Phys.plist\n  shape: Ph2_BG_Front_1\nLET'S GO ON A DRIVE .mp3\n";
    }
    EXPECT_EQ(manifestNames(path.string()),
              (std::vector<std::string>{"other button.mp3", "Lv1_BG_Ice_Back_1.jpg",
                                        "Ph2_Lvl_Path_Phys.plist", "LET'S GO ON A DRIVE .mp3"}));
    std::filesystem::remove(path);
}

TEST(Manifest, EveryNamedFileIsInTheAssetRoot) {
    auto names = manifestNames(std::string(TAVROLUX_SOURCE_DIR) + "/assets/manifest.txt");
    ASSERT_GT(names.size(), 600u);
    std::vector<std::string> missing;
    for (const auto& name : names) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(TAVROLUX_ASSET_ROOT) / name)) {
            missing.push_back(name);
        }
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << names.size()
                                 << " manifest files are missing:" << list;
}

}  // namespace
