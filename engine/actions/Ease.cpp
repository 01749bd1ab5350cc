/*
 * Holds the easing curves and the actions that play another action through them. The wrapper keeps
 * the clock: its own step produces t, the curve bends it, and the inner action gets only update()
 * calls, never step(). Start and stop are passed on so that the inner action has the same target
 * for the whole run.
 */
#include "engine/actions/Ease.h"

#include <cmath>

#include "engine/base/Types.h"

namespace engine {

float bounceOut(float t) {
    // Four parabolic arcs, each lower than the one before, meeting 1 at their tops.
    constexpr float k = 7.5625f;
    // k is 2.75 squared, so this arc reaches 1 exactly at t = 1 / 2.75.
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        // Shifts t so that the arc's lowest point is at 0. For t = 0.5 the offset is about -0.045
        // and the result about 0.766; at both ends of the arc it is 0.75 + 0.25 = 1.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float backOut(float t) {
    constexpr float overshoot = 1.70158f;
    // Now runs from -1 to 0. At -1 the bracket is -1, giving 0; at 0 the product vanishes, giving
    // 1. Halfway the result is already about 1.088.
    t -= 1.0f;
    return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
}

float elasticOut(float t, float period) {
    // The ends are returned exactly, because the decaying sine is not quite zero at t = 1.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (period <= 0.0f) period = 0.3f;
    // A quarter period of shift starts the sine at -1, so the curve leaves from 0.
    float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

float easeInOut(float t, float rate) {
    // Each half of the time gets a full 0..1 power curve, the second one mirrored. With rate 2, t
    // = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), inner_(action) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Stopped first, while its target is still set, so it can undo what it put on the node.
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
ActionInterval* innerClone(const ActionInterval* inner) {
    // clone() is declared to return Action*; the cast relies on a copy being of the same kind as
    // its source.
    return static_cast<ActionInterval*>(inner->clone());
}
}  // namespace

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return action ? autoreleased(new EaseBounceOut(action)) : nullptr;
}
EaseBounceOut* EaseBounceOut::clone() const { return create(innerClone(inner_.get())); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return action ? autoreleased(new EaseBackOut(action)) : nullptr;
}
EaseBackOut* EaseBackOut::clone() const { return create(innerClone(inner_.get())); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return action ? autoreleased(new EaseElasticOut(action, period)) : nullptr;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(innerClone(inner_.get()), period_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseInOut(action, rate)) : nullptr;
}
EaseInOut* EaseInOut::clone() const { return create(innerClone(inner_.get()), rate_); }

}  // namespace engine
