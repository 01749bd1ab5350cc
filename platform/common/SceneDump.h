// A scene graph as JSON, for tests, demos and bug reports. Every node is an object with:
// class, tag, z, x, y, anchor [x, y], scale [x, y], rotation, visible, opacity, color [r, g, b],
// size [w, h], bbox [x0, y0, x1, y1] (world points), sprite (the picture's name; for a menu
// item made from pictures its normal picture; else null), text (labels; else null), enabled
// (menus and menu items; else null) and children (in drawing order).
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace platform {

// Numbers are rounded to 1/10000 of a point (or of a scale step) so dumps read and diff well.
nlohmann::ordered_json dumpNode(const engine::Node* node);

}  // namespace platform
