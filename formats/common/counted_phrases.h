#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {
struct Structure;
}

// The lists of counted features that export refusals and notices read out
// ("2 stereocentres and 1 radical").
namespace formats_common {

// "1 radical", "3 radicals".
std::string countedPhrase(std::uint64_t count, std::string_view singular, std::string_view plural);

// "a", "a and b", "a, b and c"; empty for no phrase.
std::string joinPhrases(const std::vector<std::string>& phrases);

// The drawing's wedge and hash bonds.
std::uint64_t countWedgeAndHashBonds(const core::Structure& structure);

}  // namespace formats_common
