/*
 * Builds a writer's refusal sentence around the library failure on the checked copy. Atoms are
 * named by the structure's ids rather than the library's indices.
 */
#include "formats/common/read_back_refusal.h"

#include "core/model/structure.h"
#include "formats/common/failure_phrasing.h"

#include <vector>

namespace formats_common {

std::string readBackRefusal(const core::Structure& structure, const RDKit::ROMol& checked,
                            const std::exception& failure, std::string_view formatName)
{
    const std::vector<AtomSymbolAndCharge> atoms = atomSymbolsAndCharges(checked);
    const AtomNamer byId = [&](unsigned int index) {
        // Maps an atom index in the checked copy to the structure's atom id; at() throws
        // std::out_of_range for an index the table lacks.
        return "atom " + std::to_string(structure.atomIdAtIndex.at(index));
    };
    return "This structure " + explainSanitizeFailure(failure, byId, &atoms) +
           ", which Tessaform cannot read back from " + std::string(formatName) + ", so it was not saved.";
}

}  // namespace formats_common
