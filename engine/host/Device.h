// What the host knows about the device: its language, and whether it has a keyboard. Hosts set
// them before the game starts.
#pragma once

#include <string>

namespace engine {

// Two lower-case letters ("en", "fr", ...); "en" until a host sets it.
const std::string& deviceLanguage();
void setDeviceLanguage(const std::string& code);

// True on a computer (the desktop host, and the headless runner that plays its scripts): the
// game then shows which key does what. False until a host says so, as on a phone.
bool deviceHasKeyboard();
void setDeviceHasKeyboard(bool hasKeyboard);

// The language code of a locale name as the environment gives it ("fr_FR.UTF-8" -> "fr");
// empty for "C", "POSIX", or anything not starting with two letters.
std::string languageOfLocale(const std::string& locale);

}  // namespace engine
