#pragma once

namespace RDKit {
class RWMol;
}

namespace formats_common {

// The hydrogen count a file states for one atom, if it states one.
struct FileHydrogenCount {
    int count = 0;
    bool given = false;
};

// Clears each atom's pinned hydrogen settings where the library computes the same
// count by itself, so that only the counts that matter travel as overrides.
void dropRedundantHydrogenSettings(RDKit::RWMol& molecule);

}  // namespace formats_common
