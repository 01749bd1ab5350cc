/*
 * Keeps a text's definition and the pictures drawn from it, and paints them as tinted quads. A
 * change to the text, font, box, alignment or outline width goes through rebuild(), which has the
 * pictures drawn again and derives the content size and the glyphs' box from them. Colours are
 * applied in draw(), so recolouring needs no new picture. Both methods must allow for the outline
 * padding in the same way, or the text and its measured box drift apart.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     Size dimensions, TextAlignment alignment,
                     VerticalTextAlignment verticalAlignment) {
    TextDefinition definition;
    definition.text = text;
    definition.fontName = fontName;
    definition.fontSize = fontSize;
    definition.dimensions = dimensions;
    definition.alignment = alignment;
    definition.verticalAlignment = verticalAlignment;
    auto* label = new Label();
    label->initWithDefinition(definition);
    label->autorelease();
    return label;
}

bool Label::initWithDefinition(const TextDefinition& definition) {
    anchor_ = {0.5f, 0.5f};
    definition_ = definition;
    rebuild();
    return true;
}

void Label::rebuild() {
    texture_ = RefPtr<Texture>(TextRenderer::shared().render(definition_));
    outline_ = RefPtr<Texture>(TextRenderer::shared().renderOutline(definition_));
    Size size = texture_ ? texture_->contentSize() : Size();
    // The picture carries the padding on each side, which layout must not count: 60 high with a
    // pad of 5 gives a content height of 50. Without a picture the clamps below keep the size from
    // going negative.
    float pad = static_cast<float>(outlinePadding(definition_));
    size.width = std::max(0.0f, size.width - 2 * pad);
    size.height = std::max(0.0f, size.height - 2 * pad);
    // The picture's corner is at (-pad, height + pad - picture height) in the node's points.
    Rect ink = texture_ ? TextRenderer::shared().describe(definition_).ink : Rect();
    float pictureHeight = texture_ ? texture_->contentSize().height : 0;
    // Taken before size receives the fixed box below. For that picture the offset is 50 + 5 - 60 =
    // -5 without a box, and 100 + 5 - 60 = 45 in a box 100 high.
    float boxHeight = definition_.dimensions.height > 0 ? definition_.dimensions.height : size.height;
    ink_ = Rect(ink.minX() - pad, ink.minY() + boxHeight + pad - pictureHeight, ink.size.width, ink.size.height);
    // A fixed box keeps its size even when the text is shorter (or empty).
    if (definition_.dimensions.width > 0) size.width = definition_.dimensions.width;
    if (definition_.dimensions.height > 0) size.height = definition_.dimensions.height;
    setContentSize(size);
}

void Label::setString(const std::string& text) {
    // An unchanged value returns before any picture is drawn again; the other setters do the same.
    if (text == definition_.text) return;
    definition_.text = text;
    rebuild();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == definition_.fontName) return;
    definition_.fontName = fontName;
    rebuild();
}

void Label::setFontSize(float size) {
    if (size == definition_.fontSize) return;
    definition_.fontSize = size;
    rebuild();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == definition_.dimensions) return;
    definition_.dimensions = dimensions;
    rebuild();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    if (alignment == definition_.alignment) return;
    definition_.alignment = alignment;
    rebuild();
}

void Label::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (alignment == definition_.verticalAlignment) return;
    definition_.verticalAlignment = alignment;
    rebuild();
}

void Label::enableOutline(Color3B color, float width) {
    // Stored before the width test: the colour is only a tint, so changing it alone needs no
    // rebuild. A negative width counts as 0.
    outlineColor_ = color;
    width = std::max(0.0f, width);
    if (width == definition_.outlineWidth) return;
    definition_.outlineWidth = width;
    rebuild();
}

Rect Label::inkBox() const {
    // Grown before the transform, so the outline scales with the node: ink of 40 x 20 at (3, 4)
    // with width 2 becomes 44 x 24 at (1, 2).
    float edge = definition_.outlineWidth;
    return transformRect(nodeToParentTransform(), Rect(ink_.minX() - edge, ink_.minY() - edge,
                                                       ink_.size.width + 2 * edge, ink_.size.height + 2 * edge));
}

void Label::draw(Renderer& renderer, const Affine& toWorld) {
    if (!texture_) return;
    Size picture = texture_->contentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    // The picture fills the box from its top: its lower-left corner sits at the box height
    // minus the picture height (the renderer already placed the text inside the box). An
    // outline's margin lies outside the box on every side.
    float pad = static_cast<float>(outlinePadding(definition_));
    Affine place = toWorld * Affine::translation(-pad, contentSize_.height + pad - picture.height);
    float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    // Drawn first so that the text covers it. It shares the text's place and opacity but not the
    // node's colour.
    if (outline_) {
        QuadDraw edge;
        edge.texture = outline_.get();
        edge.source = Rect({0, 0}, outline_->contentSize());
        edge.toWorld = place;
        edge.tint = outlineColor_;
        edge.opacity = opacity;
        renderer.drawQuad(edge);
    }
    QuadDraw quad;
    quad.texture = texture_.get();
    quad.source = Rect({0, 0}, picture);
    quad.toWorld = place;
    quad.tint = getDisplayedColor();
    quad.opacity = opacity;
    renderer.drawQuad(quad);
}

}  // namespace engine
