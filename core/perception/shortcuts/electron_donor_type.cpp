/*
 * Decides how many pi electrons an atom gives its rings from its counted electrons and its bond
 * summary, and turns that donor type into the count a ring adds up.
 */
#include "core/perception/shortcuts/electron_donor_type.h"

#include <GraphMol/PeriodicTable.h>

namespace core {

ElectronDonorType getAtomDonorTypeArom(const RDKit::Atom& atom, int electrons, const DonorBonds& bonds)
{
    const RDKit::Atom* partner = bonds.exocyclicPartner;
    // False when there is no exocyclic partner, so the later electron subtraction applies only
    // with a partner.
    const bool partnerTakesElectron = partner != nullptr && RDKit::PeriodicTable::getTable()->moreElectroNegative(
                                                                partner->getAtomicNum(), atom.getAtomicNum());
    if (electrons < 0) {
        return ElectronDonorType::NoDonor;
    }
    // With no electrons, any exocyclic multiple bond leaves an empty orbital whatever the
    // partner's element; otherwise only a multiple bond in a ring lets the atom give one.
    if (electrons == 0) {
        return partner != nullptr         ? ElectronDonorType::Vacant
               : bonds.cyclicMultipleBond ? ElectronDonorType::One
                                          : ElectronDonorType::NoDonor;
    }
    if (electrons == 1) {
        if (partner != nullptr) {
            return partnerTakesElectron ? ElectronDonorType::Vacant : ElectronDonorType::One;
        }
        if (bonds.multipleBond) {
            return ElectronDonorType::One;
        }
        // The tropylium and cyclopropenyl cations.
        return atom.getFormalCharge() == 1 ? ElectronDonorType::Vacant : ElectronDonorType::NoDonor;
    }
    // From two electrons up, a more electronegative exocyclic partner takes one away and parity
    // decides: 3 with such a partner become 2, Two; 3 without one stay odd, One.
    if (partnerTakesElectron) {
        --electrons;
    }
    return electrons % 2 == 1 ? ElectronDonorType::One : ElectronDonorType::Two;
}

int electronsOf(ElectronDonorType type)
{
    switch (type) {
    case ElectronDonorType::One:
        return 1;
    case ElectronDonorType::Two:
        return 2;
    case ElectronDonorType::Vacant:
    case ElectronDonorType::NoDonor:
        break;
    }
    return 0;
}

}  // namespace core
