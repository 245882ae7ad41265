#pragma once

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace formats_common
