/*
 * Keeps an off-screen texture and a private renderer that draws into its surface. A depth counter
 * lets drawing pairs nest, so the target opens with the outermost begin() and closes with its
 * end(), which also marks the texture changed. Clearing or visiting outside a pair opens and
 * closes one for that call alone.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    return createNode<RenderTexture>(width, height);
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), renderer_(std::make_unique<Renderer>()) {}

// Closes a target left open by a begin() without its end().
RenderTexture::~RenderTexture() {
    while (renderer_->isDrawing()) renderer_->end();
}

bool RenderTexture::init() {
    Texture* texture = Texture::createEmpty(width_, height_);
    return texture && initWithTexture(texture, Rect(0, 0, float(width_), float(height_)));
}

int RenderTexture::pixelsWide() const { return width_; }
int RenderTexture::pixelsHigh() const { return height_; }

// Nested calls only count: begin, begin, end, end takes the depth through 1, 2, 1, 0. Without a
// texture it stays 0, so the matching end() does nothing.
void RenderTexture::begin() {
    if (!texture_) return;
    if (depth_++ == 0) renderer_->begin(texture_->surface());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (depth_ == 0) return;
    if (--depth_ == 0) {
        renderer_->end();
        // Tinted and scaled copies of the old pixels are stale now.
        texture_->markDirty();
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    bool opened = depth_ == 0;
    if (opened) begin();
    // Clamped before scaling so the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    renderer_->clear({byte(r), byte(g), byte(b), byte(a)});
    if (opened) end();
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    bool opened = depth_ == 0;
    if (opened) begin();
    Node* parent = node->getParent();
    // Starts from the parent's world transform, or identity for a node without a parent.
    node->visit(*renderer_, parent ? parent->nodeToWorldTransform() : Affine::identity());
    if (opened) end();
}

void RenderTexture::draw(Renderer& renderer, const Affine& toWorld) {
    // A render texture visited into itself would read the pixels it is writing.
    if (&renderer == renderer_.get()) return;
    Sprite::draw(renderer, toWorld);
}

Image* RenderTexture::newImage() const { return Image::createWithTexture(texture_.get()); }

bool RenderTexture::saveToFile(const std::string& path) const {
    std::string full = path;
    if (full.empty() || full.front() != '/') full = FileUtils::shared().writablePath() + path;
    Image* image = newImage();
    if (!image) {
        log("RenderTexture: nothing to save to '%s'", full.c_str());
        return false;
    }
    return image->saveToFile(full);
}

}  // namespace engine
