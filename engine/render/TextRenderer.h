// Text to pictures: Pango lays out UTF-8 text, cairo draws it white on transparent, and the
// label node tints the result (white times the tint is exactly the tint).
//
// The game's font name "AlwaysNever" is a fontconfig alias set up by setUpFonts(): the rounded
// Comfortaa for Latin and Cyrillic, then Noto faces for Arabic, Devanagari, Han, kana and
// Hangul. Nothing outside the process is changed.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

// Pango's own types, declared here so this header needs no Pango include.
struct _PangoFontMap;
struct _PangoContext;

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

struct TextDefinition {
    std::string text;                  // UTF-8; '\n' breaks lines
    std::string fontName = "AlwaysNever";  // a family or alias; a path or ".ttf" suffix is ignored
    float fontSize = 24.0f;            // points (= pixels of the logical layout), em height
    // Box in points; 0 in a dimension means the text's natural extent there. With a width
    // the text wraps at word boundaries (inside words only when a word is wider than the box).
    // Japanese and Korean text wraps only at spaces and at zero-width spaces (U+200B), which
    // mark the phrases of a Japanese line: their readers expect words kept whole.
    Size dimensions;
    TextAlignment alignment = TextAlignment::Center;  // of the lines within the box width
    VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
    // Points of edge drawn around every glyph (0: none). The pictures then carry a margin of
    // outlinePadding() on every side, so the edge is never cut off.
    float outlineWidth = 0.0f;
};

// True when the text's first letter with a direction reads right to left (Arabic, Hebrew).
bool readsRightToLeft(const std::string& text);

// The margin a picture of `definition` has on each side for its outline, in points.
int outlinePadding(const TextDefinition& definition);

// What a layout came to, for checks and diagnostics.
struct TextReport {
    Size size;                          // the picture's size in points
    // The box the glyphs cover, in points from the picture's lower-left corner (y up), outline
    // not included; empty for empty text.
    Rect ink;
    int unknownGlyphs = 0;              // characters no font could show
    int lines = 0;
    bool rightToLeft = false;            // the text's first strong letter reads right to left
    std::vector<std::string> lineTexts;  // the UTF-8 text of each line, as laid out
    std::vector<std::string> families;  // font family of each run, in logical order
    std::vector<unsigned> glyphs;       // glyph ids, in visual order
};

class TextRenderer {
public:
    static TextRenderer& shared();

    // Installs the "AlwaysNever" alias in the process's fontconfig configuration. Called by
    // shared(); the application calls it at start, before anything else uses fontconfig.
    static void setUpFonts();

    // A white-on-transparent picture of the text (autoreleased). Empty text without a box
    // gives nullptr: there is nothing to show.
    Texture* render(const TextDefinition& definition);
    // The outline picture of the same text (the glyphs widened by outlineWidth, white), of the
    // same size and placement as render()'s; nullptr without an outline.
    Texture* renderOutline(const TextDefinition& definition);
    TextReport describe(const TextDefinition& definition);

    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

private:
    TextRenderer();
    struct Layout;
    Layout makeLayout(const TextDefinition& definition);
    Texture* paint(const TextDefinition& definition, bool outline);

    ::_PangoFontMap* fontMap_ = nullptr;
    ::_PangoContext* context_ = nullptr;
};

}  // namespace engine
