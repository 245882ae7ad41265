/*
 * Finds the bonds a MOL record marks aromatic outside any ring, and turns them into single bonds
 * with a note to the user. aromaticBondsOutsideRings collects them with a quick ring search and
 * then clears its ring data. repairAromaticBondsOutsideRings changes the listed bonds that are
 * still aromatic and clears the aromatic flag of atoms left with no aromatic bond. It then
 * refreshes the property cache without strict checks and builds the note.
 */
#include "formats/mol/mol_aromatic_bond_repair.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <algorithm>

namespace formats_mol {

namespace {

// " as a single bond", " as double bonds", or nothing when the repaired bonds did not
// end up of one single or double type.
std::string endingForType(const RDKit::RWMol& molecule, const std::vector<unsigned int>& bondIndexes)
{
    // Reading the front bond relies on the collection not being empty; the note's ending names a
    // type only when every repaired bond shares it.
    const RDKit::Bond::BondType first = molecule.getBondWithIdx(bondIndexes.front())->getBondType();
    const bool common = std::all_of(bondIndexes.begin(), bondIndexes.end(), [&](unsigned int index) {
        return molecule.getBondWithIdx(index)->getBondType() == first;
    });
    const bool one = bondIndexes.size() == 1;
    if (common && first == RDKit::Bond::SINGLE) {
        return one ? " as a single bond" : " as single bonds";
    }
    if (common && first == RDKit::Bond::DOUBLE) {
        return one ? " as a double bond" : " as double bonds";
    }
    return {};
}

}  // namespace

std::vector<unsigned int> aromaticBondsOutsideRings(RDKit::RWMol& molecule)
{
    RDKit::MolOps::fastFindRings(molecule);
    const RDKit::RingInfo* rings = molecule.getRingInfo();
    std::vector<unsigned int> outside;
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getBondType() == RDKit::Bond::AROMATIC && rings->numBondRings(bond->getIdx()) == 0) {
            outside.push_back(bond->getIdx());
        }
    }
    molecule.getRingInfo()->reset();
    return outside;
}

std::string repairAromaticBondsOutsideRings(RDKit::RWMol& molecule, const std::vector<unsigned int>& bondIndexes,
                                            int recordNumber)
{
    for (const unsigned int index : bondIndexes) {
        RDKit::Bond* bond = molecule.getBondWithIdx(index);
        // A listed bond that is no longer aromatic keeps the type it has, which is why the note's
        // ending reads the types back rather than assuming single.
        if (bond->getBondType() == RDKit::Bond::AROMATIC) {
            bond->setBondType(RDKit::Bond::SINGLE);
            bond->setIsAromatic(false);
        }
    }
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (!atom->getIsAromatic()) {
            continue;
        }
        // An atom keeps its flag if any of its bonds is still aromatic; for example, a ring atom
        // with an aromatic bond outside the ring stays aromatic through its ring bonds.
        bool keepsAromaticBond = false;
        for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
            keepsAromaticBond = keepsAromaticBond || bond->getIsAromatic();
        }
        atom->setIsAromatic(keepsAromaticBond);
    }
    molecule.updatePropertyCache(false);

    const std::size_t count = bondIndexes.size();
    const bool one = count == 1;
    // For example, two bonds both made single in record 4 give "Record 4 of this file marks 2
    // bonds as aromatic outside any ring, which only a ring can be, so they were imported as
    // single bonds."
    return "Record " + std::to_string(recordNumber) + " of this file marks " +
           (one ? std::string("1 bond") : std::to_string(count) + " bonds") +
           " as aromatic outside any ring, which only a ring can be, so " + (one ? "it was" : "they were") +
           " imported" + endingForType(molecule, bondIndexes) + ".";
}

}  // namespace formats_mol
