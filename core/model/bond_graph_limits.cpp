#include "core/model/bond_graph_limits.h"

#include <numeric>

#include <GraphMol/ROMol.h>

namespace core {

BondGraphTally::BondGraphTally(std::size_t atomCount)
    : degrees_(atomCount, 0), parents_(atomCount), fragments_(atomCount)
{
    std::iota(parents_.begin(), parents_.end(), std::size_t{0});
}

std::size_t BondGraphTally::root(std::size_t atom)
{
    while (parents_[atom] != atom) {
        parents_[atom] = parents_[parents_[atom]];
        atom = parents_[atom];
    }
    return atom;
}

bool BondGraphTally::addBond(std::size_t begin, std::size_t end)
{
    ++bonds_;
    for (const std::size_t atom : {begin, end}) {
        if (++degrees_[atom] > kMostBondsPerAtom && !crowdedAtom_)
            crowdedAtom_ = atom;
    }
    const std::size_t a = root(begin);
    const std::size_t b = root(end);
    if (a != b) {
        parents_[a] = b;
        --fragments_;
    }
    return !crowdedAtom_;
}

std::optional<BondGraphFinding> BondGraphTally::finding() const
{
    if (crowdedAtom_)
        return BondGraphFinding{BondGraphExcess::CrowdedAtom, *crowdedAtom_};
    const std::uint64_t atoms = degrees_.size();
    // bonds - atoms + fragments > atoms, kept in unsigned terms.
    if (bonds_ + fragments_ > 2 * atoms)
        return BondGraphFinding{BondGraphExcess::MoreRingsThanAtoms, 0};
    return std::nullopt;
}

std::optional<BondGraphFinding> findBondGraphExcess(const RDKit::ROMol& molecule)
{
    BondGraphTally tally(molecule.getNumAtoms());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (!tally.addBond(bond->getBeginAtomIdx(), bond->getEndAtomIdx()))
            break;
    }
    return tally.finding();
}

}  // namespace core
