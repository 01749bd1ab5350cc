/*
 * Changes position, scale, rotation and opacity over time, and combines actions in order, side by
 * side or repeatedly. Some actions compute the value from the start and end they stored; others
 * add only the difference from what they have already applied, so several can work on one node at
 * once. Sequence, Spawn and Repeat keep the clock themselves and drive their children through
 * update() alone, while RepeatForever steps its child. Any child may run a call-back that stops
 * the whole container, so target_ is tested after a child has run.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Measured in seconds in Sequence and RepeatForever, but in runs in Repeat.
constexpr double kTimeEpsilon = 1e-6;

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// The turn from `from` to `to` the short way, in -180..180 degrees.
float shortestTurn(float from, float to) {
    // fmod keeps the sign, so diff lies within one turn either way. From 350 to 10 it is -340,
    // corrected to 20; from 0 to 270 it is 270, corrected to -90.
    float diff = std::fmod(to - from, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    return diff;
}

// The containers use their children without null checks, so nulls are dropped here. Order is kept.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* a : actions) {
        if (a) kept.emplace_back(a);
    }
    return kept;
}

// The result holds plain pointers; the create() it is passed to takes the references.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return copies;
}

}  // namespace

// ---- MoveTo / MoveBy / JumpBy ------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the node's position now, or the first update would take the gap for a
    // move made by another action.
    start_ = previous_ = target->getPosition();
    origin_ = {};
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    if (!target_) return;
    // Moves made by other actions since the last step shift the path, so a jump or a
    // move-by running alongside adds to this move instead of being overwritten.
    Vec2 now = target_->getPosition();
    // Moving from x = 0 to 100, this action leaves the node at 50 and another adds 10. The next
    // update reads 60, so origin_ becomes 10, and at t = 0.6 the node goes to 70.
    Vec2 shift = now - previous_;
    origin_ = origin_ + shift;
    // An undisturbed move ends on end_ itself, free of the rounding in start + delta.
    Vec2 next = (t == 1.0f && origin_ == Vec2()) ? end_ : start_ + origin_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without this reset a repeated run would begin by taking back the whole previous move.
    applied_ = {};
}
void MoveBy::update(float t) {
    if (!target_) return;
    // The total due at t; only what is missing is added. With a delta of 100, going from t = 0.25
    // to 0.5 adds 25, and an ease falling back from 1.1 to 1 takes 10 away.
    Vec2 want = delta_ * t;
    target_->setPosition(target_->getPosition() + (want - applied_));
    applied_ = want;
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, unsigned jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applied_ = {};
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time, `height` at its middle.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // An ease can push t past 1, where the remainder would begin another hop; the node stays on
    // the straight line instead.
    if (t >= 1.0f) hop = 0.0f;
    // 4 * hop * (1 - hop) peaks at 1 when hop is 0.5. With 2 jumps and a height of 40, t = 0.25 is
    // the top of the first hop and adds 40.
    Vec2 want(delta_.x * t, delta_.y * t + height_ * 4.0f * hop * (1.0f - hop));
    target_->setPosition(target_->getPosition() + (want - applied_));
    applied_ = want;
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

// ---- ScaleTo / ScaleBy -------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    // Sets the scale outright, so changes made to it by others during the run are overwritten.
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start values the base has just read. A node at scale 2 with a factor of 1.5 is
    // scaled to 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
// Passes the factors, not endX_ and endY_, which belong to the node of the last start.
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

// ---- RotateTo / RotateBy -----------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return create(duration, degrees, degrees);
}
RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
    return autoreleased(new RotateTo(duration, degreesX, degreesY));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fixed at the start. Going from 350 to 10 gives 20, so the run goes from -10 to 10, and -10
    // is the same heading as 350.
    diffX_ = shortestTurn(target->getRotationX(), endX_);
    diffY_ = shortestTurn(target->getRotationY(), endY_);
}
void RotateTo::update(float t) {
    // Counted back from the end, so the last step lands exactly on the target angles; the
    // start differs from the node's angle by whole turns at most.
    if (target_) target_->setRotation(endX_ - diffX_ * (1.0f - t), endY_ - diffY_ * (1.0f - t));
}
RotateTo* RotateTo::clone() const { return create(duration_, endX_, endY_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return create(duration, degrees, degrees);
}
RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
    return autoreleased(new RotateBy(duration, degreesX, degreesY));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    appliedX_ = appliedY_ = 0.0f;
}
// Adds only the turn still missing, as MoveBy does. The angle is not shortened: 720 makes two full
// turns.
void RotateBy::update(float t) {
    if (!target_) return;
    float wantX = byX_ * t;
    float wantY = byY_ * t;
    target_->setRotation(target_->getRotationX() + (wantX - appliedX_),
                         target_->getRotationY() + (wantY - appliedY_));
    appliedX_ = wantX;
    appliedY_ = wantY;
}
RotateBy* RotateBy::clone() const { return create(duration_, byX_, byY_); }

// ---- Fades and delay ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    float value = start_ + (static_cast<float>(end_) - start_) * t;
    // Clamped before the cast because an overshooting ease can leave the byte range: 280 would
    // wrap to 24.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))));
}
FadeTo* FadeTo::clone() const { return create(duration_, end_); }

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return create(duration_); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
DelayTime* DelayTime::clone() const { return create(duration_); }

// ---- Sequence ----------------------------------------------------------------------------

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(0.0f), actions_(std::move(actions)) {
    // starts_ holds the sum of the durations before each child. Durations 1, 0 and 2 give starts
    // 0, 1 and 1, and a total of 3.
    float at = 0.0f;
    for (const auto& a : actions_) {
        starts_.push_back(at);
        at += a->getDuration();
    }
    duration_ = at;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(keepNonNull(actions)));
}

// No child is started here. Each starts when its turn comes, so that it reads the node as the
// children before it left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier children were stopped as they finished and later ones have not started, so only the
    // current one can need it.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double time = t >= 1.0f ? duration_ : std::max(0.0, static_cast<double>(t) * duration_);
    // One update may finish several children. With durations 1, 0 and 2 and time 1.5, the first is
    // finished, the second starts and finishes at once, and the third starts and gets (1.5 - 1) /
    // 2 = 0.25.
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = starts_[current_];
        double end = start + action->getDuration();
        // At t = 1 every remaining child is finished, whatever rounding did to the summed start
        // times.
        if (t >= 1.0f || time + kTimeEpsilon >= end) {
            action->update(1.0f);
            // A call-back may have stopped this sequence (and with it the action).
            if (!target_) return;
            // Clears the child's target and lets it clean up before the next child reads the node.
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        action->update(static_cast<float>((time - start) / action->getDuration()));
        break;
    }
}

Sequence* Sequence::clone() const { return create(clones(actions_)); }

// ---- Spawn -------------------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(0.0f), actions_(std::move(actions)) {
    // The longest child sets the length. With no children it stays 0, and the spawn is done in its
    // first step.
    for (const auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(keepNonNull(actions)));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Children that ended on their own have been stopped already.
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double time = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        float d = action->getDuration();
        // The longest action follows t itself (eases may overshoot 1); shorter ones end at
        // their own duration.
        float local = 1.0f;
        // With children of 2 and 0.5 seconds, t = 0.5 is time 1: the longer gets 0.5, the shorter
        // is capped at 1 and stopped. A child of duration 0 beside a longer one keeps local = 1
        // and so runs in the first update.
        if (d >= duration_) {
            local = t;
        } else if (d > 0.0f) {
            local = static_cast<float>(std::min(1.0, time / d));
        }
        action->update(local);
        // The child may have stopped this spawn, which has then stopped the other children too.
        if (!target_) return;
        if (t >= 1.0f || (d < duration_ && local >= 1.0f)) {
            finished_[i] = true;
            action->stop();
        }
    }
}

Spawn* Spawn::clone() const { return create(clones(actions_)); }

// ---- Repeat / RepeatForever --------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With times 0 the inner action is never started, and stop() leaves it alone for the same
    // reason.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run completed_ equals times_ and the inner action is already stopped.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // Progress counted in runs. With 3 times and t = 0.5 it is 1.5: the first run is finished, the
    // second started and updated to 0.5. A long frame can finish several runs in the loop below.
    double runs = t >= 1.0f ? times_ : std::max(0.0, static_cast<double>(t)) * times_;
    while (completed_ < times_ && runs + kTimeEpsilon >= completed_ + 1.0) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // Starting again makes the inner action read the node's present state, so relative changes
        // add up from run to run.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) inner_->update(static_cast<float>(runs - completed_));
}

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // Uses step() rather than update(), as there is no total duration to take a fraction of; the
    // inner action's own clock tells when a run ends.
    inner_->step(dt);
    // The step may have stopped this action, and then the inner one must not be started again.
    if (!target_ || !inner_->isDone()) return;
    double over = 0.0;
    if (auto* interval = dynamic_cast<ActionInterval*>(inner_.get())) {
        // Read before the restart sets the elapsed time to 0. A 1 second action that reached 1.02
        // passes 0.02 on to its next run; instant actions have no clock and leave this at 0. If
        // the excess is longer than a run, what remains stays in the inner clock for the next
        // frame.
        over = interval->getElapsed() - interval->getDuration();
    }
    inner_->stop();
    inner_->startWithTarget(target_);
    // Carry the time past the end into the next run; an action of duration 0 is applied
    // once per frame, not again here.
    if (over > kTimeEpsilon && inner_->getDuration() > 0.0f) inner_->step(static_cast<float>(over));
}

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<FiniteTimeAction*>(inner_->clone()));
}

}  // namespace engine
