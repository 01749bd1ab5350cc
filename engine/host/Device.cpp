/*
 * Keeps the process-wide language code and keyboard flag, reducing each language it is given to
 * two lowercase letters.
 */
#include "engine/host/Device.h"

#include <cctype>

namespace engine {

namespace {
// A function-local static is built on first use, so it is ready even during static initialization.
std::string& language() {
    static std::string code = "en";
    return code;
}
}  // namespace

const std::string& deviceLanguage() { return language(); }

namespace {
bool g_keyboard = false;
}  // namespace

bool deviceHasKeyboard() { return g_keyboard; }
void setDeviceHasKeyboard(bool hasKeyboard) { g_keyboard = hasKeyboard; }

void setDeviceLanguage(const std::string& code) {
    std::string lower = languageOfLocale(code);
    // Unusable codes such as "C" fall back to "en", so the language is never empty.
    language() = lower.empty() ? "en" : lower;
}

// "pt_BR" gives "pt"; "eng" gives an empty string.
std::string languageOfLocale(const std::string& locale) {
    if (locale.size() < 2) return {};
    unsigned char a = static_cast<unsigned char>(locale[0]);
    unsigned char b = static_cast<unsigned char>(locale[1]);
    if (!std::isalpha(a) || !std::isalpha(b)) return {};
    // "C" and "POSIX" are not languages; a third letter means a three-letter code we lack.
    if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return {};
    return {static_cast<char>(std::tolower(a)), static_cast<char>(std::tolower(b))};
}

}  // namespace engine
