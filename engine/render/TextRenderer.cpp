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

}  // namespace

struct TextRenderer::Layout {
    PangoLayout* layout = nullptr;
    int width = 0;       // picture size in pixels
    int height = 0;
    double originX = 0;  // where the layout's top-left corner goes in the picture
    double originY = 0;

    Layout() = default;
    Layout(Layout&& o) noexcept
        : layout(std::exchange(o.layout, nullptr)), width(o.width), height(o.height),
          originX(o.originX), originY(o.originY) {}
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
    pango_layout_set_text(layout, def.text.c_str(), static_cast<int>(def.text.size()));

    int boxW = static_cast<int>(std::lround(std::max(0.0f, def.dimensions.width)));
    int boxH = static_cast<int>(std::lround(std::max(0.0f, def.dimensions.height)));
    if (boxW > 0) {
        pango_layout_set_width(layout, boxW * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Pango mirrors left and right for right-to-left paragraphs; the label's alignment is
    // meant literally, so mirror it back.
    bool rtl = pango_find_base_dir(def.text.c_str(), static_cast<int>(def.text.size())) == PANGO_DIRECTION_RTL;
    PangoAlignment align = PANGO_ALIGN_CENTER;
    if (def.alignment == TextAlignment::Left) align = rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    if (def.alignment == TextAlignment::Right) align = rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, align);

    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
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
    return out;
}

Texture* TextRenderer::render(const TextDefinition& def) {
    bool boxed = def.dimensions.width > 0 && def.dimensions.height > 0;
    if (def.text.empty() && !boxed) return nullptr;
    Layout l = makeLayout(def);
    if (l.width <= 0 || l.height <= 0) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, l.originX, l.originY);
    pango_cairo_show_layout(cr, l.layout);
    cairo_destroy(cr);
    Texture* texture = Texture::createWithSurface(surface);
    cairo_surface_destroy(surface);
    return texture;
}

TextReport TextRenderer::describe(const TextDefinition& def) {
    Layout l = makeLayout(def);
    TextReport report;
    report.size = Size(static_cast<float>(l.width), static_cast<float>(l.height));
    report.unknownGlyphs = pango_layout_get_unknown_glyphs_count(l.layout);
    report.lines = pango_layout_get_line_count(l.layout);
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
