#pragma once

// The steps of aromaticity perception on the ring systems of a library molecule:
// the systems with aromatic bonds, their Kekulé forms, the automatic hydrogens
// they need and the systems kept aromatic as drawn.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/RWMol.h>

#include "core/model/ring_systems.h"

namespace core {

// Helpers of aromaticity perception (perceiveAromaticity). They work on
// library molecules by atom index; the structure's own molecule is only written in
// the run's last step.

// The atoms and bonds (both ends inside) of one ring system, as the library's
// restricted Kekulé assignment takes them.
struct SystemSelection {
    boost::dynamic_bitset<> atoms;
    boost::dynamic_bitset<> bonds;
    bool hasAromaticBond = false;
};

// The ring systems among the given ones that have aromatic-typed bonds, with their
// selections, their positions in the given list, and all of them as one.
//
// Ring systems share no atom and the bonds between them are not aromatic, so the
// library's Kekulé assignment of one system never reads another: all systems
// kekulize together exactly when each does alone, and each gets the same bonds.
// Trying them together first costs one call instead of one per system.
struct AromaticSystems {
    std::vector<std::vector<unsigned>> systems;
    std::vector<SystemSelection> selections;
    std::vector<std::size_t> positions;
    SystemSelection all;
};
AromaticSystems aromaticSystemsAmong(const RDKit::ROMol& molecule, std::vector<std::vector<unsigned>> systems);

// The systems of ringSystems that have aromatic-typed bonds.
AromaticSystems aromaticSystemsOf(const RDKit::ROMol& molecule);

// Kekulizes the selected atoms and bonds in place; when the library raises, puts
// back the bond types and aromatic flags it may have written and answers false.
// With shortcuts, a system whose atoms cannot be paired for a Kekulé form
// (lacksKekuleForm) is not given to the library: the same answer and the same
// molecule, without the library's back-tracking through it.
bool kekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection, bool shortcuts = false);

// The same as a trial that stands in for one on a fresh copy of the molecule, with
// shortcuts: when the library raises, the atoms also get back the hydrogen
// settings its marking step may have dropped on the way.
bool tryKekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection);

// Kekulizes each of the given systems that has a Kekulé form (kekulizeRingSystems).
// With shortcuts, several systems are tried in one call first.
void kekulizeSystems(RDKit::RWMol& molecule, const AromaticSystems& aromatic, bool shortcuts);

// Kekulizes every ring system that has aromatic-typed bonds; a system without a
// Kekulé form is put back as it was and stays aromatic. With shortcuts, all systems
// are tried in one call first: the same result, one call instead of one per system.
void kekulizeRingSystems(RDKit::RWMol& molecule, bool shortcuts);

// The search for one ring system's hydrogens (hydrogen_search.h).
struct HydrogenSearchInput;
using HydrogenSearch = std::function<std::vector<unsigned>(const HydrogenSearchInput&)>;
std::vector<unsigned> fewestHydrogens(const HydrogenSearchInput& input);

// Automatic hydrogens (hydrogen_placement.cpp). For each aromatic ring system, the
// fewest candidate atoms (aromatic, of degree 2, without hydrogens, not excluded: a
// neutral non-carbon, or a carbon of charge +1 or -1) whose one added hydrogen each
// gives the system a Kekulé form that the library's aromaticity perception finds
// aromatic again; none when the system has such a form as it is. Failing that, the
// fewest that give it any Kekulé form, none when it has one as it is. Sets of one
// size are tried in candidate order: heteroatoms before carbons, preferred atoms
// first, then by index. The atoms in system order of their systems. With
// shortcuts, all systems are tried in one call first and the trials share one
// molecule instead of copying the whole molecule each: the same result. Tests
// give another search to compare with.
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
                                                      const std::vector<RDKit::Bond::BondType>& drawnTypes,
                                                      const std::vector<RDKit::Bond::BondType>& kekulizedTypes,
                                                      const std::set<unsigned>& excludedAtoms,
                                                      const std::set<unsigned>& preferredAtoms, bool shortcuts);

// Leaves the atom's hydrogen count to the library, as for an atom without overrides.
inline void clearHydrogenSettings(RDKit::Atom& atom)
{
    atom.setNumExplicitHs(0);
    atom.setNoImplicit(false);
}

// Pins the atom to exactly one hydrogen, as the hydrogen search tries it.
inline void giveOneHydrogen(RDKit::Atom& atom)
{
    atom.setNumExplicitHs(1);
    atom.setNoImplicit(true);
}

// Every bond's library type, by bond index.
std::vector<RDKit::Bond::BondType> libraryBondTypes(const RDKit::ROMol& molecule);

}  // namespace core
