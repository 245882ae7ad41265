#include "formats/common/bond_graph_phrasing.h"

namespace formats_common {

std::string denseBondGraphPredicate(const core::BondGraphFinding& finding, const AtomNamer& nameAtom)
{
    if (finding.excess == core::BondGraphExcess::CrowdedAtom) {
        return "bonds " + nameAtom(static_cast<unsigned int>(finding.atomIndex)) + " to more than " +
               std::to_string(core::kMostBondsPerAtom) + " other atoms, which no molecule does";
    }
    return "has more rings than atoms, which no molecule has";
}

}  // namespace formats_common
