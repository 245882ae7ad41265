#pragma once

namespace RDKit {
class RWMol;
}

namespace formats_common {

// Files often write a nitro group as a neutral nitrogen with a double and a
// single bond to its two oxygens, N(=O)O, and an iminium or ammonium nitrogen
// without its charge. A neutral nitrogen with four bonds (hydrogens the file
// gives included) can only be the charged one, so it gets its +1; in a nitro
// group or N-oxide the single-bonded oxygen that carries nothing else gets the
// -1, which makes the charge-separated group the library's own clean-up makes of
// N(=O)=O. Nitrogens in bonds marked aromatic are left to the library.
void chargeFourBondNitrogens(RDKit::RWMol& molecule);

}  // namespace formats_common
