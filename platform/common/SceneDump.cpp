/*
 * Turns a node and everything below it into nested JSON objects. dumpNode writes one node's fields
 * and calls itself for each child, with the small helpers supplying values that depend on the
 * node's type. ordered_json keeps keys in the order they are added, and each object has the same
 * keys, with null where a field does not apply, so dumps can be compared as text.
 */
#include "platform/common/SceneDump.h"

#include <cmath>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace platform {

using nlohmann::ordered_json;

namespace {

// Rounds to four decimals, so 0.30000001 becomes 0.3. A value like -0.00001 rounds to negative
// zero, which compares equal to 0.0 and is replaced by plain zero.
double tidy(double v) {
    double r = std::round(v * 1e4) / 1e4;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

ordered_json spriteName(const engine::Node* node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        return sprite->getSpriteName().empty() ? ordered_json(nullptr) : ordered_json(sprite->getSpriteName());
    }
    if (auto* item = dynamic_cast<const engine::MenuItemSprite*>(node)) {
        // A menu item is named by its normal image, whatever state it is in. A null image, or one
        // that is not a Sprite, fails the cast and ends in null.
        if (auto* normal = dynamic_cast<const engine::Sprite*>(item->getNormalImage()))
            return normal->getSpriteName().empty() ? ordered_json(nullptr) : ordered_json(normal->getSpriteName());
    }
    return nullptr;
}

ordered_json enabledFlag(const engine::Node* node) {
    if (auto* menu = dynamic_cast<const engine::Menu*>(node)) return menu->isEnabled();
    if (auto* item = dynamic_cast<const engine::MenuItem*>(node)) return item->isEnabled();
    // Null rather than false, so a node without the flag is not taken for a disabled one.
    return nullptr;
}

}  // namespace

ordered_json dumpNode(const engine::Node* node) {
    if (!node) return nullptr;
    engine::Size size = node->getContentSize();
    // The box is the node's own content rectangle in world coordinates, while x and y are its
    // position as stored. Children reaching outside do not widen it.
    engine::Rect box =
        engine::transformRect(node->nodeToWorldTransform(), engine::Rect(0, 0, size.width, size.height));
    engine::Color3B color = node->getColor();
    ordered_json out;
    out["class"] = node->className();
    out["tag"] = node->getTag();
    out["z"] = node->getLocalZOrder();
    out["x"] = tidy(node->getPositionX());
    out["y"] = tidy(node->getPositionY());
    out["anchor"] = {tidy(node->getAnchorPoint().x), tidy(node->getAnchorPoint().y)};
    out["scale"] = {tidy(node->getScaleX()), tidy(node->getScaleY())};
    out["rotation"] = tidy(node->getRotation());
    out["visible"] = node->isVisible();
    out["opacity"] = node->getOpacity();
    out["color"] = {color.r, color.g, color.b};
    out["size"] = {tidy(size.width), tidy(size.height)};
    out["bbox"] = {tidy(box.minX()), tidy(box.minY()), tidy(box.maxX()), tidy(box.maxY())};
    out["sprite"] = spriteName(node);
    auto* label = dynamic_cast<const engine::Label*>(node);
    out["text"] = label ? ordered_json(label->getString()) : ordered_json(nullptr);
    out["enabled"] = enabledFlag(node);
    ordered_json children = ordered_json::array();
    for (const engine::Node* child : node->getChildren()) children.push_back(dumpNode(child));
    out["children"] = std::move(children);
    return out;
}

}  // namespace platform
