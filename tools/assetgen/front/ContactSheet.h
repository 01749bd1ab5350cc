// Contact sheets: grids of the written pictures with their names over a checkerboard (so
// transparency shows), read back from the asset root, for looking at them.
#pragma once

#include "front/Picture.h"

#include <string>
#include <vector>

namespace assetgen::front {

struct ContactSheet {
    std::string file;                // e.g. front-main-1.png
    std::vector<std::string> names;  // pictures in the asset root
};

// Splits each sheet group of `pictures` into pages of at most 20.
std::vector<ContactSheet> planContactSheets(const PictureList& pictures);
bool writeContactSheet(const ContactSheet& sheet, const std::string& root, const std::string& folder);

}  // namespace assetgen::front
