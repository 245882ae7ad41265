#pragma once

// The library's aromaticity perception, mirrored over the fused ring combinations
// that can pass.

#include <GraphMol/RWMol.h>

namespace core {

// The chemistry library's aromaticity perception with its default model
// (MolOps::setAromaticity of the pinned library series), with the same marks on
// the same atoms and bonds and the same aromatic-ring count.
//
// The library tries every combination of up to six rings of a fused system and
// keeps those whose rings are fused together; with 25 fused rings that is some
// 240,000 combinations per call, and the hydrogen search asks once per trial. Only
// a connected combination can pass, and which ones do does not depend on the order
// they are tried in within one size, so this visits the connected combinations
// alone, size by size, and stops where the library stops: at the start of a size,
// once every bond of the fused system is aromatic, and after pairs of rings in a
// system of more than 300 (a graphene-like sheet).
//
// Like the library's, it only adds marks: an atom or bond marked aromatic before
// stays so. Answers only for what the mirror was checked against: a molecule whose
// ring information is already there, atoms of the first three periods without
// radicals, and single, double, triple or aromatic bonds. Returns false, the
// molecule untouched, where it does not answer; the library must then be asked.
bool setAromaticityAsLibrary(RDKit::RWMol& molecule);

// The library's aromaticity perception: mirrored where the mirror answers, the
// library's own elsewhere.
void setAromaticityMirrored(RDKit::RWMol& molecule);

}  // namespace core
