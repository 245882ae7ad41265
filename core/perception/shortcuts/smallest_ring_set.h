#pragma once

// The library's smallest-set ring search, mirrored step for step with less
// bookkeeping.

#include <optional>
#include <vector>

#include <GraphMol/ROMol.h>

namespace core {

// Rings as the chemistry library's ring information holds them, in its order, and
// the extra rings its search notes on the molecule: those the last fragment that
// found more rings than its cycle count set aside.
struct SmallestRingSet {
    std::vector<std::vector<int>> atomRings;
    std::vector<std::vector<int>> bondRings;
    std::optional<std::vector<std::vector<int>>> extraRings;
};

// The chemistry library's smallest-set ring search (MolOps::findSSSR of the
// pinned series, kPinnedLibrarySeries),
// step for step, each step named after the library function it mirrors: the same
// fragments in the same order, the same pruning, the same choice of start atoms,
// the same breadth-first walks over bonds in the order each atom holds them, and
// the same tie-breaks, so it finds the same rings, each with its atoms in the same
// order. What it does not copy is the library's bookkeeping, which costs work in
// proportion to the whole molecule for every start atom and every ring found and
// makes that search grow about as n^2.7 in one ring-rich fragment.
//
// Nothing where the library would leave its main pass or raise: a fragment whose
// pass finds fewer rings than its cycle count (a repair step, then perhaps a
// fall-back search), zero-order bonds (left out of rings, but not out of
// fragments), or a walk beyond the library's limit. The library's own search
// answers those, and every molecule when the library is of another series.
std::optional<SmallestRingSet> smallestRingSet(const RDKit::ROMol& molecule);

}  // namespace core
