// Screen previews: the written pictures put together where the game places them (positions in
// the 1024 x 768 layout, origin lower left, anchors, scales, rotations), so the pictures can
// be judged together as the child will see them. Written next to the contact sheets.
#pragma once

#include <string>
#include <vector>

namespace assetgen::front {

// Names of the previews writePreview can make.
std::vector<std::string> previewNames();
bool writePreview(const std::string& name, const std::string& root, const std::string& folder);

}  // namespace assetgen::front
