// Reading a skeleton: its JSON, its atlas and the atlas's page pictures (found beside the atlas,
// loaded through the texture cache).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonFiles {
    SkeletonData data;
    Atlas atlas;
    std::vector<RefPtr<Texture>> pages;  // one per atlas page; null where a picture is missing
};

// nullptr, with one log line naming the file and the reason, when the JSON or the atlas is
// missing or broken. A missing page picture logs one line and leaves its regions undrawn.
std::shared_ptr<const SkeletonFiles> loadSkeletonFiles(const std::string& jsonName, const std::string& atlasName,
                                                       float scale);

}  // namespace engine
