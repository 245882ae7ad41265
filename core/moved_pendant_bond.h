#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core {

// A bond layout as the ring-search memos key it (ringSearchInput; a fragment's key
// leaves out the zero-order flags).
struct BondLayout {
    std::span<const std::uint32_t> key;
    bool withZeroOrderFlags = false;
};

// A retype takes a bond out and adds it again at the end of the bond list. Where
// that bond holds a tree (a substituent, a hydrogen, a chain ending in no ring) to
// the rest of one connected graph, the library's smallest-set ring search gives
// the same rings as before it moved, only with the bonds renumbered: the search
// first prunes every atom that cannot be in a ring, and the tree and that bond go
// with them before any step that reads the bond order; the repair step, which
// scans bonds by index, never looks at a bond with an end outside every ring, and
// its fall-back search finds no ring in the tree, wherever it meets it.
//
// The index the bond had in `before`, when `after` is `before` with that one bond
// moved so, the graph is connected and holds no zero-order bond; nothing otherwise.
std::optional<std::uint32_t> movedPendantBond(const BondLayout& before, const BondLayout& after);

// A bond's index after such a move of the bond at `from`, of `bondCount` bonds.
inline std::uint32_t indexAfterMove(std::uint32_t bond, std::uint32_t from, std::uint32_t bondCount)
{
    if (bond == from) {
        return bondCount - 1;
    }
    return bond > from ? bond - 1 : bond;
}

// Rings given by bond indexes, renumbered for such a move.
std::vector<std::vector<int>> bondRingsAfterMove(const std::vector<std::vector<int>>& bondRings,
                                                 std::uint32_t from, std::uint32_t bondCount);

}  // namespace core
