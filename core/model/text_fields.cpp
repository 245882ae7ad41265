/*
 * Line-oriented text fields: reading lines, splitting them into whitespace tokens, and strict
 * parsers and matching formatters for ids, 32-bit integers, optional values written "_", decimal
 * reals and bond type names. The parsers never clamp: a token that is malformed or out of range
 * gives nothing. The formatters write text that the matching parser reads back.
 */
#include "core/model/text_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>

namespace core {

namespace {

// Marks an absent optional value, both when writing and when reading.
constexpr std::string_view kAbsent = "_";

// Position i holds the name of the BondType whose value is i. Both name conversions depend on this
// order.
constexpr std::array<std::string_view, 6> kBondTypeNames = {"SINGLE",   "DOUBLE", "TRIPLE",
                                                            "AROMATIC", "WEDGE",  "HASH"};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The same six characters that std::isspace accepts in the C locale, tested directly so the locale
// plays no part.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An empty token is false, so an empty field never counts as a number.
bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// Parses a whole token of digits into an unsigned integer no larger than max.
template <typename Unsigned>
std::optional<Unsigned> parseDigits(std::string_view token, Unsigned max)
{
    // The digit check turns away empty tokens and any sign before from_chars runs. from_chars then
    // catches overflow of Unsigned, and max narrows the range further: "300" with max 255 gives
    // nothing.
    if (!allDigits(token))
        return std::nullopt;
    Unsigned value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

bool readTextLine(std::istream& in, std::string& line, bool requireLineEnd)
{
    if (!std::getline(in, line))
        return false;
    // getline meets the end of the input only when the last line has no LF.
    if (requireLineEnd && in.eof())
        return false;
    // Only one CR is dropped: "a\r\r" reads as "a\r".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::vector<std::string_view> splitTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t position = 0;
    // For example, "  a\tbc " gives "a" and "bc". Trailing whitespace adds no empty token.
    while (position < line.size()) {
        while (position < line.size() && isSpace(line[position]))
            ++position;
        const std::size_t start = position;
        while (position < line.size() && !isSpace(line[position]))
            ++position;
        if (position > start)
            tokens.push_back(line.substr(start, position - start));
    }
    return tokens;
}

std::optional<std::uint64_t> parseId(std::string_view token)
{
    return parseDigits<std::uint64_t>(token, std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::int32_t> parseInt(std::string_view token)
{
    // A "-" alone leaves no digits, and "--1" keeps a '-' among them, so both fail in parseDigits.
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    // The magnitude of the most negative value is one above the largest positive.
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 31 : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    const auto magnitude = parseDigits<std::uint64_t>(digits, limit);
    if (!magnitude)
        return std::nullopt;
    // Negating in 64 bits keeps -2^31 from overflowing before it is narrowed to 32 bits.
    const auto signedValue = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

bool parseOptionalInt(std::string_view token, std::optional<std::int32_t>& value)
{
    if (token == kAbsent) {
        value.reset();
        return true;
    }
    // On a bad token the output is left empty as well as the result being false.
    value = parseInt(token);
    return value.has_value();
}

bool parseOptionalUnsigned(std::string_view token, std::optional<std::uint32_t>& value)
{
    if (token == kAbsent) {
        value.reset();
        return true;
    }
    value = parseDigits<std::uint32_t>(token, std::numeric_limits<std::uint32_t>::max());
    return value.has_value();
}

std::optional<double> parseDecimalReal(std::string_view token)
{
    // Check the grammar first: from_chars alone would also take "inf", "nan" and
    // a mantissa without digits. Along the way, find the decimal order of
    // magnitude, which tells overflow from underflow when the value is out of range.
    std::size_t position = 0;
    const bool negative = !token.empty() && token.front() == '-';
    if (negative)
        ++position;
    std::size_t mantissaDigits = 0;
    std::int64_t order = 0;  // decimal exponent of the first non-zero digit, before the exponent part
    bool seenNonZero = false;
    // Worked values of order: "123.4" gives 2, since 1.234e2. "0.005" gives -3, since each
    // fraction digit up to and including the first non-zero one lowers it.
    while (position < token.size() && isDigit(token[position])) {
        if (seenNonZero)
            ++order;
        seenNonZero = seenNonZero || token[position] != '0';
        ++mantissaDigits;
        ++position;
    }
    if (position < token.size() && token[position] == '.') {
        ++position;
        while (position < token.size() && isDigit(token[position])) {
            if (!seenNonZero)
                --order;
            seenNonZero = seenNonZero || token[position] != '0';
            ++mantissaDigits;
            ++position;
        }
    }
    // Tokens such as "-", "." and "e5" have no mantissa digits and are refused here.
    if (mantissaDigits == 0)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (position < token.size() && (token[position] == 'e' || token[position] == 'E')) {
        ++position;
        const bool negativeExponent = position < token.size() && token[position] == '-';
        if (position < token.size() && (token[position] == '+' || token[position] == '-'))
            ++position;
        // allDigits also refuses an empty exponent, so "1e" and "1e+" fail.
        if (!allDigits(token.substr(position)))
            return std::nullopt;
        // Saturating at 2^40 keeps exponent * 10 within int64 for any length of exponent text,
        // while staying far beyond the double range.
        constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
        for (; position < token.size(); ++position)
            exponent = std::min(kSaturated, exponent * 10 + (token[position] - '0'));
        if (negativeExponent)
            exponent = -exponent;
    }
    if (position != token.size())
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::general);
    // The sign of order + exponent picks the side: "1e400" gives 0 + 400 > 0, so infinity.
    // "-1e-400" gives -400, so -0.0, keeping the sign.
    if (error == std::errc::result_out_of_range) {
        const double magnitude = order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseFiniteReal(std::string_view token)
{
    const auto value = parseDecimalReal(token);
    // Turns away the infinity that an overflowing token such as "1e400" yields.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string_view bondTypeName(BondType type)
{
    const auto index = static_cast<std::size_t>(type);
    // A BondType cast from a value outside 0..5 is named SINGLE rather than read past the table.
    return index < kBondTypeNames.size() ? kBondTypeNames[index] : kBondTypeNames[0];
}

std::optional<BondType> parseBondTypeName(std::string_view token)
{
    for (std::size_t index = 0; index < kBondTypeNames.size(); ++index) {
        // An exact, case-sensitive match, so "single" fails. The cast depends on the table's
        // order.
        if (token == kBondTypeNames[index])
            return static_cast<BondType>(index);
    }
    return std::nullopt;
}

std::string formatShortestReal(double value)
{
    // Without a format argument, to_chars gives the shortest round-trip text and
    // picks fixed or exponent notation by length, fixed on a tie, with an
    // exponent of at least two digits.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // The text runs from the buffer's start to result.ptr. to_chars writes no terminator.
    return std::string(buffer.data(), result.ptr);
}

std::string formatNativeReal(double value)
{
    // parseDecimalReal refuses "?", so a value that is not finite never reads back as a number.
    return std::isfinite(value) ? formatShortestReal(value) : std::string("?");
}

std::string formatOptionalInt(const std::optional<std::int32_t>& value)
{
    // Absent is written "_", which parseOptionalInt reads back as absent.
    return value ? std::to_string(*value) : std::string(kAbsent);
}

std::string formatOptionalUnsigned(const std::optional<std::uint32_t>& value)
{
    return value ? std::to_string(*value) : std::string(kAbsent);
}

}  // namespace core
