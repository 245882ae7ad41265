#include "formats/common/bond_graph_phrasing.h"

namespace formats_common {

namespace {

std::string crowdedAtomPredicate(const std::string& atom)
{
    return "bonds " + atom + " to more than " + std::to_string(core::kMostBondsPerAtom) +
           " other atoms, which no molecule does";
}

}  // namespace

std::string denseBondGraphPredicate(const core::BondGraphFinding& finding, const AtomNamer& nameAtom)
{
    if (finding.excess == core::BondGraphExcess::DenseCage) {
        return "holds a part around " + nameAtom(static_cast<unsigned int>(finding.atomIndex)) +
               " with more rings than any molecule of its size has";
    }
    return crowdedAtomPredicate(nameAtom(static_cast<unsigned int>(finding.atomIndex)));
}

std::string overstatedBondCountPredicate()
{
    return crowdedAtomPredicate("an atom");
}

bool bondCountCrowdsAnAtom(std::uint64_t atoms, std::uint64_t bonds)
{
    // Each bond has two ends: more than atoms * kMostBondsPerAtom ends put more
    // than kMostBondsPerAtom on at least one atom.
    return bonds > atoms * core::kMostBondsPerAtom / 2;
}

}  // namespace formats_common
