#include "Classes/shell/TextFit.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {

constexpr float kShrinkStep = 2;

engine::Size InkSize(const engine::Label* label) { return label->inkBox().size; }

// The last code point of a UTF-8 string (0 for an empty one).
char32_t LastCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    size_t at = s.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(at);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < s.size(); ++i) cp = cp << 6 | (byte(at + i) & 0x3F);
    return cp;
}

bool EndsWhereALineMayBreak(char32_t c) {
    return c == ' ' || c == 0x00A0 || c == 0x200B || c == '-' || c == '/' || c == '\n' ||
           (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
           (c >= 0x3400 && c <= 0x9FFF) ||  // Chinese characters
           (c >= 0xFF00 && c <= 0xFFEF);    // full-width forms
}

// Where the caption's centre goes for its current size.
engine::Vec2 CaptionCentre(engine::Size ink, const CaptionPlace& p) {
    const engine::Rect& a = p.arrow;
    const engine::Rect& s = p.screen;
    auto slide = [](float centre, float half, float lo, float hi) {
        return hi - lo < 2 * half ? (lo + hi) / 2 : std::clamp(centre, lo + half, hi - half);
    };
    float hw = ink.width / 2, hh = ink.height / 2;
    switch (p.side) {
        case CaptionSide::Right: return {a.maxX() + p.gap + hw, slide(a.midY(), hh, s.minY(), s.maxY())};
        case CaptionSide::Left: return {a.minX() - p.gap - hw, slide(a.midY(), hh, s.minY(), s.maxY())};
        case CaptionSide::Above: return {slide(a.midX(), hw, s.minX(), s.maxX()), a.maxY() + p.gap + hh};
        case CaptionSide::Below: return {slide(a.midX(), hw, s.minX(), s.maxX()), a.minY() - p.gap - hh};
    }
    return {a.midX(), a.midY()};
}

// A caption slid against an edge ends on it up to rounding: a hundredth of a point is inside.
bool Inside(const engine::Rect& box, const engine::Rect& screen) {
    constexpr float kSlack = 0.01f;
    return box.minX() >= screen.minX() - kSlack && box.maxX() <= screen.maxX() + kSlack &&
           box.minY() >= screen.minY() - kSlack && box.maxY() <= screen.maxY() + kSlack;
}

}  // namespace

bool BoxesTouch(const engine::Rect& a, const engine::Rect& b, float gap) {
    return a.minX() - gap < b.maxX() && b.minX() < a.maxX() + gap && a.minY() - gap < b.maxY() &&
           b.minY() < a.maxY() + gap;
}

bool BreaksInsideWord(const engine::TextReport& layout) {
    for (size_t k = 0; k + 1 < layout.lineTexts.size(); ++k) {
        if (!EndsWhereALineMayBreak(LastCodePoint(layout.lineTexts[k]))) return true;
    }
    return false;
}

bool FitLabel(engine::Label* label, float maxWidth, float maxHeight, float smallestSize) {
    auto fits = [&] {
        engine::Size ink = InkSize(label);
        if (ink.width > maxWidth || (maxHeight > 0 && ink.height > maxHeight)) return false;
        return label->getDimensions().width <= 0 || !BreaksInsideWord(label->layoutReport());
    };
    while (!fits() && label->getFontSize() > smallestSize) {
        label->setFontSize(std::max(smallestSize, label->getFontSize() - kShrinkStep));
    }
    return fits();
}

engine::Rect PlaceCaption(engine::Label* caption, const CaptionPlace& place) {
    caption->setAnchorPoint({0.5f, 0.5f});
    for (;;) {
        // The glyphs' box is not centred on the label's own box: move by the difference, so
        // the glyphs themselves stand where they are wanted.
        engine::Vec2 want = CaptionCentre(InkSize(caption), place);
        caption->setPosition(want);
        engine::Rect ink = caption->inkBox();
        caption->setPosition({2 * want.x - ink.midX(), 2 * want.y - ink.midY()});
        engine::Rect box = caption->inkBox();
        // The arrow is kept `gap` away by construction; everything else is checked.
        bool clear = Inside(box, place.screen) && !BoxesTouch(box, place.arrow, place.gap * 0.5f);
        for (const engine::Rect& other : place.avoid) clear = clear && !BoxesTouch(box, other, place.gap);
        if (clear) return box;
        if (caption->getFontSize() <= place.smallestSize) {
            engine::log("Caption \"%s\" cannot stand clear of its neighbours", caption->getString().c_str());
            return box;
        }
        caption->setFontSize(std::max(place.smallestSize, caption->getFontSize() - kShrinkStep));
    }
}
