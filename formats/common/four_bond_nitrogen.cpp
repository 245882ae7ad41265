#include "formats/common/four_bond_nitrogen.h"

#include <GraphMol/RWMol.h>

namespace formats_common {
namespace {

constexpr int kNitrogen = 7;
constexpr int kOxygen = 8;

bool isNeutralAndPaired(const RDKit::Atom& atom)
{
    return atom.getFormalCharge() == 0 && atom.getNumRadicalElectrons() == 0;
}

// The bonds and the hydrogens the file gives; nothing when a bond is aromatic or
// of a kind that has no whole order.
int statedValence(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    int valence = static_cast<int>(atom.getNumExplicitHs());
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        switch (bond->getBondType()) {
        case RDKit::Bond::SINGLE:
            valence += 1;
            break;
        case RDKit::Bond::DOUBLE:
            valence += 2;
            break;
        case RDKit::Bond::TRIPLE:
            valence += 3;
            break;
        default:
            return -1;
        }
    }
    return valence;
}

// An oxygen hanging from the nitrogen alone by a single bond, with no hydrogen
// given, which the -1 of a charge-separated group belongs on.
bool isLoneSingleBondedOxygen(const RDKit::Bond& bond, const RDKit::Atom& nitrogen)
{
    const RDKit::Atom& oxygen = *bond.getOtherAtom(&nitrogen);
    return oxygen.getAtomicNum() == kOxygen && bond.getBondType() == RDKit::Bond::SINGLE &&
           oxygen.getDegree() == 1 && oxygen.getNumExplicitHs() == 0 && isNeutralAndPaired(oxygen);
}

bool hasDoubleBondedOxygen(const RDKit::ROMol& molecule, const RDKit::Atom& nitrogen)
{
    for (const RDKit::Bond* bond : molecule.atomBonds(&nitrogen)) {
        if (bond->getBondType() == RDKit::Bond::DOUBLE &&
            bond->getOtherAtom(&nitrogen)->getAtomicNum() == kOxygen) {
            return true;
        }
    }
    return false;
}

}  // namespace

void chargeFourBondNitrogens(RDKit::RWMol& molecule)
{
    for (RDKit::Atom* nitrogen : molecule.atoms()) {
        if (nitrogen->getAtomicNum() != kNitrogen || !isNeutralAndPaired(*nitrogen) ||
            statedValence(molecule, *nitrogen) != 4) {
            continue;
        }
        nitrogen->setFormalCharge(1);
        if (!hasDoubleBondedOxygen(molecule, *nitrogen)) {
            continue;
        }
        for (const RDKit::Bond* bond : molecule.atomBonds(nitrogen)) {
            if (isLoneSingleBondedOxygen(*bond, *nitrogen)) {
                bond->getOtherAtom(nitrogen)->setFormalCharge(-1);
                break;
            }
        }
    }
}

}  // namespace formats_common
