#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formats_mol {

// A count in a fixed-width field of a MOL or SD line, right-aligned with spaces:
// the `width` characters from `at`, cut at the line's end. 0 when the field holds
// no count, as the library reads a blank field.
std::uint64_t fieldCount(std::string_view line, std::size_t at = 0, std::size_t width = std::string_view::npos);

}  // namespace formats_mol
