#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

// A structure a file gives in 3D is not a drawing: dropping z piles atoms on one
// another and loses the stereocentres whose substituents land close together. Such
// a structure is drawn afresh in 2D, the way a paste is, after its stereo has been
// read from the geometry it came with.
namespace formats_common {

// True when the default conformer's z values do not all lie within 1e-6 of the
// first: the file gives depth, not a flat drawing.
bool hasDepth(const RDKit::ROMol& molecule);

// Reads tetrahedral and double-bond stereo from the 3D default conformer (whatever
// wedges or stereo marks the file gave are replaced), then lays the molecule out as
// `layOutKeepingStereo` does. The property cache must be up to date. Raises what the
// library raises.
std::vector<unsigned int> layOutFrom3d(RDKit::RWMol& molecule);

// Reads the geometry of each double bond from the 3D default conformer, leaving the
// atoms' chiral tags as they are.
void readDoubleBondStereoFrom3d(RDKit::RWMol& molecule);

// Lays out afresh in 2D a molecule whose stereo is already read: the hydrogens a
// drawing leaves to the automatic count go, the rest is laid out as a paste is, with
// wedges picked from the new layout for the stereocentres the R/S labeller names.
// Returns, for each atom kept, its index before.
std::vector<unsigned int> layOutKeepingStereo(RDKit::RWMol& molecule);

// The note that tells the user the drawing is new, for the molecule or record the
// subject names ("Record 2 of this file").
std::string freshLayoutNote(std::string_view subject);

}  // namespace formats_common
