// A node showing text: the text renderer draws it white, the node's colour tints it. Its
// content size is the size of the text picture (or of the box, when one is given); like a
// sprite it is placed by its anchor, by default its centre. An outline is drawn under the
// text in its own colour and reaches outside the content size by its width.
#pragma once

#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // `dimensions` is the text box in points (0 in a dimension: the text's own extent).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions, TextAlignment alignment,
                         VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

    Label() = default;
    bool initWithDefinition(const TextDefinition& definition);

    void setString(const std::string& text);
    const std::string& getString() const { return definition_.text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return definition_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return definition_.fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return definition_.dimensions; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return definition_.alignment; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return definition_.verticalAlignment; }
    // `width` in points; 0 removes the outline.
    void enableOutline(Color3B color, float width);
    float getOutlineWidth() const { return definition_.outlineWidth; }
    Color3B getOutlineColor() const { return outlineColor_; }
    // How the text is laid out now: its lines, direction, glyphs.
    TextReport layoutReport() const { return TextRenderer::shared().describe(definition_); }
    // The box the glyphs cover on the parent, their outline included: tighter than the
    // bounding box, which holds the whole line height.
    Rect inkBox() const;

    Texture* getTexture() const { return texture_.get(); }
    void draw(Renderer& renderer, const Affine& toWorld) override;

protected:
    void rebuild();

    TextDefinition definition_;
    RefPtr<Texture> texture_;
    RefPtr<Texture> outline_;
    Rect ink_;  // of the glyphs, in the node's own points
    Color3B outlineColor_ = Color3B::black();
};

}  // namespace engine
