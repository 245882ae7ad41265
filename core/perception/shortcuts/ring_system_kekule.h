#pragma once

// The library's Kekulé assignment restricted to chosen ring systems.

#include <cstddef>
#include <utility>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/perception/shortcuts/keyed_ring_systems.h"

namespace core {

// Back-tracks the library may take for the Kekulé form of the drawn bond types.
inline constexpr unsigned kDrawnKekuleBackTracks = 100;

// The library's Kekulé assignment run on the given ring systems of a molecule
// alone. The assignment of one system reads only its own rings, atoms and the bonds
// at them, and systems share no atom, so each system gets what an assignment of the
// whole molecule would give it. `allRings` are the molecule's rings held apart from
// its own ring information, which is replaced. Raises where the library does.
void kekulizeRingSystems(RDKit::RWMol& molecule, const KeyedRingSystems& systems, const RDKit::RingInfo& allRings,
                         const std::vector<std::size_t>& which);

// What a failed Kekulé assignment of ring systems may have changed on them: the
// types of their bonds and their atoms' hydrogen settings. Put back before the
// systems are tried again, so that a retry sees what a fresh copy would.
class RingSystemsBefore {
public:
    RingSystemsBefore(RDKit::RWMol& molecule, const KeyedRingSystems& systems,
                      const std::vector<std::size_t>& which);
    void putBack() const;

private:
    struct AtomBefore {
        RDKit::Atom* atom;
        unsigned explicitHydrogens;
        bool noImplicit;
    };
    std::vector<std::pair<RDKit::Bond*, RDKit::Bond::BondType>> bonds;
    std::vector<AtomBefore> atoms;
};

// The same, one system at a time, so that a system without a Kekulé form leaves the
// others drawn in theirs. Returns the systems that have none; their bonds keep the
// types they had.
std::vector<std::size_t> kekulizeRingSystemsOneByOne(RDKit::RWMol& molecule, const KeyedRingSystems& systems,
                                                     const RDKit::RingInfo& allRings,
                                                     const std::vector<std::size_t>& which);

}  // namespace core
