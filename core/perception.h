#pragma once

#include <map>
#include <set>
#include <vector>

#include <GraphMol/RWMol.h>

namespace core {

// Helpers of aromaticity perception (Structure::perceiveAromaticity). They work on
// library molecules by atom index; the structure's own molecule is only written in
// the run's last step.

// Fused ring systems: rings sharing an atom belong to one system. Each system lists
// its atoms once, ring by ring in the library's ring order. Uses the molecule's ring
// information, or a symmetrized SSSR of a copy when the molecule has none yet.
std::vector<std::vector<unsigned>> ringSystems(const RDKit::ROMol& molecule);

// Kekulizes every ring system that has aromatic-typed bonds; a system without a
// Kekulé form is put back as it was and stays aromatic. With shortcuts, all systems
// are tried in one call first: the same result, one call instead of one per system.
void kekulizeRingSystems(RDKit::RWMol& molecule, bool shortcuts);

// For each aromatic ring system without a Kekulé form, the first candidate atom (an
// aromatic non-carbon of degree 2, neutral, without hydrogens, not excluded;
// preferred atoms first, then by index) whose single added hydrogen makes the
// system kekulizable. At most one atom per system, in system order. With shortcuts,
// all systems are tried in one call first and the trials share one molecule
// instead of copying the whole molecule each: the same result.
std::vector<unsigned> findHydrogenPlacements(const RDKit::RWMol& molecule, const std::set<unsigned>& excludedAtoms,
                                             const std::map<unsigned, unsigned>& fixedHydrogenCounts,
                                             const std::set<unsigned>& preferredAtoms, bool shortcuts);

// An atom is aromatic exactly when one of its bonds has the aromatic library type.
void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex);
void refreshAtomAromaticFlags(RDKit::RWMol& molecule);

}  // namespace core
