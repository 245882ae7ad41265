#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <GraphMol/RWMol.h>
#include <GraphMol/RingInfo.h>

#include "core/recent_runs.h"

namespace core {

// The library's smallest-set ring search of a molecule of several fragments, put
// together from searches of each fragment alone, which are remembered fragment by
// fragment: an edit inside one small fragment searches only that fragment again.
//
// The library (2022.09) searches the fragments one after the other, in the order
// of its fragment list, and appends each fragment's rings to those before; a
// fragment that finds more rings than its cycle count notes the surplus as the
// molecule's extra rings, replacing what an earlier fragment noted. One fragment's
// search reads nothing of the others, except in a repair step that a fragment
// takes when its main pass finds fewer rings than its cycle count: that step looks
// at bonds by index across the whole molecule, and when it fails the library drops
// everything and runs a different search over the whole molecule. A fragment is
// therefore searched within a probe molecule in which that step can only fail, and
// fails visibly; a fragment that takes it makes the whole molecule be searched as
// a whole. Fragments used by this put-together search and the one before stay.
class FragmentRingSearches {
public:
    using Rings = std::vector<std::vector<int>>;
    // What the library's smallest-set search of the whole molecule would leave on
    // it: its ring information and the extra rings it notes (no list when empty).
    struct Assembled {
        RDKit::RingInfo smallest;
        Rings extraRings;
    };
    // That search of the molecule, or nothing when it cannot be told from its
    // fragments' searches (one fragment only, zero-order bonds, a fragment whose
    // search takes the repair step or raises); then the molecule must be searched
    // whole.
    std::optional<Assembled> search(const RDKit::ROMol& molecule);

private:
    // One fragment's searches in its own atom and bond numbering.
    struct Fragment {
        bool answerable = false;
        Rings atomRings;
        Rings bondRings;
        Rings extraRings;
        std::uint64_t lastRun = 0;
    };
    static Fragment searchAlone(const std::vector<int>& atoms, const std::vector<const RDKit::Bond*>& bonds,
                                const std::vector<unsigned>& localAtom);
    // The search of a fragment that a remembered one became by an edit of a tree
    // hanging from it (PendantEdit), without searching.
    std::optional<Fragment> searchAfterPendantEdit(const std::vector<std::uint32_t>& key) const;

    std::unordered_map<std::vector<std::uint32_t>, Fragment, NumberSequenceHash, NumberSequenceEqual> entries;
    RecentRuns runs;
};

}  // namespace core
