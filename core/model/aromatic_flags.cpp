/*
 * Keeps each library atom's aromatic flag in step with its bonds, for one atom or for all of them.
 * An atom is flagged aromatic when any of its bonds has the aromatic type, and an atom with no
 * bonds is not.
 */
#include "core/model/aromatic_flags.h"

namespace core {
namespace {

bool hasAromaticBond(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if (bond->getBondType() == RDKit::Bond::AROMATIC) {
            return true;
        }
    }
    return false;
}

}  // namespace

void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex)
{
    RDKit::Atom* atom = molecule.getAtomWithIdx(atomIndex);
    // The flag is cleared as well as set, so an atom that has lost its last aromatic bond stops
    // being aromatic.
    atom->setIsAromatic(hasAromaticBond(molecule, *atom));
}

void refreshAtomAromaticFlags(RDKit::RWMol& molecule)
{
    for (RDKit::Atom* atom : molecule.atoms()) {
        atom->setIsAromatic(hasAromaticBond(molecule, *atom));
    }
}

}  // namespace core
