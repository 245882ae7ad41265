#pragma once

// Edits after which the library's smallest-set ring search is known to find the
// rings it found before.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core {

// Edits that change the bond layout but not what the library's smallest-set ring
// search finds, because they touch only a tree (a substituent, a hydrogen, a chain
// ending in no ring) hanging from the rest of one connected graph:
//  - a retype, which takes a bond out and adds it again at the end of the bond
//    list, of a bond that holds such a tree: the same rings, bonds renumbered;
//  - a new atom bonded to the graph, both last in their lists: the same rings.
// The search first prunes every atom that cannot be in a ring, and the tree goes
// with them before any step that reads the order of atoms or bonds; its repair
// step, which scans bonds by index up to the graph's bond count, never takes a
// bond with an end outside every ring; its fall-back search finds no ring in the
// tree, wherever it meets it.
struct PendantEdit {
    enum class Kind {
        RetypedBond,
        AddedAtom
    };
    Kind kind = Kind::RetypedBond;
    std::uint32_t retypedBond = 0;  // its index before the retype

    // Rings given by bond indexes as they are numbered after the edit.
    std::vector<std::vector<int>> bondRingsAfter(const std::vector<std::vector<int>>& bondRings,
                                                 std::uint32_t bondCount) const;
};

// The edit that made the bond layout `after` from `before` (each as the ring-search
// memo keys it: ringSearchInput), when it is one of those and `after` is one
// connected graph without zero-order bonds; nothing otherwise.
std::optional<PendantEdit> pendantEdit(std::span<const std::uint32_t> before,
                                       std::span<const std::uint32_t> after);

}  // namespace core
