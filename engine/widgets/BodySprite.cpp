/*
 * Keeps a sprite on a physics body by copying the body's position and angle into the node. The
 * copy goes one way, so while a body is bound, a position or rotation set by hand lasts only until
 * the next sync.
 */
#include "engine/widgets/BodySprite.h"

namespace engine {

// Like every sprite, a missing picture gives an empty sprite (size 0, nothing drawn), never null.
BodySprite* BodySprite::createWithTexture(Texture* texture) {
    auto* sprite = new BodySprite();
    sprite->initWithTexture(texture, texture ? Rect(Vec2{}, texture->contentSize()) : Rect{});
    sprite->autorelease();
    return sprite;
}

BodySprite* BodySprite::create(const std::string& fileName) {
    auto* sprite = new BodySprite();
    sprite->initWithFile(fileName);
    sprite->autorelease();
    return sprite;
}

void BodySprite::setBody(b2Body* body) {
    body_ = body;
    syncWithBody();
}

void BodySprite::syncWithBody() {
    if (!body_) return;
    BodyPose pose = poseOfBody(*body_, pointsPerMetre_);
    setPosition(pose.position);
    setRotation(pose.rotation);
}

void BodySprite::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Has to come before the base visit, or the sprite would be drawn with the previous pose.
    syncWithBody();
    Sprite::visit(renderer, parentToWorld);
}

}  // namespace engine
