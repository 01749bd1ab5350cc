/*
 * Converts between property-list XML and Value trees. Reading finds and loads the file, parses it
 * with tinyxml2 and walks the elements recursively; one bad element fails the whole parse, so no
 * partial tree gets out. Failure travels as nullopt up to readPropertyList, which logs it and
 * returns null, and the dictionary and array readers then check the root's type. Writing mirrors
 * this: writeValue recurses through the tree into a printer, and the finished text goes to
 * FileUtils.
 */
#include "engine/data/PropertyList.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/NumberText.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

// GetText gives null for an element without text, which reads as empty here. The view points into
// the XML document, so callers copy it before the document goes away.
std::string_view textOf(const XMLElement* element) {
    const char* text = element->GetText();
    return text ? std::string_view(text) : std::string_view();
}

// Converts one value element; false when the element is not a property-list value.
bool readElement(const XMLElement* element, Value& out) {
    const char* name = element->Name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        // Each round consumes two siblings: key is moved onto its value at the end of the body,
        // and the loop step then goes to the next key. A key without a value after it fails the
        // dictionary.
        for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (std::strcmp(key->Name(), "key") != 0) return false;
            const XMLElement* valueElement = key->NextSiblingElement();
            if (!valueElement) return false;
            Value value;
            if (!readElement(valueElement, value)) return false;
            // A repeated key keeps its first position but takes the last value.
            map.set(std::string(textOf(key)), std::move(value));
            key = valueElement;
        }
        out = std::move(map);
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            Value value;
            if (!readElement(child, value)) return false;
            items.push_back(std::move(value));
        }
        out = std::move(items);
        return true;
    }
    // All three become plain strings, so a date or data element is written back as a string
    // element.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        out = std::string(textOf(element));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        // Digits too large for int64_t also fail parseInteger, then go through parseReal and end
        // at the int64_t limit.
        int64_t whole = 0;
        double real = 0;
        // Some writers put "3.0" into an integer element; keep its whole part.
        if (parseInteger(textOf(element), whole)) out = whole;
        else if (parseReal(textOf(element), real)) out = wholeInt64(real);
        else return false;
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        double real = 0;
        if (!parseReal(textOf(element), real)) return false;
        out = real;
        return true;
    }
    if (std::strcmp(name, "true") == 0) {
        out = true;
        return true;
    }
    if (std::strcmp(name, "false") == 0) {
        out = false;
        return true;
    }
    // An unknown element name fails here, and every enclosing call passes the failure on.
    return false;
}

void writeValue(tinyxml2::XMLPrinter& printer, const Value& value) {
    switch (value.type()) {
        case Value::Type::Map:
            printer.OpenElement("dict");
            for (const auto& [key, item] : value.asMap()) {
                // The test comes before the key is written: readElement rejects a key that has no
                // value element.
                if (item.isNull()) continue;
                printer.OpenElement("key");
                printer.PushText(key.c_str());
                printer.CloseElement();
                writeValue(printer, item);
            }
            printer.CloseElement();
            break;
        case Value::Type::Vector:
            printer.OpenElement("array");
            // Nulls are not skipped here, so later items keep their positions; they read back as
            // empty strings.
            for (const Value& item : value.asVector()) writeValue(printer, item);
            printer.CloseElement();
            break;
        case Value::Type::Bool:
            printer.OpenElement(value.asBool() ? "true" : "false");
            printer.CloseElement();
            break;
        case Value::Type::Integer:
            printer.OpenElement("integer");
            printer.PushText(value.asString().c_str());
            printer.CloseElement();
            break;
        // The element name carries the type: 3.0 is written as "3" but still reads back as a real.
        case Value::Type::Real:
            printer.OpenElement("real");
            printer.PushText(value.asString().c_str());
            printer.CloseElement();
            break;
        case Value::Type::String:
        case Value::Type::Null:
            printer.OpenElement("string");
            if (value.isString() && !value.asString().empty()) printer.PushText(value.asString().c_str());
            printer.CloseElement();
            break;
    }
}

}  // namespace

// A null Value and nullopt differ: an empty plist element is a valid list holding nothing, while
// nullopt means broken. KeyValueStore::load relies on this to tell an empty store from a corrupt
// one. A bare value element without the plist wrapper is accepted too.
std::optional<Value> parsePropertyList(std::string_view xml) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const XMLElement* root = document.RootElement();
    if (!root) return std::nullopt;
    if (std::strcmp(root->Name(), "plist") == 0) {
        const XMLElement* first = root->FirstChildElement();
        if (!first) return Value();
        // A plist element holds one value; a second one makes the list invalid.
        if (first->NextSiblingElement()) return std::nullopt;
        root = first;
    }
    Value value;
    if (!readElement(root, value)) return std::nullopt;
    return value;
}

Value readPropertyList(const std::string& name) {
    FileUtils& files = FileUtils::shared();
    std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        log("Property list not found: %s", name.c_str());
        return {};
    }
    std::optional<std::string> text = files.readFile(path);
    if (!text) {
        log("Property list unreadable: %s", path.c_str());
        return {};
    }
    std::optional<Value> value = parsePropertyList(*text);
    if (!value) {
        log("Property list broken, read as empty: %s", path.c_str());
        return {};
    }
    // Without the move, the value inside the optional would be copied, tree and all.
    return std::move(*value);
}

ValueMap readDictionary(const std::string& name) {
    Value value = readPropertyList(name);
    // The type is checked first because map() would turn any other value into an empty dictionary
    // and hide the mismatch.
    if (value.isMap()) return std::move(value.map());
    // Null stays silent here: for a missing or broken file readPropertyList has already logged.
    if (!value.isNull()) log("Property list root is not a dictionary: %s", name.c_str());
    return {};
}

ValueVector readArray(const std::string& name) {
    Value value = readPropertyList(name);
    if (value.isVector()) return std::move(value.vector());
    if (!value.isNull()) log("Property list root is not an array: %s", name.c_str());
    return {};
}

std::string writePropertyList(const Value& root) {
    tinyxml2::XMLPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    // PushUnknown wraps its text as a markup declaration, which is how the document type gets
    // written.
    printer.PushUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    // A null root leaves the plist element empty, which parsePropertyList reads back as null.
    if (!root.isNull()) writeValue(printer, root);
    printer.CloseElement();
    // CStrSize counts the terminating zero, which must not end up in the string.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

bool savePropertyList(const Value& root, const std::string& path) {
    return FileUtils::shared().writeFileAtomically(path, writePropertyList(root));
}

}  // namespace engine
