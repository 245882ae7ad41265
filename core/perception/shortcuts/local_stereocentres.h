#pragma once

// Whether the library's stereo perception could call an atom a tetrahedral
// stereocentre, decided from the atom and only as much of its fragment as it takes
// to tell its neighbours apart, instead of ranking every atom of the drawing.

#include <optional>

namespace RDKit {
class ROMol;
}

namespace core {

// True when the library's stereo reads are those this file follows: its pinned
// series with the legacy stereo perception.
bool knownLegacyStereoReads();

// The _ChiralityPossible flag that the library's legacy stereo perception (with
// clean-up, forced, possible centres flagged) gives the atom at atomIndex of a
// molecule with its property cache updated and its ring information found as that
// perception finds it. The flag asks two things: whether the atom's own neighbours
// and hydrogens (and, for three-coordinate nitrogen, its rings) make it a legal
// centre, and whether the library's CIP ranking tells all its neighbours apart.
// The ranking is a refinement of atom classes by neighbour classes, so two
// neighbours that differ at depth d show it within d bonds of the atom; only a
// pair still alike is followed further, up to the whole fragment. None where the
// answer rests on more than that: another library series or the newer perception,
// query atoms, chiral tags or cis/trans bond directions, which the perception
// re-ranks with. Raises what the library raises.
std::optional<bool> localPossibleTetrahedralCentre(const RDKit::ROMol& prepared, unsigned atomIndex);

}  // namespace core
