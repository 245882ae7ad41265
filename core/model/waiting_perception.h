#pragma once

#include <unordered_set>

#include "core/model/structure_types.h"

namespace core {

// What waits for aromaticity perception since its last successful run, so that a
// run perceives only the fragments its edits touched. Every other fragment is
// left as the last run over it left it, and that run changed nothing in it: so
// perceiving it again would give what it holds. A fragment that a run changed
// waits for the next run: perception does not always settle in one run (a bond
// drawn single and perceived aromatic may lose its Kekulé type the next time).
struct WaitingPerception {
    // Atoms that edits, or undo's putting back of perceived state, changed, and
    // atoms and bonds they removed, whose perception entries a run drops.
    std::unordered_set<AtomId> atoms;
    std::unordered_set<BondId> removedBonds;
    // Until a first successful run, and after perceived state was put back whole.
    bool wholeStructure = true;
    // Whether the last successful run placed any automatic hydrogen: the Kekulé form
    // of a ring system without one of its own depends on it (RingSystemMemo).
    bool hydrogensPlaced = false;

    void markAtom(AtomId id)
    {
        if (!wholeStructure) {
            atoms.insert(id);
        }
    }
    void markRemovedBond(BondId id)
    {
        if (!wholeStructure) {
            removedBonds.insert(id);
        }
    }
    void markWholeStructure()
    {
        wholeStructure = true;
        atoms.clear();
        removedBonds.clear();
    }
};

}  // namespace core
