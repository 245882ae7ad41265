#pragma once

// The aromatic flag of library atoms kept in step with their bonds: an atom is
// aromatic exactly when one of its bonds has the aromatic library type.

#include <GraphMol/RWMol.h>

namespace core {

void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex);
void refreshAtomAromaticFlags(RDKit::RWMol& molecule);

}  // namespace core
