// The main-screen character: a cheerful mechanic kid in a red cap, drawn part by part into one
// atlas page. The skeleton file (assets/skeleton/char_1.json) places the parts on its bones;
// every attachment there is one of these regions at its drawn size.
#pragma once

#include <string>
#include <vector>

#include "common/Canvas.h"

namespace textgen {

struct CharacterPart {
    std::string name;   // atlas region name
    int width, height;  // pixels, as the picture stands upright
    void (*draw)(cairo_t* cr, double w, double h);  // into (0, 0) .. (w, h), y down
};

const std::vector<CharacterPart>& characterParts();

struct PlacedPart {
    const CharacterPart* part;
    int x, y;  // top-left on the page
};

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<PlacedPart> parts;
};

// Shelf packing with a 2-pixel gap, tallest parts first; the page is a power of two.
AtlasPage packCharacter();

// The page picture and the atlas text that names it as `pageFile`.
void drawPage(const AtlasPage& page, const assetgen::Canvas& canvas);
std::string atlasText(const AtlasPage& page, const std::string& pageFile);

}  // namespace textgen
