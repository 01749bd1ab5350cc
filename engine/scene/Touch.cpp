/*
 * Creates touches and records their positions; setStart fills every position, so the first moveTo
 * already has a previous one to shift.
 */
#include "engine/scene/Touch.h"

namespace engine {

Touch* Touch::create(int id) {
    auto* touch = new Touch(id);
    touch->autorelease();
    return touch;
}

void Touch::setStart(Vec2 view, Vec2 points) {
    locationInView_ = previousLocationInView_ = view;
    location_ = previousLocation_ = startLocation_ = points;
}

void Touch::moveTo(Vec2 view, Vec2 points) {
    // Must precede the overwriting below, or getDelta would be zero.
    previousLocationInView_ = locationInView_;
    previousLocation_ = location_;
    locationInView_ = view;
    location_ = points;
}

}  // namespace engine
