/*
 * Creates fade transitions, returning nullptr when there is no scene to change to and treating a
 * negative duration as 0.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    if (!scene) return nullptr;
    auto* transition = new TransitionFade(std::max(0.0f, duration), scene, color);
    transition->autorelease();
    return transition;
}

}  // namespace engine
