#pragma once

// Atoms sorted into kinds that the library's valence work answers alike, so that a
// question about every atom is asked once per kind.

#include <cstddef>
#include <memory>
#include <vector>

#include <GraphMol/RWMol.h>

namespace core {

// The library's valence work on an atom (its explicit and implicit valence, strict
// or not) reads only the atom's own state and the bonds at it, never another atom.
// Atoms alike in those are of one kind and get the same answers, so a question
// about every atom of a large drawing, which holds few kinds, is answered once per
// kind on a small molecule instead of on a copy of the whole.
struct AtomKinds {
    std::vector<std::size_t> kindOfAtom;    // by atom index
    std::vector<unsigned> firstAtomOfKind;  // the lowest atom index of each kind
};

// Sorts every atom of the molecule into kinds. Atoms flagged in
// `hydrogenSettingsDropped` (by index; may be shorter than the atom count) are
// taken as they are once their fixed hydrogen settings are dropped.
AtomKinds atomKinds(const RDKit::ROMol& molecule, const std::vector<bool>& hydrogenSettingsDropped);

// The atom at `index` as the first atom of a small molecule, with copies of its
// neighbours and of the bonds at it, in the order the molecule walks them.
std::unique_ptr<RDKit::RWMol> atomWithNeighbours(const RDKit::ROMol& molecule, unsigned index);

// One atom of each kind, the first atom of its small molecule, with its property
// cache updated strictly. Raises where the library's strict update of the whole
// molecule raises: the update of every atom reads only its own kind.
std::vector<std::unique_ptr<RDKit::RWMol>> strictlyUpdatedKinds(const RDKit::ROMol& molecule,
                                                                const AtomKinds& kinds);

}  // namespace core
