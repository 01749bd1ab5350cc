// The eleven languages of the game in LanguageID order, each with its flag design, the file
// names of its flag and button pictures, and its own name written in its own script.
#pragma once

#include "front/Paint.h"

#include <array>

namespace assetgen::front {

using FlagDesign = void (*)(cairo_t* cr, double w, double h);

struct Language {
    const char* flagFile;   // main-screen flag
    const char* ownName;    // the language's name in that language: never translated
    const char* font;       // a family with glyphs for ownName
    const char* lang;       // Pango language tag, for the regional forms of Han characters
    FlagDesign flag;
    Rgb card;               // tint of its button
};

const std::array<Language, 11>& languages();

// The flag of `design` as a softly waving, rounded, outlined cloth in the box (x, y, w, h);
// `amp` is the height of the wave in pixels (0 for a flat flag).
void wavingFlag(cairo_t* cr, double x, double y, double w, double h, FlagDesign design, double amp, double lw);

}  // namespace assetgen::front
