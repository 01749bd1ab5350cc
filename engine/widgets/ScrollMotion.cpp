#include "engine/widgets/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Within this distance (points) of the range the spring snaps onto the end.
constexpr float kSnapDistance = 0.5f;
}  // namespace

void ScrollMotion::setSizes(float viewHeight, float contentHeight) {
    viewHeight_ = std::max(0.0f, viewHeight);
    contentHeight_ = std::max(0.0f, contentHeight);
    offset_ = std::clamp(offset_, minOffset(), maxOffset());
}

float ScrollMotion::minOffset() const { return std::min(0.0f, viewHeight_ - contentHeight_); }

void ScrollMotion::setOffset(float offset) {
    offset_ = std::clamp(offset, minOffset(), maxOffset());
    velocity_ = 0.0f;
}

float ScrollMotion::clampOvershoot(float offset) const {
    float limit = viewHeight_ * kMaxOvershoot;
    return std::clamp(offset, minOffset() - limit, maxOffset() + limit);
}

void ScrollMotion::beginDrag() {
    dragging_ = true;
    velocity_ = 0.0f;
}

void ScrollMotion::dragBy(float dy, float dt) {
    if (!dragging_) return;
    // The share of the move that lies past an end is damped; the share inside the range is not.
    float target = offset_ + dy;
    float next = target;
    if (dy > 0.0f && target > maxOffset()) {
        float from = std::max(offset_, maxOffset());
        next = from + (target - from) * kRubberBand;
    } else if (dy < 0.0f && target < minOffset()) {
        float from = std::min(offset_, minOffset());
        next = from + (target - from) * kRubberBand;
    }
    next = clampOvershoot(next);
    float applied = next - offset_;
    offset_ = next;
    if (dt > 0.0f) velocity_ = applied / dt;
}

void ScrollMotion::endDrag() {
    dragging_ = false;
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0.0f;
}

void ScrollMotion::update(float dt) {
    if (dragging_ || dt <= 0.0f) return;
    float frames = dt / kFrame;
    if (velocity_ != 0.0f) {
        offset_ = clampOvershoot(offset_ + velocity_ * dt);
        // Past an end the flick dies fast so the spring can bring the content back.
        float keep = inRange() ? kDecelerationPerFrame : kDecelerationPerFrame * 0.5f;
        velocity_ *= std::pow(keep, frames);
        if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0.0f;
    }
    if (!inRange() && velocity_ == 0.0f) {
        float target = std::clamp(offset_, minOffset(), maxOffset());
        float share = 1.0f - std::pow(1.0f - kSpringPerFrame, frames);
        offset_ += (target - offset_) * share;
        if (std::fabs(target - offset_) < kSnapDistance) offset_ = target;
    }
}

}  // namespace engine
