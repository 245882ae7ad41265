/*
 * Measures a drawing's scale and brings it to the library's layout bond length.
 * normaliseBondLength takes the median 2D bond length, or the median nearest-neighbour distance
 * for a drawing without bonds, and scales x and y by the layout length over that median. Both
 * medians go through medianOfFinite, which drops non-finite values. firstUnusablePosition checks
 * positions against a fixed bound.
 */
#include "formats/common/bond_length.h"

#include <GraphMol/Depictor/DepictUtils.h>
#include <GraphMol/RWMol.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace formats_common {

namespace {

// A median below this gives no usable scale, so the drawing is left unscaled.
constexpr double kSmallestUsableLength = 1e-6;
// Layout units; a drawing a hundred orders of magnitude wider than any molecule
// still scales to the canvas and squares its distances without overflow.
constexpr double kLargestUsableCoordinate = 1e100;

double planarDistance(const RDGeom::Point3D& a, const RDGeom::Point3D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Median over atoms of the 2D distance to the nearest other atom; 0 without a
// conformer or with fewer than two atoms. Quadratic: meant for bondless drawings.
double medianNearestNeighbourDistance(const RDKit::ROMol& molecule)
{
    const unsigned int atomCount = molecule.getNumAtoms();
    if (molecule.getNumConformers() == 0 || atomCount < 2) {
        return 0.0;
    }
    const RDKit::Conformer& conformer = molecule.getConformer();
    // Starting at infinity, an atom whose distances are all NaN stays non-finite, and
    // medianOfFinite drops it.
    std::vector<double> nearest(atomCount, std::numeric_limits<double>::infinity());
    for (unsigned int i = 0; i < atomCount; ++i) {
        for (unsigned int j = i + 1; j < atomCount; ++j) {
            const double distance = planarDistance(conformer.getAtomPos(i), conformer.getAtomPos(j));
            nearest[i] = std::min(nearest[i], distance);
            nearest[j] = std::min(nearest[j], distance);
        }
    }
    return medianOfFinite(std::move(nearest));
}

}  // namespace

double layoutBondLength()
{
    return RDDepict::BOND_LEN;
}

double medianOfFinite(std::vector<double> values)
{
    // Example: {3, NaN, 1, 2} becomes {1, 2, 3}, with median 2. {4, 1, 3, 2} has an even count, so
    // the two middle values average to 2.5.
    std::erase_if(values, [](double value) { return !std::isfinite(value); });
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (values[middle - 1] + values[middle]) / 2.0;
}

double medianBondLength(const RDKit::ROMol& molecule)
{
    if (molecule.getNumConformers() == 0 || molecule.getNumBonds() == 0) {
        return 0.0;
    }
    const RDKit::Conformer& conformer = molecule.getConformer();
    std::vector<double> lengths;
    lengths.reserve(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        lengths.push_back(planarDistance(conformer.getAtomPos(bond->getBeginAtomIdx()),
                                         conformer.getAtomPos(bond->getEndAtomIdx())));
    }
    return medianOfFinite(std::move(lengths));
}

void normaliseBondLength(RDKit::RWMol& molecule)
{
    double length = medianBondLength(molecule);
    // The negated test also catches NaN. Zero means no conformer, no bond or no finite length, so
    // the nearest-neighbour median is tried next. Without a conformer both give 0, and the
    // function returns before getConformer is called.
    if (!(length > 0.0)) {
        length = medianNearestNeighbourDistance(molecule);
    }
    if (!std::isfinite(length) || length < kSmallestUsableLength) {
        return;
    }
    // Example: a median of 2 and layout length L scale every finite position by L/2, so a bond of
    // length 2 becomes L. z is set to 0.
    const double factor = layoutBondLength() / length;
    if (!std::isfinite(factor)) {
        return;
    }
    RDKit::Conformer& conformer = molecule.getConformer();
    for (unsigned int i = 0; i < molecule.getNumAtoms(); ++i) {
        RDGeom::Point3D& position = conformer.getAtomPos(i);
        if (std::isfinite(position.x) && std::isfinite(position.y)) {
            position = RDGeom::Point3D(position.x * factor, position.y * factor, 0.0);
        }
    }
}

std::optional<unsigned int> firstUnusablePosition(const RDKit::ROMol& molecule)
{
    if (molecule.getNumConformers() == 0) {
        return std::nullopt;
    }
    const RDKit::Conformer& conformer = molecule.getConformer();
    for (unsigned int i = 0; i < molecule.getNumAtoms(); ++i) {
        const RDGeom::Point3D& position = conformer.getAtomPos(i);
        // Written as the negation of <= so that NaN, for which every comparison is false, counts
        // as unusable along with infinities.
        if (!(std::fabs(position.x) <= kLargestUsableCoordinate) ||
            !(std::fabs(position.y) <= kLargestUsableCoordinate)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace formats_common
