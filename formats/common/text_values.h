#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Numbers and tokens in the text of a file's fields and attributes. None of it
// throws: a text that is no value gives none.
namespace formats_common {

// Whitespace here is space, tab, line feed and carriage return.
std::string_view trimAsciiWhitespace(std::string_view text);

// A real number in fixed or scientific notation, trimmed, with an optional "+";
// infinities and not-a-number pass, each caller decides about them.
std::optional<double> parseReal(std::string_view text);

// A real number that is whole and at most 1e9 in magnitude.
std::optional<int> parseWholeNumber(std::string_view text);

// Splits at runs of whitespace, vertical tab and form feed included.
std::vector<std::string> splitOnWhitespace(std::string_view text);

}  // namespace formats_common
