// The floor of a game screen's frame is the pixels it really covers: this counts them.
#pragma once

#include <algorithm>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

namespace bench {

inline float Area(const engine::Rect& r, const engine::Rect& clip) {
    float w = std::min(r.maxX(), clip.maxX()) - std::max(r.minX(), clip.minX());
    float h = std::min(r.maxY(), clip.maxY()) - std::max(r.minY(), clip.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

// Screen pixels covered by the pictures, labels and render textures drawn this frame; a
// scroll view clips what lies inside it.
inline double CoveredPixels(const engine::Node* node, engine::Rect clip) {
    using namespace engine;
    if (!node->isVisible()) return 0;
    Affine toWorld = node->nodeToWorldTransform();
    Size size = node->getContentSize();
    Rect box = transformRect(toWorld, Rect(0, 0, size.width, size.height));
    if (dynamic_cast<const ScrollView*>(node)) {
        float x0 = std::max(box.minX(), clip.minX()), y0 = std::max(box.minY(), clip.minY());
        float x1 = std::min(box.maxX(), clip.maxX()), y1 = std::min(box.maxY(), clip.maxY());
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    double covered = 0;
    bool draws = dynamic_cast<const Sprite*>(node) || dynamic_cast<const Label*>(node) ||
                 dynamic_cast<const RenderTexture*>(node);
    if (draws && node->getOpacity() > 0) covered += Area(box, clip);
    for (const Node* child : node->getChildren()) covered += CoveredPixels(child, clip);
    return covered;
}

}  // namespace bench
