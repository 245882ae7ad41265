#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace RDKit {
class ROMol;
}

namespace core {

// What no molecule has: an atom bonded to more than kMostBondsPerAtom others, or a
// connected part with more independent rings (bonds - atoms + 1) than atoms, unless
// it is a cage of at most kMostCageAtoms atoms with at most kMostRingsBeyondAtoms
// rings beyond its atoms. A bond graph with either is refused before any ring
// search, whose cost grows far faster than the graph: a large part with more rings
// than atoms, or a thousand atoms with twenty neighbours each, holds the library's
// ring search for minutes. The densest real cages pass: five carbons each bonded to
// the other four (one ring beyond its atoms), a borane's B12 icosahedron drawn
// without its hydrogens (seven), a centred icosahedron of thirteen metal atoms
// (seventeen).
inline constexpr std::size_t kMostBondsPerAtom = 20;
inline constexpr std::uint64_t kMostCageAtoms = 100;
inline constexpr std::uint64_t kMostRingsBeyondAtoms = 200;

enum class BondGraphExcess {
    CrowdedAtom,
    DenseCage,
};

struct BondGraphFinding {
    BondGraphExcess excess = BondGraphExcess::CrowdedAtom;
    std::size_t atomIndex = 0;  // the crowded atom, or an atom of the dense part
};

// Counts a bond graph as its bonds arrive, so a reader can stop at the first
// crowded atom instead of building the whole graph first.
class BondGraphTally {
public:
    explicit BondGraphTally(std::size_t atomCount);

    // Counts a bond between two atom indexes below the atom count; false once
    // either atom has more bonds than kMostBondsPerAtom.
    bool addBond(std::size_t begin, std::size_t end);
    // What is wrong with the graph counted so far, if anything.
    std::optional<BondGraphFinding> finding() const;

private:
    std::size_t root(std::size_t atom) const;

    std::vector<std::uint32_t> degrees_;
    // Disjoint sets of atoms joined by bonds; a root holds its part's counts.
    mutable std::vector<std::size_t> parents_;
    std::vector<std::uint64_t> partAtoms_;
    std::vector<std::uint64_t> partBonds_;
    std::optional<std::size_t> crowdedAtom_;
};

// The same test over every bond of a library molecule.
std::optional<BondGraphFinding> findBondGraphExcess(const RDKit::ROMol& molecule);

}  // namespace core
