// Eases: an interval action played with its time fraction reshaped by a curve. They last as
// long as the action they wrap.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// The curves themselves, t in 0..1, each 0 at 0 and 1 at 1.
float bounceOut(float t);
float backOut(float t);  // overshoots by about 10 % before settling
float elasticOut(float t, float period);
float easeInOut(float t, float rate);

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* action);
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return bounceOut(t); }
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override { return backOut(t); }
};

// `period` in fractions of the duration (0.3 is the usual spring).
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;

protected:
    EaseElasticOut(ActionInterval* action, float period) : ActionEase(action), period_(period) {}
    float ease(float t) const override { return elasticOut(t, period_); }
    float period_;
};

// Slow at both ends; `rate` is the power of the curve (1 is linear).
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

protected:
    EaseInOut(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}
    float ease(float t) const override { return easeInOut(t, rate_); }
    float rate_;
};

}  // namespace engine
