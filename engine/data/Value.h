// A plain value as property lists and the key-value store hold it: nothing, a bool, an integer,
// a real, a string, an array of values or a dictionary of values.
//
// Reads are lenient the way the game's data needs them: a number written as text, a bool read
// as a number or a real read as an integer all convert (see the as... functions). A value of
// the wrong shape reads as an empty array or dictionary, never as an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Value;
using ValueVector = std::vector<Value>;

// A dictionary that keeps its keys in the order they were first inserted (file order for a
// property list): shape files are read "in file order". Setting an existing key replaces its
// value in place. Its inline members are defined below Value: an entry holds a Value, which
// is incomplete here.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    bool empty() const;
    std::size_t size() const;
    bool contains(std::string_view key) const;

    // The value under `key`, or nullptr.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // The value under `key`, or a null value.
    const Value& at(std::string_view key) const;

    // Inserts a null value when the key is new.
    Value& operator[](const std::string& key);
    void set(const std::string& key, Value value);
    bool erase(std::string_view key);
    void clear();

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    bool operator==(const ValueMap& other) const;

private:
    void reindex();

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}                                 // NOLINT: implicit by design
    Value(int v) : data_(static_cast<int64_t>(v)) {}            // NOLINT
    Value(unsigned v) : data_(static_cast<int64_t>(v)) {}       // NOLINT
    Value(int64_t v) : data_(v) {}                              // NOLINT
    Value(float v) : data_(static_cast<double>(v)) {}           // NOLINT
    Value(double v) : data_(v) {}                               // NOLINT
    Value(const char* v) : data_(std::string(v)) {}             // NOLINT
    Value(std::string v) : data_(std::move(v)) {}               // NOLINT
    Value(std::string_view v) : data_(std::string(v)) {}        // NOLINT
    Value(ValueVector v) : data_(std::move(v)) {}               // NOLINT
    Value(ValueMap v) : data_(std::move(v)) {}                  // NOLINT

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
    bool isString() const { return type() == Type::String; }
    bool isVector() const { return type() == Type::Vector; }
    bool isMap() const { return type() == Type::Map; }

    // Bool: non-zero numbers are true; strings "true", "yes" and non-zero numbers are true.
    bool asBool() const;
    // Integer: reals are cut towards zero; strings are parsed as decimal numbers (0 when not).
    int asInt() const;
    int64_t asInt64() const;
    // Real: strings are parsed as decimal numbers (0 when not).
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    // Text: bools read "true" / "false", numbers in their shortest exact decimal form;
    // arrays and dictionaries read empty.
    std::string asString() const;
    // A point string "{x,y}" (see pointFromString); (0, 0) for anything else.
    Vec2 asPoint() const;

    // The array or dictionary held, or an empty one.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    // Mutable access; converts this value into an (empty) array or dictionary if needed.
    ValueVector& vector();
    ValueMap& map();

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ValueVector, ValueMap> data_;
};

inline bool ValueMap::empty() const { return entries_.empty(); }
inline std::size_t ValueMap::size() const { return entries_.size(); }
inline bool ValueMap::contains(std::string_view key) const { return find(key) != nullptr; }
inline std::vector<ValueMap::Entry>::const_iterator ValueMap::begin() const { return entries_.begin(); }
inline std::vector<ValueMap::Entry>::const_iterator ValueMap::end() const { return entries_.end(); }

// "{x,y}" (blanks allowed around each number, signs and exponents too). Text that is not of
// that shape reads as (0, 0).
Vec2 pointFromString(std::string_view text);
// "{w,h}", as a point string.
Size sizeFromString(std::string_view text);
// "{{x,y},{w,h}}".
Rect rectFromString(std::string_view text);

}  // namespace engine
