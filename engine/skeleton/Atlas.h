// A texture atlas in the text format skeletal animation tools write: one or more pages (a
// picture file each), every page followed by its named regions.
//
//   char_1.png
//   size: 512,512
//   format: RGBA8888
//   filter: Linear,Linear
//   repeat: none
//   head
//     rotate: false
//     xy: 2, 2
//     size: 120, 140
//     orig: 120, 140
//     offset: 0, 0
//     index: -1
//
// Region rectangles are pixels of the page, origin top left.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string file;
    int width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;                // top-left corner on the page
    int width = 0, height = 0;       // packed size, as the picture stands upright
    bool rotated = false;            // stored turned 90 degrees clockwise on the page
    int originalWidth = 0, originalHeight = 0;  // before transparent margins were cut
    int offsetX = 0, offsetY = 0;    // of the packed picture inside the original, from bottom left
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(std::string_view name) const;
};

// Parses atlas text. On a broken file returns nothing and sets `error` to one line saying why.
std::optional<Atlas> parseAtlas(std::string_view text, std::string& error);

}  // namespace engine
