#pragma once

#include "core/model/structure_types.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Field rules shared by the program's own line-oriented text files (the native
// structure file and the recovery journal).
namespace core {

// Reads one line and drops one trailing CR, so LF and CR LF files read alike.
// False at the end of the input. With requireLineEnd, a last line that stops
// without a line end counts as missing: it was cut off while being written.
bool readTextLine(std::istream& in, std::string& line, bool requireLineEnd = false);

// Tokens separated by runs of whitespace; the views point into the line.
std::vector<std::string_view> splitTokens(std::string_view line);

// One or more decimal digits, no sign, at most 2^64 - 1.
std::optional<std::uint64_t> parseId(std::string_view token);
// An optional "-" and one or more decimal digits, within the 32-bit signed range.
std::optional<std::int32_t> parseInt(std::string_view token);
// "_" alone is absent; otherwise parseInt. False when the token is neither.
bool parseOptionalInt(std::string_view token, std::optional<std::int32_t>& value);
// "_" alone is absent; otherwise one or more decimal digits within 0..2^32 - 1.
bool parseOptionalUnsigned(std::string_view token, std::optional<std::uint32_t>& value);

// Decimal text: an optional "-" (never "+"), digits with an optional fraction and
// an optional exponent, the whole token. Magnitudes beyond the double range give
// an infinity or zero; no infinity or not-a-number words, no hexadecimal.
std::optional<double> parseDecimalReal(std::string_view token);
// parseDecimalReal, refusing a value that is not finite.
std::optional<double> parseFiniteReal(std::string_view token);

// "SINGLE", "DOUBLE", "TRIPLE", "AROMATIC", "WEDGE", "HASH"; an unknown value is
// named "SINGLE".
std::string_view bondTypeName(BondType type);
// Exactly one of the six names, case-sensitive.
std::optional<BondType> parseBondTypeName(std::string_view token);

// The shortest text that reads back to the same finite double, plain or exponent
// notation, whichever is shorter, plain on a tie ("0.5", "1e-04", "-0").
std::string formatShortestReal(double value);
// formatShortestReal, with "?" for a value that is not finite.
std::string formatNativeReal(double value);
std::string formatOptionalInt(const std::optional<std::int32_t>& value);
std::string formatOptionalUnsigned(const std::optional<std::uint32_t>& value);

}  // namespace core
