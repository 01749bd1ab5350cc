// What the host knows about the device: its language. Hosts set it before the game starts.
#pragma once

#include <string>

namespace engine {

// Two lower-case letters ("en", "fr", ...); "en" until a host sets it.
const std::string& deviceLanguage();
void setDeviceLanguage(const std::string& code);

// The language code of a locale name as the environment gives it ("fr_FR.UTF-8" -> "fr");
// empty for "C", "POSIX", or anything not starting with two letters.
std::string languageOfLocale(const std::string& locale);

}  // namespace engine
