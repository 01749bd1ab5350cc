// Numbers written as text, read the same whatever the process locale: property-list leaves,
// point strings and stored values.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Without leading and trailing blanks (spaces, tabs, line ends).
std::string_view trimBlanks(std::string_view text);
// The whole text (blanks around allowed, a leading '+' too) as a decimal number.
bool parseReal(std::string_view text, double& out);
bool parseInteger(std::string_view text, int64_t& out);

// A real as a whole number cut towards zero, held to the target's range: values beyond it
// (infinities included) read as its limit, NaN as 0. A plain cast of such a value is undefined.
int64_t wholeInt64(double v);
int wholeInt(double v);

}  // namespace engine
