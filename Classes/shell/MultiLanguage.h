// Localised text: every text is written in English in the code and used as a key into the
// table "MultiLanguage.plist" (an array of eleven translations per key, by LanguageID).
#pragma once

#include <string>

// The chosen language: the stored choice of the language popup when there is one, else the
// device language. Sets LanguageID and tells the host.
void ChooseLanguage(const std::string& deviceLanguageCode);

// The text for `key` in the current language. The table is read anew on every call. A missing
// table, key or entry gives the key itself (the English text) and one log line.
std::string VrelMultiLanguageString(const std::string& key);
