// Plays an animation's frames on a sprite, each for the animation's delay per frame.
#pragma once

#include "engine/actions/Action.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Animate : public ActionInterval {
public:
    // nullptr for a null animation.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_.get(); }

protected:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    long shown_ = -1;  // index of the frame on the sprite, -1 before the first
};

}  // namespace engine
