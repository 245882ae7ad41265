#include "core/perception/halogen_oxides.h"

#include <GraphMol/RWMol.h>

#include <vector>

namespace core {
namespace {

bool isHalogenBelowFluorine(const RDKit::Atom& atom)
{
    const int number = atom.getAtomicNum();
    return number == 17 || number == 35 || number == 53;
}

// An oxygen that the clean-up made of a double-bonded one: charged -1, bound to
// nothing but the halogen, by a single bond, and carrying no hydrogen.
bool isSplitOxygen(const RDKit::Bond& bond, const RDKit::Atom& halogen)
{
    const RDKit::Atom* oxygen = bond.getOtherAtom(&halogen);
    return bond.getBondType() == RDKit::Bond::SINGLE && oxygen->getFormalCharge() == -1 &&
           oxygen->getDegree() == 1 && oxygen->getNumExplicitHs() == 0 && oxygen->getNumRadicalElectrons() == 0;
}

}  // namespace

void joinHalogenOxideCharges(RDKit::RWMol& molecule)
{
    bool joined = false;
    for (RDKit::Atom* halogen : molecule.atoms()) {
        const int charge = halogen->getFormalCharge();
        if (!isHalogenBelowFluorine(*halogen) || charge <= 0 || halogen->getNumRadicalElectrons() != 0) {
            continue;
        }
        std::vector<RDKit::Bond*> split;
        bool onlyOxygen = true;
        for (RDKit::Bond* bond : molecule.atomBonds(halogen)) {
            onlyOxygen = onlyOxygen && bond->getOtherAtom(halogen)->getAtomicNum() == 8;
            if (isSplitOxygen(*bond, *halogen)) {
                split.push_back(bond);
            }
        }
        if (!onlyOxygen || static_cast<int>(split.size()) < charge) {
            continue;
        }
        // Which oxygens take the double bonds does not matter to the InChI; the
        // first ones in bond order keep the result the same every time.
        split.resize(static_cast<std::size_t>(charge));
        for (RDKit::Bond* bond : split) {
            bond->setBondType(RDKit::Bond::DOUBLE);
            bond->getOtherAtom(halogen)->setFormalCharge(0);
        }
        halogen->setFormalCharge(0);
        joined = true;
    }
    if (joined) {
        molecule.updatePropertyCache(false);
    }
}

}  // namespace core
