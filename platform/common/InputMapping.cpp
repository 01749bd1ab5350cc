/*
 * Scales window points to drawing pixels and hands out small touch ids, kept in ids_ from a
 * finger's down to its up.
 */
#include "platform/common/InputMapping.h"

#include <algorithm>

namespace platform {

TouchPoint windowToPixels(int id, float x, float y, int windowWidth, int windowHeight, int pixelsWide,
                          int pixelsHigh) {
    float sx = static_cast<float>(pixelsWide) / static_cast<float>(std::max(windowWidth, 1));
    float sy = static_cast<float>(pixelsHigh) / static_cast<float>(std::max(windowHeight, 1));
    return {id, x * sx, y * sy};
}

int FingerIds::down(int64_t finger) {
    if (int known = find(finger); known >= 0) return known;
    int id = 1;
    // The map is ordered by finger, not by id, so each raised candidate is checked against all
    // entries again. With 1 and 3 held, the new finger gets 2.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [other, used] : ids_) {
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    ids_[finger] = id;
    return id;
}

int FingerIds::find(int64_t finger) const {
    auto it = ids_.find(finger);
    return it == ids_.end() ? -1 : it->second;
}

int FingerIds::up(int64_t finger) {
    int id = find(finger);
    ids_.erase(finger);
    return id;
}

}  // namespace platform
