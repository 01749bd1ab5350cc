// The eleven languages of the game, by index (LanguageID).
#pragma once

#include <string_view>

constexpr int kLanguageCount = 11;
constexpr int kEnglish = 10;

// Index of a two-letter device language code; English for any code not in the table.
int LanguageIndexForCode(std::string_view code);
// Flag picture of a language index (English for an index out of range).
const char* LanguageFlagPicture(int index);
