/*
 * Builds the counted phrases and joined lists that refusal and notice sentences read out.
 */
#include "formats/common/counted_phrases.h"

#include "core/model/structure.h"

#include <algorithm>

namespace formats_common {

std::string countedPhrase(std::uint64_t count, std::string_view singular, std::string_view plural)
{
    // The plural is used for every count but 1, zero included: "0 radicals".
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

std::string joinPhrases(const std::vector<std::string>& phrases)
{
    std::string joined;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        if (i > 0) {
            // Only the last join is " and ". For three phrases, i = 1 adds ", " and i = 2 adds "
            // and ", giving "a, b and c".
            joined += i + 1 == phrases.size() ? " and " : ", ";
        }
        joined += phrases[i];
    }
    return joined;
}

std::uint64_t countWedgeAndHashBonds(const core::Structure& structure)
{
    return static_cast<std::uint64_t>(
        std::count_if(structure.bonds.begin(), structure.bonds.end(), [](const auto& entry) {
            return entry.second.type == core::BondType::Wedge || entry.second.type == core::BondType::Hash;
        }));
}

}  // namespace formats_common
