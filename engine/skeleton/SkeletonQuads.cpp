/*
 * Builds one quad for each slot that has something to show, in slot order, so the output keeps the
 * drawing order. The slot's attachment name leads to a region attachment, then to an atlas region
 * and its page; a break in that chain skips just that slot. Bone world transforms are read as they
 * stand, so they must be updated before the call.
 */
#include "engine/skeleton/SkeletonQuads.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Affine regionToBone(const RegionAttachment& a, const AtlasRegion& region) {
    float r = degreesToRadians(a.rotation);
    float c = std::cos(r), s = std::sin(r);
    Affine place{c * a.scaleX, s * a.scaleX, -s * a.scaleY, c * a.scaleY, a.x, a.y};

    // Where the atlas gives no original size, the packed size stands in.
    float originalW = static_cast<float>(region.originalWidth > 0 ? region.originalWidth : region.width);
    float originalH = static_cast<float>(region.originalHeight > 0 ? region.originalHeight : region.height);
    // A 100 pixel original shown 50 points wide gives sx = 0.5; with offsetX 10 the packed part's
    // left edge lands at -25 + 5 = -20.
    float sx = a.width / originalW;
    float sy = a.height / originalH;
    // The packed picture sits at its offset inside the original; the original is centred on
    // the attachment's position and stretched to the attachment's size.
    Affine fit{sx, 0.0f, 0.0f, sy, -a.width * 0.5f + static_cast<float>(region.offsetX) * sx,
               -a.height * 0.5f + static_cast<float>(region.offsetY) * sy};
    Affine local = place * fit;
    if (region.rotated) {
        // The page holds the picture turned a quarter clockwise: turn it back.
        Affine upright{0.0f, 1.0f, -1.0f, 0.0f, static_cast<float>(region.width), 0.0f};
        // Sends page point (x, y) to (width - y, x), so the turned picture fills the upright width
        // by height box. It is the rightmost factor because it must act before the fit.
        local = local * upright;
    }
    return local;
}

void appendSkeletonQuads(const SkeletonPose& pose, const Atlas& atlas, const std::vector<const Texture*>& pages,
                         const Affine& skeletonToWorld, Color4F tint, std::vector<QuadDraw>& out) {
    const SkeletonData* data = pose.data();
    if (!data) return;
    for (size_t i = 0; i < pose.slots().size(); ++i) {
        const SlotPose& slot = pose.slots()[i];
        if (slot.attachment.empty()) continue;
        const RegionAttachment* a = data->findAttachment(static_cast<int>(i), slot.attachment);
        if (!a) continue;
        const AtlasRegion* region = atlas.findRegion(a->path);
        if (!region || region->page < 0 || static_cast<size_t>(region->page) >= pages.size()) continue;
        const Texture* page = pages[static_cast<size_t>(region->page)];
        if (!page) continue;
        Color4F c{tint.r * slot.color.r * a->color.r, tint.g * slot.color.g * a->color.g,
                  tint.b * slot.color.b * a->color.b, tint.a * slot.color.a * a->color.a};
        if (c.a <= 0.0f) continue;
        const BonePose& bone = pose.bones()[static_cast<size_t>(data->slots[i].bone)];

        QuadDraw q;
        q.texture = page;
        // A turned region covers height by width on the page: an upright 40 by 20 is cut out as 20
        // by 40.
        float w = static_cast<float>(region->rotated ? region->height : region->width);
        float h = static_cast<float>(region->rotated ? region->width : region->height);
        q.source = Rect(static_cast<float>(region->x), static_cast<float>(region->y), w, h);
        q.toWorld = skeletonToWorld * bone.world * regionToBone(*a, *region);
        q.tint = {channel(c.r), channel(c.g), channel(c.b)};
        q.opacity = std::clamp(c.a, 0.0f, 1.0f);
        q.blend = BlendMode::Over;
        out.push_back(q);
    }
}

}  // namespace engine
