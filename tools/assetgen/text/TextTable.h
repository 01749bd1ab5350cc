// The translation table: read from the hand-written source, checked, and written unchanged.
#pragma once

#include <string>

namespace textgen {

// The languages of the table, in the order of every array.
constexpr int kLanguageCount = 11;
constexpr int kEnglish = 10;

// Checks `xml` is a property list dictionary whose values are arrays of 11 non-empty strings,
// entry 10 being the key, holding at least every key the game looks up. Empty when it is;
// otherwise one line saying what is wrong.
std::string checkTextTable(const std::string& xml);

}  // namespace textgen
