/*
 * Runs the library's stereo perception with clean-up. It puts back the wedge and dash directions
 * the clean-up would have dropped.
 */
#include "formats/common/stereo_keeping_wedges.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <vector>

namespace formats_common {

void perceiveStereoKeepingWedges(RDKit::RWMol& molecule)
{
    std::vector<RDKit::Bond::BondDir> directions;
    for (const RDKit::Bond* bond : molecule.bonds()) {
        // Bonds are visited in index order, so each position holds the direction of the bond with
        // that index.
        directions.push_back(bond->getBondDir());
    }
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    constexpr bool kFlagPossibleCentres = false;
    RDKit::MolOps::assignStereochemistry(molecule, kCleanIt, kForce, kFlagPossibleCentres);
    for (RDKit::Bond* bond : molecule.bonds()) {
        const RDKit::Bond::BondDir drawn = directions[bond->getIdx()];
        // Only drawn wedges and dashes come back; every other direction stays as the library left
        // it.
        if (drawn == RDKit::Bond::BEGINWEDGE || drawn == RDKit::Bond::BEGINDASH) {
            bond->setBondDir(drawn);
        }
    }
}

}  // namespace formats_common
