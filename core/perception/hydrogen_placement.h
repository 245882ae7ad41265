#pragma once

// Where perception puts the hydrogens an aromatic ring system was drawn without,
// and the systems it keeps aromatic as drawn because hydrogens make them so.

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/perception/aromatic_systems.h"
#include "core/perception/hydrogen_search.h"

namespace core {

// For each aromatic ring system, the fewest candidate atoms (aromatic, of degree 2,
// without hydrogens, not excluded: a neutral non-carbon, or a carbon of charge +1
// or -1) whose one added hydrogen each gives the system a Kekulé form that the
// library's aromaticity perception finds aromatic again; none when the system has
// such a form as it is. Failing that, the fewest that give it any Kekulé form, none
// when it has one as it is. Sets of one size are tried in candidate order:
// heteroatoms before carbons, preferred atoms first, then by index. The atoms in
// system order of their systems. With shortcuts, all systems are tried in one call
// first and the trials share one molecule instead of copying the whole molecule
// each: the same result. Tests give another search to compare with.
std::vector<unsigned> findHydrogenPlacements(const RDKit::RWMol& molecule, const std::set<unsigned>& excludedAtoms,
                                             const std::map<unsigned, unsigned>& fixedHydrogenCounts,
                                             const std::set<unsigned>& preferredAtoms, bool shortcuts,
                                             const HydrogenSearch& search = fewestHydrogens);

// The placements of findHydrogenPlacements on a prepared base molecule, each with
// its system's position in `aromatic.systems`. With shortcuts the trials run on
// the base molecule itself and leave its ring systems as they were.
std::vector<std::pair<std::size_t, unsigned>> placeHydrogens(RDKit::RWMol& base, const AromaticSystems& aromatic,
                                                             const std::set<unsigned>& excludedAtoms,
                                                             const std::set<unsigned>& preferredAtoms,
                                                             bool shortcuts,
                                                             const HydrogenSearch& search = fewestHydrogens);

// A ring system drawn with aromatic bonds may have a Kekulé form as drawn that the
// library's aromaticity perception does not find aromatic (imidazolone drawn
// without its NH becomes O=C1N=CC=N1), where hydrogens on some of its atoms give
// one that is. Such a system is put back as drawn, without a Kekulé form, so that
// the hydrogen search places those hydrogens, as it does when the same system is
// drawn in Kekulé form or pasted. Runs after the Kekulé step and the aromaticity
// perception on the systems that had aromatic bonds before (`drawn`), with every
// bond's type before the step (`drawnTypes`) and after it (`kekulizedTypes`).
// Returns the positions of the systems put back.
std::vector<std::size_t> keepAromaticWhereHydrogensDo(RDKit::RWMol& molecule, const AromaticSystems& drawn,
                                                      const LibraryBondTypes& drawnTypes,
                                                      const LibraryBondTypes& kekulizedTypes,
                                                      const std::set<unsigned>& excludedAtoms,
                                                      const std::set<unsigned>& preferredAtoms, bool shortcuts);

}  // namespace core
