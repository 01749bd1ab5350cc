// A picture that nodes are drawn into, shown like a sprite: the drawing canvas, captures of
// the board and of the whole screen.
//
// Its pixels map logical points 1:1 from the world origin: the world point (x, y) is the pixel
// (x, height - y), whatever the render texture's own position. A node visited into it is drawn
// with its world transform. Shown on screen, it is a sprite of its texture (anchor at the
// centre by default).
#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Sprite {
public:
    // width x height pixels (at least 1 x 1), transparent. Autoreleased.
    static RenderTexture* create(int width, int height);

    RenderTexture(int width, int height);
    bool init() override;
    std::string className() const override { return "RenderTexture"; }

    // Drawing into the pixels happens between begin() and end(); pairs may nest.
    void begin();
    // begin() and then clear().
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Sets every pixel to the straight colour (components 0..1), no blending.
    void clear(float r, float g, float b, float a);
    // Draws `node` and its children as they would appear in the world. Outside begin() /
    // end() it opens and closes a pair itself.
    void visit(Node* node);
    using Sprite::visit;
    // The renderer that draws into the pixels, for drawing without a node.
    Renderer& renderer() { return *renderer_; }

    // This node is its own sprite; kept so code can ask for "the sprite of the texture".
    Sprite* getSprite() { return this; }
    int pixelsWide() const;
    int pixelsHigh() const;

    // The pixels as a straight RGBA image, rows from the top as in an image file.
    // Autoreleased.
    Image* newImage() const;
    // PNG with alpha, written atomically. A relative path is taken inside the writable
    // folder; false (with a log line) on failure, keeping any older file.
    bool saveToFile(const std::string& path) const;

    void draw(Renderer& renderer, const Affine& toWorld) override;

protected:
    ~RenderTexture() override;

private:
    int width_;
    int height_;
    int depth_ = 0;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
