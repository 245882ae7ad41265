#pragma once

namespace RDKit {
class RWMol;
}

namespace formats_common {

// Perceives stereo from the file's chiral tags and wedges; the library's clean-up
// drops wedges it finds no use for, but the drawing keeps them.
void perceiveStereoKeepingWedges(RDKit::RWMol& molecule);

}  // namespace formats_common
