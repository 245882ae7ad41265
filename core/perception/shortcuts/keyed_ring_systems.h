#pragma once

// A molecule's ring systems, keyed for the memos that answer whole-molecule
// library steps system by system.

#include <cstddef>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/model/ring_systems.h"
#include "core/perception/shortcuts/ring_system_memo.h"

namespace core {

// The ring systems of a molecule, keyed as perception's memo keys them, for the
// memos of whole-molecule library steps (the Kekulé form, sanitisation) that are
// answered system by system. Such steps leave everything outside the ring systems
// alone only when no aromatic atom or bond lies there.
struct KeyedRingSystems {
    RingSystemLayout layout;
    std::vector<std::size_t> systemOfAtom;  // each atom's system position, or none
    // Each system's bonds with both ends inside, by ascending index.
    std::vector<std::vector<RDKit::Bond*>> bonds;
    RingSystemMemo::Key keys;
    std::vector<std::size_t> keyBegins;  // one past the last system's key too

    // Keys the molecule's systems, given its rings. False when an aromatic atom or
    // bond lies outside them. Reuses the room of an earlier molecule.
    bool key(RDKit::RWMol& molecule, const RDKit::RingInfo& rings);

    RingSystemMemo::KeyView keyOf(std::size_t system) const
    {
        return RingSystemMemo::KeyView(keys).subspan(keyBegins[system], keyBegins[system + 1] - keyBegins[system]);
    }

    // Each system's entry in a memo's map, or null, and the positions of the
    // systems without one.
    template <typename Map>
    struct Lookup {
        std::vector<typename Map::mapped_type*> known;
        std::vector<std::size_t> unknown;
    };
    template <typename Map>
    Lookup<Map> lookUp(Map& entries) const
    {
        Lookup<Map> lookup{std::vector<typename Map::mapped_type*>(keyBegins.size() - 1, nullptr), {}};
        for (std::size_t s = 0; s + 1 < keyBegins.size(); ++s) {
            if (const auto found = entries.find(keyOf(s)); found != entries.end()) {
                lookup.known[s] = &found->second;
            } else {
                lookup.unknown.push_back(s);
            }
        }
        return lookup;
    }

    // Gives the molecule the rings of the given systems alone, in the library's
    // order, from all of its rings (held apart from the molecule's own).
    void installRingsOf(RDKit::RWMol& molecule, const RDKit::RingInfo& allRings,
                        const std::vector<std::size_t>& systems) const;
};

}  // namespace core
