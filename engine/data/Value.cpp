/*
 * Holds the ordered dictionary, the lenient conversions of Value and the parsers for point, size
 * and rectangle strings. ValueMap keeps its entries in a vector for order and a hash index from
 * key to position for lookup; the two must change together. The conversions switch on the held
 * type and send text through NumberText, so unreadable input gives zero, false or empty instead of
 * an error. The geometry parsers share splitPair, which also handles nested pairs.
 */
#include "engine/data/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/data/NumberText.h"

namespace engine {

namespace {

// Shared empties let at(), asVector() and asMap() return references even when there is nothing to
// refer to.
const Value kNullValue;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

}  // namespace

// ---- ValueMap ----

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) set(key, value);
}

// The pointer leads into entries_, so adding a new key or erasing one can invalidate it.
const Value* ValueMap::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value* ValueMap::find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const Value& ValueMap::at(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : kNullValue;
}

Value& ValueMap::operator[](const std::string& key) {
    if (Value* v = find(key)) return *v;
    // The size before the append is the new entry's position: with two entries present, the key is
    // indexed at 2 and lands there.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, Value());
    return entries_.back().second;
}

// The value is taken by copy, so an item of this same map can be passed even though adding the key
// may move the entries.
void ValueMap::set(const std::string& key, Value value) { (*this)[key] = std::move(value); }

bool ValueMap::erase(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts the later entries: without "b" in a, b, c, the position of "c" drops from 2
    // to 1, so the index is rebuilt. This makes erase linear in the map's size.
    reindex();
    return true;
}

void ValueMap::clear() {
    entries_.clear();
    index_.clear();
}

void ValueMap::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

// Order counts: the same pairs inserted in another order compare unequal. The index follows from
// the entries and needs no comparison.
bool ValueMap::operator==(const ValueMap& other) const { return entries_ == other.entries_; }

// ---- Value ----

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Integer: return std::get<int64_t>(data_) != 0;
        case Type::Real: return std::get<double>(data_) != 0.0;
        case Type::String: {
            std::string_view s = trimBlanks(std::get<std::string>(data_));
            // Only these exact spellings count as words; other text is true only if it parses as a
            // non-zero number, such as "0.5".
            if (s == "true" || s == "TRUE" || s == "True" || s == "yes" || s == "YES") return true;
            double v = 0;
            return parseReal(s, v) && v != 0.0;
        }
        default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer: return std::get<int64_t>(data_);
        case Type::Real: return wholeInt64(std::get<double>(data_));
        case Type::String: {
            std::string_view s = trimBlanks(std::get<std::string>(data_));
            int64_t whole = 0;
            // Whole numbers are tried first because a double is exact only up to 2^53:
            // "9007199254740993" would come out as 9007199254740992. Text like "3.7" fails here
            // and is cut to 3 below.
            if (parseInteger(s, whole)) return whole;
            double v = 0;
            return parseReal(s, v) ? wholeInt64(v) : 0;
        }
        default: return 0;
    }
}

// Narrows by saturating, not wrapping: 3000000000 reads as 2147483647.
int Value::asInt() const {
    int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(std::get<int64_t>(data_));
        case Type::Real: return std::get<double>(data_);
        case Type::String: {
            double v = 0;
            return parseReal(std::get<std::string>(data_), v) ? v : 0.0;
        }
        default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer: return std::to_string(std::get<int64_t>(data_));
        case Type::Real: {
            char buffer[64];
            // Without a precision argument to_chars gives the shortest text that parses back to
            // the same double, whatever the locale. It writes no terminating zero, so the string
            // is built up to end.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(data_));
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        }
        case Type::String: return std::get<std::string>(data_);
        default: return {};
    }
}

Vec2 Value::asPoint() const { return isString() ? pointFromString(std::get<std::string>(data_)) : Vec2(); }

const ValueVector& Value::asVector() const {
    return isVector() ? std::get<ValueVector>(data_) : kEmptyVector;
}

const ValueMap& Value::asMap() const { return isMap() ? std::get<ValueMap>(data_) : kEmptyMap; }

// Whatever else was held is discarded, so check isVector() first if it matters.
ValueVector& Value::vector() {
    if (!isVector()) data_ = ValueVector();
    return std::get<ValueVector>(data_);
}

ValueMap& Value::map() {
    if (!isMap()) data_ = ValueMap();
    return std::get<ValueMap>(data_);
}

// ---- point strings ----

namespace {

// Splits "{a,b}" into its two parts (without the braces); false when the shape is wrong. The
// parts may themselves hold braces ("{{x,y},{w,h}}"): the split is at the comma at depth one.
bool splitPair(std::string_view text, std::string_view& first, std::string_view& second) {
    text = trimBlanks(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return false;
    std::string_view inner = text.substr(1, text.size() - 2);
    // For "{{1,2},{3,4}}" the inner text is "{1,2},{3,4}": the comma at index 2 sits at depth 1
    // and is passed over, the one at index 5 is at depth 0 and splits.
    int depth = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c == '{') ++depth;
        else if (c == '}') --depth;
        else if (c == ',' && depth == 0) {
            first = inner.substr(0, i);
            // Further commas stay in the second part: "{1,2,3}" gives "2,3", which parseReal then
            // rejects.
            second = inner.substr(i + 1);
            return true;
        }
        // A closing brace without an opening one, as in "{1},2}", ends the scan.
        if (depth < 0) return false;
    }
    return false;
}

bool parseTwoNumbers(std::string_view text, double& a, double& b) {
    std::string_view first, second;
    return splitPair(text, first, second) && parseReal(first, a) && parseReal(second, b);
}

}  // namespace

Vec2 pointFromString(std::string_view text) {
    double x = 0, y = 0;
    // "{3,x}" has already set x to 3 by the time it fails, so a fresh zero point is returned.
    if (!parseTwoNumbers(text, x, y)) return {};
    return {static_cast<float>(x), static_cast<float>(y)};
}

Size sizeFromString(std::string_view text) {
    Vec2 p = pointFromString(text);
    return {p.x, p.y};
}

Rect rectFromString(std::string_view text) {
    std::string_view origin, size;
    if (!splitPair(text, origin, size)) return {};
    double x = 0, y = 0, w = 0, h = 0;
    // All four numbers must parse; one bad part gives an empty rectangle, not a half-filled one.
    if (!parseTwoNumbers(origin, x, y) || !parseTwoNumbers(size, w, h)) return {};
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
