#pragma once

// Which aromatic atoms the library's Kekulé assignment gives a double bond, and
// the pairing of them that every Kekulé form is: read from the atoms, without
// asking the library.

#include <cstdint>

#include <GraphMol/RWMol.h>

#include "core/perception/aromatic_systems.h"

namespace core {

enum class DoubleBondNeed : std::uint8_t {
    None,
    Needed,
    // The library may leave the atom without one (with a radical): the pairing
    // does not describe that.
    Optional
};

// Whether the library's Kekulé assignment gives the aromatic atom a double bond:
// when its bonds, hydrogens and radicals leave room for exactly one more bond in
// its valence state. Read from the atom's property cache.
DoubleBondNeed doubleBondNeed(const RDKit::ROMol& molecule, const RDKit::Atom& atom);

// Atoms whose need of a double bond doubleBondNeed gives as the library decides it,
// checked against the library's own forms over the real molecules and random
// drawings: carbon (also a ring ion), nitrogen, oxygen and two-bonded sulfur, without
// radicals. Others (boron, phosphorus, hypervalent sulfur, charged nitrogen, dummy
// atoms) are left to the library.
bool isPaired(const RDKit::Atom& atom);

// Whether the selected ring system certainly has no Kekulé form: its atoms that
// need a double bond cannot all be paired over its aromatic bonds, so the
// library's assignment can only fail, after back-tracking through the whole system
// (its slowest answer, in a large sheet). False where the pairing does not describe
// every atom, or the library is not of the pinned series, and it must be asked.
// Where it reads the atoms, it first refreshes their implicit valences, as the
// library's assignment does.
bool lacksKekuleForm(RDKit::RWMol& molecule, const SystemSelection& selection);

}  // namespace core
