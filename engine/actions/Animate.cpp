/*
 * Turns the fraction of elapsed time into a frame number counted across all loops, and sets that
 * frame on the sprite when the number changes. Starting can save the sprite's current frame, which
 * stopping puts back. On a target that is not a sprite the action runs its time and shows nothing.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops()))),
      animation_(animation) {}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Makes the first update of a new run set its frame even if the last run ended on the same
    // number.
    shown_ = -1;
    originalFrame_.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = RefPtr<SpriteFrame>(sprite->getDisplayFrame());
    }
}

void Animate::stop() {
    // Needs target_, so it must come before the base stop() clears it. The frame is restored after
    // an early stop too.
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && originalFrame_) sprite->setDisplayFrame(originalFrame_.get());
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    long perLoop = static_cast<long>(frames.size());
    long total = perLoop * static_cast<long>(std::max(1u, animation_->getLoops()));
    // With 4 frames and 2 loops total is 8: t = 0.6 gives 4, the first frame of the second loop. t
    // = 1 gives 8, which the next line caps to 7, the last frame.
    long index = static_cast<long>(std::floor(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(total)));
    index = std::min(index, total - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setDisplayFrame(frames[static_cast<size_t>(index % perLoop)].get());
}

Animate* Animate::clone() const { return create(animation_.get()); }

}  // namespace engine
