#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <GraphMol/RWMol.h>

namespace core {

// Helpers of aromaticity perception (Structure::perceiveAromaticity). They work on
// library molecules by atom index; the structure's own molecule is only written in
// the run's last step.

// An atom is aromatic exactly when one of its bonds has the aromatic library type.
void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex);
void refreshAtomAromaticFlags(RDKit::RWMol& molecule);

}  // namespace core
