// Text that must fit its place in every language: a label shrunk to a width, and a caption set
// beside its arrow, measured, clear of the arrow, of what it must not cover and of the screen.
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Label.h"

// Shrinks the label's font in 2-point steps until its glyphs are at most `maxWidth` wide and,
// when `maxHeight` > 0, at most that tall (outline included), and no line of it breaks inside
// a word; never below `smallestSize`. Returns whether it fits.
bool FitLabel(engine::Label* label, float maxWidth, float maxHeight, float smallestSize);

// True when a line of the layout ends inside a word: not at a space, a zero-width space or a
// hyphen the text itself holds, nor after a Chinese character or CJK punctuation (between
// which Chinese lines may always break).
bool BreaksInsideWord(const engine::TextReport& layout);

// Which side of its arrow a caption stands on.
enum class CaptionSide { Left, Right, Above, Below };

struct CaptionPlace {
    engine::Rect arrow;                 // the arrow's box, in the caption's parent space
    CaptionSide side = CaptionSide::Right;
    engine::Rect screen;                // where the caption must stay whole
    std::vector<engine::Rect> avoid;    // boxes it must not touch (other arrows, captions, buttons)
    float gap = 8;                      // points between the caption and anything it avoids
    float smallestSize = 24;            // the font size below which it is not shrunk
};

// Sets the caption (anchored at its centre) `gap` beside the arrow on its side, centred on the
// arrow across that side and slid along it to stay on the screen; shrinks its font in
// 2-point steps until it is clear of everything. A caption that still cannot be clear at
// the smallest size is left there with one log line. Returns its box, outline included.
engine::Rect PlaceCaption(engine::Label* caption, const CaptionPlace& place);

// True when `a`, grown by `gap` on every side, overlaps `b`.
bool BoxesTouch(const engine::Rect& a, const engine::Rect& b, float gap);
