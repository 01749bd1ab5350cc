// Actions change a node over time: the base classes.
//
// An action is started on a target (startWithTarget takes the start values from it), then
// stepped once a frame with the frame time until it is done. Interval actions map their
// elapsed time to a fraction t of their duration (0 at the start, 1 at the end) and apply
// update(t); eases reshape t. An action object runs on one target at a time: to run the
// same change on two nodes, clone() it.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at fraction t (0..1, beyond for overshooting eases).
    virtual void update(float t) {}
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a known duration (seconds); the only kind a sequence or a spawn holds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Seconds since the start.
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);

    double elapsed_ = 0.0;
    bool started_ = false;
};

// Done in its first step: call-backs, show, hide, place.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace engine
