#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace formats_common {

// The largest drawing an import brings in; a file with more atoms is refused whole.
inline constexpr std::size_t kMostImportedAtoms = 1000;

// The refusal of a file that describes more atoms than kMostImportedAtoms.
std::string atomLimitSentence(std::uint64_t atoms);

}  // namespace formats_common
