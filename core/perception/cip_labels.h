#pragma once

// R/S and E/Z labels of a structure as the chemistry library gives them, and
// whether any atom gets one.

#include "core/model/structure_types.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

namespace core {

struct Structure;

// R/S and E/Z labels as the chemistry library writes them under "_CIPCode"; only
// labelled atoms and bonds appear.
struct CipLabels {
    std::unordered_map<AtomId, std::string> atomLabels;
    std::unordered_map<BondId, std::string> bondLabels;
};

// The labels implied by the structure's drawn wedges, hashes and coordinates. Empty
// on any library failure.
CipLabels cipLabels(const Structure& structure);
// Whether cipLabels gives at least one atom a label, without collecting them; with
// shortcuts, a drawing that leaves no atom a tetrahedral tag is answered before the
// library's perception and labeller run, and the labeller takes the centres one at
// a time until one holds a label.
bool labelsAnyAtom(const Structure& structure);
// labelsAnyAtom's answer with shortcuts, worked out on a full copy of the
// structure's molecule that the caller hands in. The copy keeps what the stereo
// preparation and perception changed: chiral tags, bond directions and stereo, and
// computed properties. Raises what the library raises.
bool labelsAnyAtomOnCopy(RDKit::RWMol& copy);

// The library's name for a molecule's default conformer.
inline constexpr int kDefaultConformerId = -1;

// Atom labels keyed by library atom index.
using CipLabelsByIndex = std::unordered_map<std::int32_t, std::string>;

// The labelling in two halves. The first reads the drawing: chiral tags from the
// wedges and hashes, cis/trans bond directions from the given conformer's
// coordinates. The second (the library's stereo perception and CIP labeller) reads
// only what the first left (see StereoLabelInputs). Raise what the library raises.
void prepareStereoFromDrawing(RDKit::RWMol& molecule, int conformerId);
void finishStereoLabels(RDKit::RWMol& prepared);

// For each atom by library index, whether the stereo perception of the labelling
// finds it could be a tetrahedral stereocentre (its neighbours all differ), whatever
// configuration the drawing gives it or not. Works on a copy. Raises what the
// library raises.
std::vector<bool> possibleTetrahedralCentres(const RDKit::ROMol& molecule);
// possibleTetrahedralCentres's answer for the given atoms only, worked out on a
// full copy of the molecule that the caller hands in; the copy keeps its updated
// property cache and ring information. With shortcuts each atom is decided from
// its neighbourhood (localPossibleTetrahedralCentre), and the whole molecule is
// perceived only where that cannot decide. Raises what the library raises.
std::vector<bool> possibleTetrahedralCentresAmong(RDKit::RWMol& copy, const std::vector<unsigned>& atoms,
                                                  bool shortcuts);

// Derives tetrahedral and double-bond stereo from the drawing (wedges, hashes and
// the given conformer's coordinates), keeping it only on true stereo elements.
// Raises what the library raises.
void assignStereoFromDrawing(RDKit::RWMol& molecule, int conformerId);

// Derives stereo from the drawing (wedges, hashes and the given conformer's
// coordinates) and labels the molecule in place. Raises what the library raises.
void labelStereoFromDrawing(RDKit::RWMol& molecule, int conformerId);

// The atom labels that labelStereoFromDrawing left on a molecule.
CipLabelsByIndex atomLabelsByIndex(const RDKit::ROMol& labelled);

}  // namespace core
