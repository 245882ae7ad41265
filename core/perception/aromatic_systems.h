#pragma once

// The ring systems of a library molecule that have aromatic bonds, and their
// Kekulé forms.

#include <cstddef>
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

// Kekulizes each of the given systems that has a Kekulé form (kekulizeEveryAromaticSystem).
// With shortcuts, several systems are tried in one call first.
void kekulizeSystems(RDKit::RWMol& molecule, const AromaticSystems& aromatic, bool shortcuts);

// Kekulizes every ring system that has aromatic-typed bonds; a system without a
// Kekulé form is put back as it was and stays aromatic. With shortcuts, all systems
// are tried in one call first: the same result, one call instead of one per system.
void kekulizeEveryAromaticSystem(RDKit::RWMol& molecule, bool shortcuts);

// Every bond's library type, by bond index.
using LibraryBondTypes = std::vector<RDKit::Bond::BondType>;
LibraryBondTypes libraryBondTypes(const RDKit::ROMol& molecule);

}  // namespace core
