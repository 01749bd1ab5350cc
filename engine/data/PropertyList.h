// XML property lists: dictionaries, arrays, strings, integers, reals, true / false; dates and
// data blobs are kept as their text. Point strings such as "{12,-3.5}" stay strings and are
// read on request (Value::asPoint, pointFromString).
//
// A file that is missing or cannot be parsed reads as an empty value, with one log line that
// names it: the game goes on with nothing rather than with half a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/Value.h"

namespace engine {

// `name` is an asset name or a path, found through FileUtils::fullPathForFilename.
Value readPropertyList(const std::string& name);
// The root dictionary (or array); empty, with a log line, when the root is of another kind.
ValueMap readDictionary(const std::string& name);
ValueVector readArray(const std::string& name);

// Parses property-list text; nullopt when it is not well-formed XML or not a property list.
// Logs nothing: callers decide what a broken list means to them.
std::optional<Value> parsePropertyList(std::string_view xml);

// The whole document, indented, with the usual declaration and document type. Null values inside a
// dictionary are left out; inside an array they are written as empty strings.
std::string writePropertyList(const Value& root);
// Writes the document atomically (FileUtils::writeFileAtomically); false when that fails.
bool savePropertyList(const Value& root, const std::string& path);

}  // namespace engine
