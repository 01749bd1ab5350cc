/*
 * Parses decimal text and cuts reals to whole numbers without an undefined cast. Both parsers
 * normalize through numberPart, then require from_chars to consume everything that is left. Value
 * and the property-list reader try parseInteger first and hand parseReal's result to wholeInt64
 * when that fails.
 */
#include "engine/data/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// from_chars rejects a leading '+', so one is dropped here after trimming.
std::string_view numberPart(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Text such as "12abc" stores 12 in out yet returns false, so out counts only on true.
bool parseReal(std::string_view text, double& out) {
    text = numberPart(text);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool parseInteger(std::string_view text, int64_t& out) {
    text = numberPart(text);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

int64_t wholeInt64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exact as a double; every double below it converts.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Both limits are exact doubles: 2147483647.5 is caught by the first test and never reaches the
// cast.
int wholeInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace engine
