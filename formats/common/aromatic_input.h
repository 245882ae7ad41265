#pragma once

#include <vector>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

// Aromatic rings as a file or a SMILES writes them, often without the hydrogens a
// Kekulé form needs (pyrrole as c1ccnc1). The editor gives such a ring, drawn, the
// most aromatic form its own hydrogens allow; these helpers bring the written ring
// to it unchanged, so that every way in gives what drawing gives.
namespace formats_common {

// Indexes of the bonds the molecule, as read and before sanitising, marks aromatic.
std::vector<unsigned int> aromaticBondIndexes(const RDKit::ROMol& molecule);

// Sanitising may find a Kekulé form for a written aromatic ring that is no longer
// aromatic (S=c1nnc(=S)s1 becomes S=C1N=NC(=S)S1), where the editor keeps the ring
// aromatic with hydrogens of its own (S=c1[nH][nH]c(=S)s1). The bonds among
// `written` that lie in a ring and that sanitising left in a Kekulé form get the
// aromatic type back, with their atoms' aromatic flags, so that the editor decides
// as for the ring drawn; a wedge the library chose stays. The molecule must be
// sanitised.
void restoreWrittenAromaticRingBonds(RDKit::RWMol& molecule, const std::vector<unsigned int>& written);

// Whether the editor, given the molecule's atoms and bonds, gives every aromatic
// ring system an alternating single/double form with the hydrogens it places
// itself. The molecule's property cache must be current; positions are not read.
bool editorFormsEveryAromaticRing(const RDKit::ROMol& molecule);

}  // namespace formats_common
