#pragma once

namespace RDKit {
class RWMol;
}

namespace formats_common {

// Puts the molecule in the Kekulé form the writers put in a file, with no aromatic
// flags left; a ring system the library finds no such form for keeps its aromatic
// bonds, and the molecule is left as it was.
void kekulizeWhereAFormExists(RDKit::RWMol& molecule);

}  // namespace formats_common
