/*
 * Counts bonds into disjoint sets over atom indexes. Each atom's degree is kept, and each part's
 * root keeps that part's atom and bond counts. addBond reports failure from the first crowded atom
 * onwards. finding then names that atom, or otherwise checks every atom's part for more rings than
 * atoms. findBondGraphExcess feeds a molecule's bonds in the library's order and stops at the
 * first failure.
 */
#include "core/model/bond_graph_limits.h"

#include <numeric>

#include <GraphMol/ROMol.h>

namespace core {

BondGraphTally::BondGraphTally(std::size_t atomCount)
    : degrees_(atomCount, 0), parents_(atomCount), partAtoms_(atomCount, 1), partBonds_(atomCount, 0)
{
    // Every atom starts as its own part: its own parent, one atom and no bonds.
    std::iota(parents_.begin(), parents_.end(), std::size_t{0});
}

std::size_t BondGraphTally::root(std::size_t atom) const
{
    while (parents_[atom] != atom) {
        // Path halving points each visited atom at its grandparent, which shortens later walks.
        // parents_ is mutable so that finding() can do this while const.
        parents_[atom] = parents_[parents_[atom]];
        atom = parents_[atom];
    }
    return atom;
}

bool BondGraphTally::addBond(std::size_t begin, std::size_t end)
{
    for (const std::size_t atom : {begin, end}) {
        // Only the first atom over the limit is kept, although the degrees of both atoms are still
        // counted.
        if (++degrees_[atom] > kMostBondsPerAtom && !crowdedAtom_)
            crowdedAtom_ = atom;
    }
    const std::size_t a = root(begin);
    const std::size_t b = root(end);
    if (a != b) {
        // b stays the root of the merged part, so the increment below lands on the right counts. A
        // bond inside one part only raises its bond count, which adds a ring.
        parents_[a] = b;
        partAtoms_[b] += partAtoms_[a];
        partBonds_[b] += partBonds_[a];
    }
    ++partBonds_[b];
    return !crowdedAtom_;
}

std::optional<BondGraphFinding> BondGraphTally::finding() const
{
    if (crowdedAtom_)
        return BondGraphFinding{BondGraphExcess::CrowdedAtom, *crowdedAtom_};
    for (std::size_t atom = 0; atom < parents_.size(); ++atom) {
        // With rings = bonds - atoms + 1, rings beyond the atoms are bonds + 1 - 2 *
        // atoms; the part's first atom names it.
        const std::size_t part = root(atom);
        // Five atoms each bonded to the other four give 10 bonds, so rings = 11 and twiceAtoms =
        // 10. That is 1 ring beyond the atoms, and the 5 atoms are within both limits, so the part
        // passes.
        const std::uint64_t rings = partBonds_[part] + 1;
        const std::uint64_t twiceAtoms = 2 * partAtoms_[part];
        const bool moreRingsThanAtoms = rings > twiceAtoms;
        if (moreRingsThanAtoms &&
            (partAtoms_[part] > kMostCageAtoms || rings - twiceAtoms > kMostRingsBeyondAtoms))
            return BondGraphFinding{BondGraphExcess::DenseCage, atom};
    }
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
