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

}  // namespace engine
