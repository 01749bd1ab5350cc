/*
 * Finds a language's table index from a device code and its flag picture from the index; both
 * lookups fall back to English instead of failing.
 */
#include "Classes/shell/Languages.h"

#include <array>
#include <cctype>
#include <string>

namespace {

struct Language {
    const char* code;
    const char* flag;
};

// The row number is the LanguageID, so rows must not be reordered, and English stays last because
// the search stops before it.
constexpr std::array<Language, kLanguageCount> kLanguages{{
    {"zh", "Chinese.png"},
    {"fr", "French.png"},
    {"de", "German.png"},
    {"es", "Spanish.png"},
    {"ru", "Russian.png"},
    {"ko", "Korian.png"},
    {"ja", "Japanese.png"},
    {"nl", "Dutch.png"},
    {"ar", "Arabic.png"},
    {"hi", "Hindi.png"},
    {"en", "English.png"},
}};

}  // namespace

int LanguageIndexForCode(std::string_view code) {
    std::string lower;
    // Only two letters count, in either case: "FR-ca" becomes "fr", index 1.
    for (char c : code.substr(0, 2)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < kEnglish; ++i) {
        if (lower == kLanguages[i].code) return i;
    }
    return kEnglish;
}

const char* LanguageFlagPicture(int index) {
    if (index < 0 || index >= kLanguageCount) index = kEnglish;
    return kLanguages[index].flag;
}
