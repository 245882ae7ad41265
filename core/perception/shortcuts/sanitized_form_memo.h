#pragma once

// The summary's sanitisation, remembered ring system by ring system.

#include <cstdint>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/perception/shortcuts/keyed_ring_systems.h"
#include "core/perception/shortcuts/recent_runs.h"
#include "core/perception/shortcuts/ring_search.h"
#include "core/perception/shortcuts/ring_system_memo.h"

namespace core {

// The library's sanitisation steps from the Kekulé form to the hydrogen adjustment
// (Kekulé form, radicals, aromaticity, hydrogens of aromatic heteroatoms),
// remembered ring system by ring system for the summary's atom counts.
//
// What these steps do to a ring system reads only what perception's memo keys a
// system by, and once every aromatic atom and bond lies inside a ring system they
// change nothing outside the systems but radicals, atom by atom. So a known system
// takes its remembered atoms and bonds, and the library runs once, its ring steps
// restricted to the systems it does not know. The library leaves each atom's
// implicit hydrogen count in a cache that cannot be written, so a known system's
// atoms carry their remembered counts as explicit ones: the same total, which is
// all the atom counts read of them.
class SanitizedFormMemo {
public:
    // Works on a copy of the molecule after the library's clean-up and strict
    // property update, holding the library's symmetrized rings, and leaves it as
    // the library's steps would as far as bonds, aromatic flags, radicals and each
    // atom's total hydrogen count go; raises where they raise. False,
    // with nothing written, when an aromatic atom or bond lies outside the ring
    // systems.
    bool sanitize(RDKit::RWMol& copy);

private:
    struct AtomState {
        bool aromatic = false;
        unsigned radicalElectrons = 0;
        unsigned hydrogens = 0;
    };
    struct BondState {
        RDKit::Bond::BondType type = RDKit::Bond::UNSPECIFIED;
        bool aromatic = false;
    };
    struct Entry {
        std::vector<AtomState> atoms;  // in system order
        std::vector<BondState> bonds;  // by ascending index
        std::uint64_t lastRun = 0;
    };

    Entry stateOf(const RDKit::RWMol& copy, std::size_t system) const;
    void putState(RDKit::RWMol& copy, std::size_t system, const Entry& entry) const;

    RingSystemMemo::Map<Entry> entries;
    RecentRuns runs;
    // The systems of one call, kept to reuse the room.
    KeyedRingSystems systems;
};

// The library's full sanitisation as far as every atom's element, isotope, charge
// and hydrogen count go: its steps in its order, with the ring search and the steps
// from the Kekulé form to the hydrogen adjustment answered by the memos where they
// can. The last three steps (conjugation, hybridisation, chirality clean-up) write
// only bond conjugation, hybridisation and chiral tags, which no later step and no
// formula or mass reads, and cannot raise once the earlier steps have passed, so
// they are left out. Raises as the library's own would.
void sanitizeForAtomCounts(RDKit::RWMol& molecule, RingSearchMemo& ringSearches,
                           SanitizedFormMemo& sanitizedForms);

}  // namespace core
