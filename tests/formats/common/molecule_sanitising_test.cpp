/*
 * Checks that sanitizeBuiltMolecule keeps an aromatic ring with no Kekulé form only when its
 * second argument is true: then the five-ring passes with its bonds still aromatic, and with false
 * kekulization throws.
 */
#include "formats/common/molecule_sanitising.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <gtest/gtest.h>

namespace {

// Benzene's six atoms joined by aromatic bonds, and a five-ring with no Kekulé form.
RDKit::RWMol aromaticRing(int size)
{
    RDKit::RWMol molecule;
    for (int i = 0; i < size; ++i) {
        auto* atom = new RDKit::Atom(6);
        atom->setIsAromatic(true);
        molecule.addAtom(atom, false, true);
    }
    // The modulo closes the ring: for size 5 the last bond joins atom 4 back to atom 0.
    for (int i = 0; i < size; ++i) {
        const unsigned int a = i;
        const unsigned int b = (i + 1) % size;
        molecule.addBond(a, b, RDKit::Bond::AROMATIC);
        molecule.getBondBetweenAtoms(a, b)->setIsAromatic(true);
    }
    return molecule;
}

TEST(XmlSanitizing, KeepsAromaticRingsWithoutKekuleFormOnlyWhenTheFileDrewThem)
{
    RDKit::RWMol benzene = aromaticRing(6);
    formats_common::sanitizeBuiltMolecule(benzene, true);
    // Benzene has a Kekulé form, so it comes through with all six atoms.
    EXPECT_EQ(benzene.getNumAtoms(), 6u);

    RDKit::RWMol drawnAromatic = aromaticRing(5);
    EXPECT_NO_THROW(formats_common::sanitizeBuiltMolecule(drawnAromatic, true));
    EXPECT_EQ(drawnAromatic.getBondWithIdx(0)->getBondType(), RDKit::Bond::AROMATIC);

    RDKit::RWMol notDrawnAromatic = aromaticRing(5);
    EXPECT_THROW(formats_common::sanitizeBuiltMolecule(notDrawnAromatic, false), RDKit::KekulizeException);
}

}  // namespace
