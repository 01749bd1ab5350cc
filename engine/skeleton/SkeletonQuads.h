// Turns a posed skeleton into the quads the renderer draws, slot by slot in drawing order.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonPose.h"

namespace engine {

// `pages[i]` is the texture of atlas page i (nullptr: its regions are skipped).
// `skeletonToWorld` maps skeleton space to the world. `tint` and `opacity` multiply every
// slot's colour.
void appendSkeletonQuads(const SkeletonPose& pose, const Atlas& atlas, const std::vector<const Texture*>& pages,
                         const Affine& skeletonToWorld, Color4F tint, std::vector<QuadDraw>& out);

// Local transform of a region attachment's quad (packed region pixels, y up) into its bone's space.
Affine regionToBone(const RegionAttachment& attachment, const AtlasRegion& region);

}  // namespace engine
