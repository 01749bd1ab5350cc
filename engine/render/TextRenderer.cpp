#include "engine/render/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Comfortaa also covers Cyrillic; Noto Sans takes what it lacks. CJK: the Simplified
// Chinese face first (it holds kana and Hangul too); the Japanese and Korean faces follow.
constexpr const char* kFontAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="strong">
    <family>AlwaysNever</family>
    <prefer>
      <family>Comfortaa</family>
      <family>Noto Sans</family>
      <family>Noto Sans Arabic</family>
      <family>Noto Sans Devanagari</family>
      <family>Noto Sans CJK SC</family>
      <family>Noto Sans CJK JP</family>
      <family>Noto Sans CJK KR</family>
      <family>DejaVu Sans</family>
    </prefer>
  </alias>
</fontconfig>
)";

// "fonts/AlwaysNever.ttf" names the family "AlwaysNever".
std::string familyOf(const std::string& fontName) {
    std::string name = fontName;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    for (const char* ext : {".ttf", ".otf", ".TTF", ".OTF"}) {
        size_t n = std::char_traits<char>::length(ext);
        if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) name.resize(name.size() - n);
    }
    return name.empty() ? "AlwaysNever" : name;
}

// True for kana and Hangul: the scripts whose lines must not break between letters.
bool keepsWordsWhole(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0x3130 && c <= 0x318F);
}

// UTF-8 decoding of one code point at `at`; moves `at` past it.
char32_t nextCodePoint(const std::string& s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(i < s.size() ? s[i] : 0); };
    unsigned char c = byte(at);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) cp = cp << 6 | (byte(at + i) & 0x3F);
    at += 1 + extra;
    return cp;
}

// A Japanese or Korean text to lay out: a word joiner (U+2060) between two letters forbids
// the break there, so lines break at spaces and zero-width spaces only. Other text unchanged.
std::string joinWords(const std::string& text) {
    bool cjk = false;
    for (size_t at = 0; at < text.size() && !cjk;) cjk = keepsWordsWhole(nextCodePoint(text, at));
    if (!cjk) return text;
    auto breakable = [](char32_t c) { return c == ' ' || c == 0x200B || c == '\n' || c == 0x3000; };
    std::string out;
    char32_t previous = 0;
    for (size_t at = 0; at < text.size();) {
        size_t start = at;
        char32_t c = nextCodePoint(text, at);
        if (previous != 0 && !breakable(previous) && !breakable(c)) out += "\u2060";
        out.append(text, start, at - start);
        previous = c;
    }
    return out;
}

}  // namespace

bool readsRightToLeft(const std::string& text) {
    return pango_find_base_dir(text.c_str(), static_cast<int>(text.size())) == PANGO_DIRECTION_RTL;
}

int outlinePadding(const TextDefinition& definition) {
    return definition.outlineWidth > 0 ? static_cast<int>(std::ceil(definition.outlineWidth)) + 1 : 0;
}

struct TextRenderer::Layout {
    PangoLayout* layout = nullptr;
    int width = 0;       // picture size in pixels
    int height = 0;
    double originX = 0;  // where the layout's top-left corner goes in the picture
    double originY = 0;
    PangoRectangle ink{};  // of the glyphs, from the layout's top-left corner (y down)

    Layout() = default;
    Layout(Layout&& o) noexcept
        : layout(std::exchange(o.layout, nullptr)), width(o.width), height(o.height),
          originX(o.originX), originY(o.originY), ink(o.ink) {}
    ~Layout() {
        if (layout) g_object_unref(layout);
    }
};

void TextRenderer::setUpFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    FcConfig* config = FcConfigGetCurrent();
    if (!config || !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontAliases), FcTrue))
        log("TextRenderer: the font alias AlwaysNever could not be installed; labels use the default font");
}

