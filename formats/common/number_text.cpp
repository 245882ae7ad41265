#include "formats/common/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace formats_common {

std::string formatFixed(double value, int decimals)
{
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) {
        value = 0.0;
    }
    // Wide enough for the largest double in fixed notation with its decimals.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        return {};
    }
    return std::string(buffer.data(), end);
}

}  // namespace formats_common
