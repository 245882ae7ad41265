#pragma once

// The Kekulé form of the drawn bond types, remembered ring system by ring system.

#include <cstdint>
#include <optional>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/perception/shortcuts/keyed_ring_systems.h"
#include "core/perception/shortcuts/ring_system_kekule.h"
#include "core/perception/shortcuts/ring_system_memo.h"

namespace core {

// The library's Kekulé assignment of each ring system of a molecule (aromatic flags
// left as they are), remembered ring system by ring system for the drawn bond types.
//
// The assignment of one ring system reads only what perception's memo keys a system
// by (its rings, atoms, the bonds at its atoms and the atoms at their far ends):
// systems share no atom and the assignment uses only rings inside the systems it
// is given. So a known system takes its remembered bond types, or is known to have
// no Kekulé form, and the library runs once, restricted to the systems it does not
// know (one by one when that fails, to find the systems without a form).
class KekuleFormMemo {
public:
    // Works on a copy of the molecule, given the smallest rings of the molecule; the
    // copy's own ring information is replaced. Absent, with nothing written, when
    // aromatic atoms or bonds lie outside the ring systems: ask the library. Otherwise
    // every ring system with a Kekulé form has it on the copy, and the answer holds
    // the indexes of the bonds of the systems without one, which keep their types.
    std::optional<std::vector<unsigned>> kekulize(RDKit::RWMol& copy, const RDKit::RingInfo& rings);

private:
    struct Entry {
        // The system's bonds by ascending index; absent when it has no Kekulé form.
        std::optional<std::vector<RDKit::Bond::BondType>> types;
        std::uint64_t lastRun = 0;
    };
    RingSystemMemo::Map<Entry> entries;
    RecentRuns runs;
    // The systems of one call, kept to reuse the room.
    KeyedRingSystems systems;
};

}  // namespace core
