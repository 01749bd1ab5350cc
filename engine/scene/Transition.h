// A scene change with a fade through a colour (black by default), handed to
// Director::replaceScene: the old scene fades to the colour during the first half of the
// duration, the new one fades in from it during the second half.
//
// The new scene enters the stage when the transition starts (its timers and actions run
// from then on); the old one keeps running until the end and then leaves. No touch is
// dispatched while a transition runs.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, Color3B color);

    Scene* getInScene() const { return inScene_.get(); }
    float getDuration() const { return duration_; }
    Color3B getFadeColor() const { return fadeColor_; }

protected:
    TransitionFade(float duration, Scene* scene, Color3B color)
        : inScene_(scene), duration_(duration), fadeColor_(color) {}

private:
    RefPtr<Scene> inScene_;
    float duration_;
    Color3B fadeColor_;
};

}  // namespace engine
