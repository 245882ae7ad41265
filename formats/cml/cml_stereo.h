#pragma once

#include "formats/cml/cml_build_context.h"

#include <vector>

namespace RDKit {
class RWMol;
}

// The stereochemistry of one CML molecule being built: from its wedges, its 3D
// geometry and its "atomParity" elements.
namespace formats_cml {

// Chiral tags from the wedges (and in 3D from the geometry, which wins where both
// speak), with the refusal when the two disagree.
void assignStereoFromDrawing(RDKit::RWMol& molecule, const BuildContext& context,
                             const std::vector<unsigned int>& wedgesToOrient);

// Applies every "atomParity" of the molecule in file order.
void applyAtomParities(RDKit::RWMol& molecule, const BuildContext& context);

}  // namespace formats_cml
