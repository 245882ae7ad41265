#pragma once

// The two hydrogen settings perception gives a library atom: left to the library,
// or pinned to the one hydrogen the hydrogen search places.

#include <GraphMol/Atom.h>

namespace core {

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

}  // namespace core
