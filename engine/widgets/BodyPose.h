// Where a Box2D body shows on screen: its position in points (32 points per metre by default)
// and its angle as a node rotation (degrees, clockwise positive; Box2D turns counter-clockwise
// in radians).
#pragma once

#include <box2d/box2d.h>

#include "engine/base/Types.h"

namespace engine {

constexpr float kPointsPerMetre = 32.0f;

struct BodyPose {
    Vec2 position;   // points, in the space the body's world is drawn in
    float rotation;  // degrees clockwise
};

inline BodyPose poseOfBody(const b2Body& body, float pointsPerMetre = kPointsPerMetre) {
    b2Vec2 p = body.GetPosition();
    return {{p.x * pointsPerMetre, p.y * pointsPerMetre}, -radiansToDegrees(body.GetAngle())};
}

}  // namespace engine
