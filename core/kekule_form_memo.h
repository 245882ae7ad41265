#pragma once

#include <cstdint>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/keyed_ring_systems.h"
#include "core/ring_system_memo.h"

namespace core {

// Back-tracks the library may take for the Kekulé form of the drawn bond types.
inline constexpr unsigned kDrawnKekuleBackTracks = 100;

// The library's Kekulé assignment of a whole molecule (aromatic flags left as they
// are), remembered ring system by ring system for the drawn bond types.
//
// The assignment of one ring system reads only what perception's memo keys a system
// by (its rings, atoms, the bonds at its atoms and the atoms at their far ends):
// systems share no atom and the assignment uses only rings inside the systems it
// is given. So a known system takes its remembered bond types, and the library
// runs once, restricted to the systems it does not know.
class KekuleFormMemo {
public:
    enum class Outcome {
        Kekulized,     // the copy's bonds have the whole-molecule assignment's types
        NoKekuleForm,  // the whole-molecule assignment raises
        NotAnswered,   // aromatic atoms or bonds outside the ring systems: ask the library
    };
    // Works on a copy of the molecule, given the smallest rings of the molecule; the
    // copy's own ring information is replaced. Nothing is written on NotAnswered.
    Outcome kekulize(RDKit::RWMol& copy, const RDKit::RingInfo& rings);

private:
    struct Entry {
        std::vector<RDKit::Bond::BondType> types;  // the system's bonds by ascending index
        std::uint64_t lastRun = 0;
    };
    RingSystemMemo::Map<Entry> entries;
    RecentRuns runs;
    // The systems of one call, kept to reuse the room.
    KeyedRingSystems systems;
};

}  // namespace core
