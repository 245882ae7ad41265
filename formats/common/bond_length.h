#pragma once

#include <optional>
#include <vector>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

namespace formats_common {

// The bond length of the chemistry library's own 2D layout, which every drawing is
// brought to on its way in and out.
double layoutBondLength();

// Median of the finite values; 0 when there is none.
double medianOfFinite(std::vector<double> values);

// Median 2D length over every bond of the default conformer; 0 without a conformer
// or a bond.
double medianBondLength(const RDKit::ROMol& molecule);

// Scales the default conformer so that the median bond (or, without bonds, the
// median nearest-neighbour distance) becomes the layout bond length. Degenerate
// drawings stay as they are; atoms with a non-finite x or y keep their position.
void normaliseBondLength(RDKit::RWMol& molecule);

// The index of the first atom whose x or y, once normalised, is no position to
// draw: not finite, or so far out that the canvas's scaling and the squared
// distances of its geometry would not be finite either. None when all are usable.
std::optional<unsigned int> firstUnusablePosition(const RDKit::ROMol& molecule);

}  // namespace formats_common
