/*
 * Checks a translation property list and stops at the first problem, returning it as one line of
 * text. It parses the XML, walks the dictionary as pairs of a key and its array, and collects the
 * key names. Only when all pairs are well formed does it look for the keys in its own list, so
 * extra keys are accepted.
 */
#include "text/TextTable.h"

#include <tinyxml2.h>

#include <set>

namespace textgen {

namespace {

const char* const kKeysTheGameUses[] = {
    "Pause", "Flip", "Backward", "Forward", "Horn", "Share", "Day / Night",
    "Loading", "Loading .", "Loading . .", "Loading . . .", "GO",
    "It saves up to 20 pictures. Then newer picture will replace the oldest one!",
    "Are you sure you want to delete?",
    "Photo saved!",
};

}  // namespace

std::string checkTextTable(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::string("not XML: ") + doc.ErrorStr();
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement() : nullptr;
    if (!dict || std::string(dict->Name()) != "dict") return "the root is not a dictionary";
    std::set<std::string> keys;
    // Each pass uses up two elements: the body moves `key` on to its array, and the loop step then
    // goes to the next key.
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::string(key->Name()) != "key") return std::string("expected a key, found ") + key->Name();
        std::string name = key->GetText() ? key->GetText() : "";
        const tinyxml2::XMLElement* array = key->NextSiblingElement();
        if (!array || std::string(array->Name()) != "array") return "\"" + name + "\" has no array";
        int count = 0;
        std::string last;
        // `count` rises after each entry, so the number in a message counts from 0.
        for (const tinyxml2::XMLElement* s = array->FirstChildElement(); s; s = s->NextSiblingElement(), ++count) {
            if (std::string(s->Name()) != "string" || !s->GetText() || !*s->GetText())
                return "\"" + name + "\" entry " + std::to_string(count) + " is not a non-empty string";
            last = s->GetText();
        }
        if (count != kLanguageCount) return "\"" + name + "\" has " + std::to_string(count) + " entries";
        // With the count already known to be 11, `last` is entry 10, the English text.
        if (last != name) return "\"" + name + "\" entry 10 is not the key";
        keys.insert(name);
        key = array;
    }
    for (const char* k : kKeysTheGameUses)
        if (!keys.count(k)) return std::string("missing key \"") + k + "\"";
    return {};
}

}  // namespace textgen
