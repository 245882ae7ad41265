#pragma once

// Perception's results remembered per ring system, under a key that holds all
// that perception reads of the system.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/perception/shortcuts/recent_runs.h"

namespace core {

// What perception knows about the atoms besides the working molecule, by library
// atom index: atoms with a hydrogen override and their counts, and the atoms
// preferred for an automatic hydrogen.
struct PerceptionInputs {
    std::set<unsigned> overridden;
    std::map<unsigned, unsigned> overriddenCounts;
    std::set<unsigned> preferred;
};

// One ring system: its atoms in system order and its rings' indexes in the
// library's ring order.
struct RingSystemParts {
    std::span<const unsigned> atoms;
    std::span<const std::size_t> rings;
};

// What the ring systems decide in one perception run: every bond's type before
// aromaticity perception (after the hydrogens' own Kekulé form where that gives
// one), and the placed automatic hydrogens, plain and on overridden atoms.
struct SystemOutcome {
    std::vector<RDKit::Bond::BondType> preAromaticTypes;
    std::vector<unsigned> placed;
    std::vector<unsigned> overriddenPlaced;
};

// Remembers perception's results ring system by ring system, so that an edit
// perceives only the systems it touched (perceiveRingSystems).
//
// Everything perception does to a ring system (Kekulé form, aromaticity, hydrogen
// trials) reads only the system's atoms, its rings, the bonds at its atoms and the
// atoms at their far ends. A result is remembered under exactly those inputs, as
// the working molecule holds them (appendRingSystemKey).
class RingSystemMemo {
public:
    struct AtomState {
        bool aromatic = false;
        unsigned explicitHydrogens = 0;
        bool noImplicit = false;
    };
    struct BondState {
        RDKit::Bond::BondType type = RDKit::Bond::UNSPECIFIED;
        bool aromatic = false;
    };
    struct SystemState {
        std::vector<AtomState> atoms;
        std::vector<BondState> bonds;
    };
    struct Entry {
        std::vector<RDKit::Bond::BondType> kekulizedTypes;
        SystemState afterAromaticity;
        std::vector<unsigned> placements;
        std::vector<unsigned> overriddenPlacements;
        // The system's bond types once the placed hydrogens are in, worked out
        // only when some system of the molecule received one.
        std::optional<std::vector<RDKit::Bond::BondType>> typesWithPlacedHydrogens;
        std::uint64_t lastRun = 0;
    };
    using Key = std::vector<std::int64_t>;
    using KeyView = std::span<const std::int64_t>;
    template <typename Value>
    using Map = std::unordered_map<Key, Value, NumberSequenceHash, NumberSequenceEqual>;

    // The entry remembered under the key, or null.
    Entry* find(KeyView key);
    // Remembers a system's entry, once every step of its run is done.
    void remember(KeyView key, Entry entry);
    // Starts the next run and returns its number; a run ends by forgetting the
    // entries that neither it nor the run before used.
    std::uint64_t startRun() { return runs.start(); }
    void forgetOlderRuns() { runs.forgetOlder(entries); }
    // Room for the keys of one run, reused from run to run.
    Key& keyRoom() { return keyBuffer; }

private:
    Map<Entry> entries;
    RecentRuns runs;
    // The keys of one run, kept to reuse the room.
    Key keyBuffer;
};

// Appends to the key everything the library's Kekulé assignment and aromaticity
// perception read about one ring system: its rings, its atoms, every bond at its
// atoms in the order the library walks them (bonds by their order among these, not
// by index), and the atoms at the far ends of bonds that leave it; with perception's
// inputs, also each atom's hydrogen override and preference. `systemOfAtom` gives
// each atom's system position.
void appendRingSystemKey(RingSystemMemo::Key& key, const RDKit::ROMol& molecule, const RDKit::RingInfo& rings,
                         const RingSystemParts& system, const std::vector<std::size_t>& systemOfAtom,
                         std::size_t position, const PerceptionInputs* inputs);

// Gives the molecule the given rings alone, in the library's order, from all of its
// rings (held apart from the molecule's own). The library's Kekulé assignment of a
// ring system uses only rings inside it, and its aromaticity perception perceives
// the rings the molecule holds, so both are then restricted to the systems of
// those rings.
void installRings(RDKit::RWMol& molecule, const RDKit::RingInfo& allRings, std::vector<std::size_t> ringIndexes);

// The property caches of the atoms and their neighbours, as the library's Kekulé
// and aromaticity steps read them.
void updateAtomCaches(RDKit::RWMol& molecule, std::span<const unsigned> atoms);

}  // namespace core
