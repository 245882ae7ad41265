/*
 * Reads numbers and tokens from field and attribute text without throwing. parseReal trims the
 * text, drops a leading "+" and hands the rest to std::from_chars, accepting it only when every
 * character is used; parseWholeNumber narrows that result to an int. splitOnWhitespace does not
 * use the number path and uses a wider set of separators than trimming.
 */
#include "formats/common/text_values.h"

#include <charconv>
#include <cmath>

namespace formats_common {

namespace {

// Magnitude limit checked before the cast to int: 1e9 and -1e9 pass, 1000000001 is refused.
constexpr double kLargestWholeNumber = 1e9;

bool isAsciiWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Drops a "+" sign that std::from_chars would not take; "+-7" and "++7" keep it.
std::string_view withoutPlusSign(std::string_view text)
{
    // The size check leaves a lone "+" untouched, so from_chars gets it unchanged and rejects it;
    // "+7" becomes "7".
    if (text.size() >= 2 && text[0] == '+' && text[1] != '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::string_view trimAsciiWhitespace(std::string_view text)
{
    while (!text.empty() && isAsciiWhitespace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiWhitespace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<double> parseReal(std::string_view text)
{
    const std::string_view number = withoutPlusSign(trimAsciiWhitespace(text));
    if (number.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    // from_chars stops at the first character it cannot use, so comparing end with the text's end
    // refuses trailing text: "3.5x" would otherwise give 3.5.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> parseWholeNumber(std::string_view text)
{
    const std::optional<double> value = parseReal(text);
    // "2.0" gives 2 and "2.5" fails the floor test; "inf" and "nan" fail isfinite first, so floor
    // never sees them.
    if (!value || !std::isfinite(*value) || *value != std::floor(*value) ||
        std::fabs(*value) > kLargestWholeNumber) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::vector<std::string> splitOnWhitespace(std::string_view text)
{
    // Vertical tab and form feed split tokens here, but trimAsciiWhitespace does not strip them.
    const auto separates = [](char c) { return isAsciiWhitespace(c) || c == '\v' || c == '\f'; };
    std::vector<std::string> tokens;
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && separates(text[position])) {
            ++position;
        }
        const std::size_t start = position;
        while (position < text.size() && !separates(text[position])) {
            ++position;
        }
        // Trailing separators leave start equal to position, so no empty token is added; an empty
        // or all-separator text gives an empty vector.
        if (position > start) {
            tokens.emplace_back(text.substr(start, position - start));
        }
    }
    return tokens;
}

}  // namespace formats_common
