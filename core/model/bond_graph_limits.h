#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace RDKit {
class ROMol;
}

namespace core {

// What no molecule has: an atom bonded to more than kMostBondsPerAtom others, or
// more independent rings (bonds - atoms + fragments) than atoms. A bond graph
// beyond either is refused before any ring search, whose cost grows far faster
// than the graph: every pair of 1000 atoms bonded would take the library hours.
inline constexpr std::size_t kMostBondsPerAtom = 20;

enum class BondGraphExcess {
    CrowdedAtom,
    MoreRingsThanAtoms,
};

struct BondGraphFinding {
    BondGraphExcess excess = BondGraphExcess::CrowdedAtom;
    std::size_t atomIndex = 0;  // the crowded atom; 0 for too many rings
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
    std::size_t root(std::size_t atom);

    std::vector<std::uint32_t> degrees_;
    std::vector<std::size_t> parents_;  // disjoint sets of atoms joined by bonds
    std::uint64_t bonds_ = 0;
    std::uint64_t fragments_ = 0;
    std::optional<std::size_t> crowdedAtom_;
};

// The same test over every bond of a library molecule.
std::optional<BondGraphFinding> findBondGraphExcess(const RDKit::ROMol& molecule);

}  // namespace core
