// The main screen character's skeleton JSON: read, then every animation posed through its
// length, as the skeleton player does each frame.
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<engine::SkeletonData> skeleton = engine::parseSkeletonJson(fuzzsupport::bytes(data, size), 0.5f, error);
    if (!skeleton) return 0;
    engine::SkeletonPose pose(&*skeleton);
    pose.setToSetupPose();
    for (const engine::AnimationData& animation : skeleton->animations) {
        for (float t : {0.0f, 0.1f, 0.5f, 1.0f, 3.0f}) {
            pose.apply(animation, t);
            pose.updateWorldTransforms();
        }
    }
    return 0;
}
