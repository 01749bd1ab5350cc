/*
 * Shows a rectangle of a texture as a node. Texture changes go through setTextureRect(), which
 * stores the rectangle and makes its size the content size, so placement by the anchor follows the
 * picture. draw() then packs texture, rectangle, flips, blend mode and displayed colour and
 * opacity into one quad for the renderer.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::create(const std::string& fileName) {
    auto* sprite = new Sprite();
    // A failed load still returns a sprite, empty but named, where createNode() would return
    // nullptr.
    sprite->initWithFile(fileName);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    Sprite* sprite = create(fileName);
    // Without a texture the rectangle is skipped, so a failed load keeps size 0 instead of taking
    // the size of rect.
    if (sprite->texture_) sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, texture ? Rect({0, 0}, texture->contentSize()) : Rect());
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    // A null frame gives an empty, unnamed sprite.
    if (frame) {
        sprite->initWithTexture(frame->getTexture(), frame->getRect());
        sprite->spriteName_ = frame->getFileName();
    }
    sprite->autorelease();
    return sprite;
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& fileName) {
    spriteName_ = fileName;
    // The cache logs the one line that names a picture it cannot load; the sprite stays
    // empty (size 0) and draws nothing.
    Texture* texture = TextureCache::shared().addImage(fileName);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    texture_ = RefPtr<Texture>(texture);
    setTextureRect(texture ? rect : Rect());
    return texture != nullptr;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = RefPtr<Texture>(texture);
    setTextureRect(texture ? Rect({0, 0}, texture->contentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture in place, unlike setTexture(nullptr), which clears
    // it. The sprite name stays as it was either way.
    if (!frame) return;
    texture_ = RefPtr<Texture>(frame->getTexture());
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getDisplayFrame() const {
    return texture_ ? SpriteFrame::create(texture_.get(), rect_) : nullptr;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rectangle, not frame objects, so a new frame from getDisplayFrame()
    // matches too.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld) {
    if (!texture_ || rect_.size.width <= 0.0f || rect_.size.height <= 0.0f) return;
    QuadDraw quad;
    quad.texture = texture_.get();
    quad.source = rect_;
    quad.toWorld = toWorld;
    quad.tint = getDisplayedColor();
    // Maps 0..255 to 0..1, so 51 becomes 0.2.
    quad.opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    quad.blend = blend_;
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    renderer.drawQuad(quad);
}

}  // namespace engine
