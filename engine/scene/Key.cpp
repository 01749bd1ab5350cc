/*
 * Turns a key into its printed name and a name back into its key, both through one table indexed
 * by the enum's value.
 */
#include "engine/scene/Key.h"

#include <array>

namespace engine {

namespace {

// Names stand in the order of the enum; the assertion below checks only their number.
constexpr std::array<const char*, 16> kNames = {"Left", "Right", "Up", "Down", "Space", "Enter", "A",      "D",
                                                "H",    "N",     "P",  "W",    "Pause", "F12",   "PageUp", "PageDown"};

static_assert(kNames.size() == static_cast<size_t>(Key::PageDown) + 1, "a name for every key");

}  // namespace

const char* keyName(Key key) {
    auto index = static_cast<size_t>(key);
    return index < kNames.size() ? kNames[index] : "?";
}

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
