// Mock-ups of the design scene built from the written pictures with the game's own positions,
// scales, anchors and tints, one per tool, written beside the contact sheets to judge how the
// pictures work together.
#pragma once

#include <string>

namespace assetgen::design {

constexpr int kScenePreviews = 6;
bool writeScenePreview(int index, const std::string& root, const std::string& folder);

}  // namespace assetgen::design
