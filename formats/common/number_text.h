#pragma once

#include <string>

namespace formats_common {

// Fixed-point text with the given number of decimals and a point as separator,
// whatever the process locale. A value that would round to zero is written as zero,
// without a minus sign.
std::string formatFixed(double value, int decimals);

}  // namespace formats_common
