// A sprite bound to a Box2D body: before it is drawn it takes the body's position (metres
// times points per metre, 32 by default) and angle (as a clockwise rotation in degrees).
//
// The position is in the sprite's parent's space, which is taken to be the space the physics
// world is drawn in (the level layer). The body is not owned: whoever destroys it must unbind
// the sprite first (setBody(nullptr)) or remove the sprite.
#pragma once

#include <box2d/box2d.h>

#include "engine/scene/Sprite.h"
#include "engine/widgets/BodyPose.h"

namespace engine {

class BodySprite : public Sprite {
public:
    // The picture of another sprite: its texture, the whole of it.
    static BodySprite* createWithTexture(Texture* texture);
    static BodySprite* create(const std::string& fileName);

    BodySprite() = default;

    void setBody(b2Body* body);
    b2Body* getBody() const { return body_; }
    void setPointsPerMetre(float ratio) { pointsPerMetre_ = ratio; }
    float getPointsPerMetre() const { return pointsPerMetre_; }

    // Takes the body's pose now (visit does it every frame).
    void syncWithBody();

    void visit(Renderer& renderer, const Affine& parentToWorld) override;

private:
    b2Body* body_ = nullptr;
    float pointsPerMetre_ = kPointsPerMetre;
};

}  // namespace engine
