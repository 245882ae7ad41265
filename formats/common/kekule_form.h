#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {
struct Structure;
}

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

namespace formats_common {

// The molecule's Kekulé form, with no aromatic flags left, or nothing where a ring
// system has none. Worked on a copy: a failed attempt may leave bonds half assigned.
// Throws the library's AtomKekulizeException for an aromatic atom outside any ring.
std::unique_ptr<RDKit::RWMol> kekuleForm(const RDKit::ROMol& molecule);

// Whether the molecule has a Kekulé form in which the library, perceiving it again,
// finds some bond the molecule holds aromatic no longer aromatic. The editor keeps
// aromatic a ring drawn with aromatic bonds and given a hydrogen of its own
// (c1c[pH]scc1) even where its Kekulé form, read from a file, is not aromatic
// (C1=CPSC=C1). The molecule's property cache must be current.
bool kekuleFormLosesAromaticBonds(const RDKit::ROMol& molecule);

// The refusal a writer that puts only the Kekulé form in a file (MOL, SDF, PDB)
// gives a molecule whose Kekulé form loses aromatic bonds, in the pattern of the
// over-valence refusal; nothing when it keeps them.
std::optional<std::string> lostAromaticRingRefusal(const RDKit::ROMol& molecule, std::string_view formatName);

// Puts the molecule in the Kekulé form the CML and CDXML writers put in a file,
// with no aromatic flags left. A ring system the library finds no such form for
// keeps its aromatic bonds, and so does every ring when the Kekulé form would lose
// aromatic bonds: the molecule is then left as it was, and its aromatic bonds are
// written, which the readers hand to the editor as drawn.
void kekulizeWhereAFormExists(RDKit::RWMol& molecule);

// The canvas keeps an aromatic ring it finds no alternating single/double form for
// aromatic, as drawn. A SMILES with such a ring is no valid SMILES: its lower-case
// atoms stand for a Kekulé form, and the library, as Open Babel, refuses the text.
// A writer whose reader needs that form refuses such a drawing first, in the
// readers' words ("This structure has an aromatic ring with no alternating
// single/double form, which Tessaform cannot read back from SMILES, so it was not
// saved."), or an aromatic atom in no ring in the same words as the readers'
// ("marks atom 4 as aromatic, but it is not in a ring that can be aromatic"). A
// failure other than the library's Kekulé failures passes on.
std::optional<std::string> missingKekuleFormRefusal(const core::Structure& structure, std::string_view formatName);

}  // namespace formats_common
