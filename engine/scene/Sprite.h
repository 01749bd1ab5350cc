// A node that shows a picture, or part of one.
//
// The content size is the size of the rectangle shown, in points (one texture pixel is one
// point). The sprite is placed by its anchor, by default its centre. A sprite made from a
// file keeps the file name as its sprite name, which can be read and replaced.
//
// A picture that cannot be loaded gives an empty sprite: no texture, size 0, nothing drawn,
// and one log line naming the file.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite.
    static Sprite* create();
    // A picture file through the texture cache.
    static Sprite* create(const std::string& fileName);
    // Part of a picture file; `rect` in pixels, origin top left.
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Shows the whole of the new texture (null: nothing). The sprite name is unchanged.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }

    // The part of the texture shown, in pixels, origin top left; sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setDisplayFrame(SpriteFrame* frame);
    // A frame of what the sprite shows now (a new object each call).
    SpriteFrame* getDisplayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    const std::string& getSpriteName() const { return spriteName_; }
    void setSpriteName(const std::string& name) { spriteName_ = name; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& toWorld) override;

protected:
    RefPtr<Texture> texture_;
    Rect rect_;
    std::string spriteName_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Over;
};

}  // namespace engine
