#include "engine/widgets/BodySprite.h"

namespace engine {

BodySprite* BodySprite::createWithTexture(Texture* texture) {
    auto* sprite = new BodySprite();
    Rect whole = texture ? Rect(Vec2{}, texture->contentSize()) : Rect{};
    if (!sprite->initWithTexture(texture, whole)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

BodySprite* BodySprite::create(const std::string& fileName) {
    auto* sprite = new BodySprite();
    // An unreadable picture still gives an (empty) sprite, as every sprite does.
    if (!sprite->initWithFile(fileName) && !sprite->init()) {
        sprite->release();
        return nullptr;
    }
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
    syncWithBody();
    Sprite::visit(renderer, parentToWorld);
}

}  // namespace engine