TextRenderer& TextRenderer::shared() {
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() {
    setUpFonts();
    fontMap_ = pango_cairo_font_map_new();
    context_ = pango_font_map_create_context(fontMap_);
    // Unhinted outlines: the same shapes and advances at every size and position, as the
    // pictures are scaled and moved freely.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
}

TextRenderer::~TextRenderer() {
    if (context_) g_object_unref(context_);
    if (fontMap_) g_object_unref(fontMap_);
}

TextRenderer::Layout TextRenderer::makeLayout(const TextDefinition& def) {
    Layout out;
    out.layout = pango_layout_new(context_);
    PangoLayout* layout = out.layout;

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, familyOf(def.fontName).c_str());
    pango_font_description_set_absolute_size(font, std::max(1.0f, def.fontSize) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const std::string text = joinWords(def.text);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

    int boxW = static_cast<int>(std::lround(std::max(0.0f, def.dimensions.width)));
    int boxH = static_cast<int>(std::lround(std::max(0.0f, def.dimensions.height)));
    if (boxW > 0) {
        pango_layout_set_width(layout, boxW * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Pango mirrors left and right for right-to-left paragraphs; the label's alignment is
    // meant literally, so mirror it back.
    bool rtl = readsRightToLeft(def.text);
    PangoAlignment align = PANGO_ALIGN_CENTER;
    if (def.alignment == TextAlignment::Left) align = rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    if (def.alignment == TextAlignment::Right) align = rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, align);

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, &out.ink, &logical);
    int textW = logical.width;
    int textH = logical.height;
    out.width = boxW > 0 ? boxW : textW;
    out.height = boxH > 0 ? boxH : textH;
    // Without a box width the lines start at the logical rectangle's left edge.
    out.originX = boxW > 0 ? 0 : -logical.x;
    double free = out.height - textH;
    double share = def.verticalAlignment == VerticalTextAlignment::Top      ? 0.0
                   : def.verticalAlignment == VerticalTextAlignment::Center ? 0.5
                                                                            : 1.0;
    out.originY = std::round(free * share) - logical.y;
    int pad = outlinePadding(def);
    out.width += 2 * pad;
    out.height += 2 * pad;
    out.originX += pad;
    out.originY += pad;
    return out;
}

Texture* TextRenderer::render(const TextDefinition& def) { return paint(def, false); }

Texture* TextRenderer::renderOutline(const TextDefinition& def) {
    return def.outlineWidth > 0 ? paint(def, true) : nullptr;
}

Texture* TextRenderer::paint(const TextDefinition& def, bool outline) {
    bool boxed = def.dimensions.width > 0 && def.dimensions.height > 0;
    if (def.text.empty() && !boxed) return nullptr;
    Layout l = makeLayout(def);
    if (l.width <= 0 || l.height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, l.originX, l.originY);
    if (outline) {
        // The stroke is centred on the glyph edge: twice the width reaches outlineWidth out.
        pango_cairo_layout_path(cr, l.layout);
        cairo_set_line_width(cr, 2.0 * def.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    } else {
        pango_cairo_show_layout(cr, l.layout);
    }
    cairo_destroy(cr);
    Texture* texture = Texture::createWithSurface(surface);
    cairo_surface_destroy(surface);
    return texture;
}

TextReport TextRenderer::describe(const TextDefinition& def) {
    Layout l = makeLayout(def);
    TextReport report;
    report.size = Size(static_cast<float>(l.width), static_cast<float>(l.height));
    if (l.ink.width > 0 && l.ink.height > 0) {
        double top = l.originY + l.ink.y;  // from the picture's top, y down
        report.ink = Rect(static_cast<float>(l.originX + l.ink.x), static_cast<float>(l.height - top - l.ink.height),
                          static_cast<float>(l.ink.width), static_cast<float>(l.ink.height));
    }
    report.unknownGlyphs = pango_layout_get_unknown_glyphs_count(l.layout);
    report.lines = pango_layout_get_line_count(l.layout);
    report.rightToLeft = readsRightToLeft(def.text);
    // Line texts from the laid-out string, without the word joiners added for the layout.
    const char* laid = pango_layout_get_text(l.layout);
    for (GSList* line = pango_layout_get_lines_readonly(l.layout); line; line = line->next) {
        auto* pl = static_cast<PangoLayoutLine*>(line->data);
        std::string piece(laid + pl->start_index, static_cast<size_t>(pl->length));
        for (size_t at; (at = piece.find("\u2060")) != std::string::npos;) piece.erase(at, 3);
        report.lineTexts.push_back(piece);
    }
    PangoLayoutIter* it = pango_layout_get_iter(l.layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        report.families.emplace_back(pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "");
        pango_font_description_free(d);
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) report.glyphs.push_back(run->glyphs->glyphs[i].glyph);
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return report;
}

}  // namespace engine
