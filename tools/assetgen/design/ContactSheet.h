// Contact sheets: grids of the written pictures with their names, for looking at them.
#pragma once

#include "design/Picture.h"

#include <string>
#include <vector>

namespace assetgen::design {

struct ContactSheet {
    std::string file;                 // e.g. design-board-1.png
    std::vector<std::string> names;   // pictures, read back from the asset root
};

std::vector<ContactSheet> planContactSheets(const PictureList& pictures);
bool writeContactSheet(const ContactSheet& sheet, const std::string& root, const std::string& folder);

}  // namespace assetgen::design
