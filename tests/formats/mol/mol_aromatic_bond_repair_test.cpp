/*
 * Tests the helpers that find and undo aromatic bonds lying outside any ring, working on small
 * RDKit molecules. A helper builds a four-carbon chain with chosen bond types and aromatic flags,
 * and every bond index is handed to repairAromaticBondsOutsideRings as collected. The first test
 * checks the returned note against the count and the bond type the bonds end with, and that no
 * bond or atom stays aromatic. The second test uses toluene with its exocyclic bond forced
 * aromatic, and checks that only that bond is found and that the ring atom keeps its flag.
 */
#include "formats/mol/mol_aromatic_bond_repair.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A chain of four carbons whose three bonds take the given types, as sanitising may
// have left them; all of them count as collected.
std::unique_ptr<RDKit::RWMol> chainWithTypes(const std::vector<RDKit::Bond::BondType>& types)
{
    // CCCC has three bonds with indices 0 to 2, so types may hold at most three entries.
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol("CCCC"));
    for (unsigned int i = 0; i < types.size(); ++i) {
        RDKit::Bond* bond = molecule->getBondWithIdx(i);
        bond->setBondType(types[i]);
        // The type, the bond flag and both atom flags are set together to give the whole aromatic
        // state the repair must clear; a non-aromatic entry leaves the atom flags as they are.
        bond->setIsAromatic(types[i] == RDKit::Bond::AROMATIC);
        if (types[i] == RDKit::Bond::AROMATIC) {
            bond->getBeginAtom()->setIsAromatic(true);
            bond->getEndAtom()->setIsAromatic(true);
        }
    }
    return molecule;
}

TEST(AromaticBondRepair, NoteNamesCountAndResultingType)
{
    using T = RDKit::Bond::BondType;
    struct Case {
        std::vector<T> types;
        std::string ending;
    };
    const std::string lead = "Record 4 of this file marks ";
    const std::string middle = " as aromatic outside any ring, which only a ring can be, so ";
    // The ending names a type only when every collected bond ends up single, or every one ends up
    // double. {AROMATIC, AROMATIC, SINGLE} becomes three singles, so it reads "as single bonds";
    // the mixed {DOUBLE, SINGLE, DOUBLE} and the lone TRIPLE name no type.
    const Case cases[] = {
        {{T::AROMATIC}, "1 bond" + middle + "it was imported as a single bond."},
        {{T::AROMATIC, T::AROMATIC, T::SINGLE}, "3 bonds" + middle + "they were imported as single bonds."},
        {{T::DOUBLE}, "1 bond" + middle + "it was imported as a double bond."},
        {{T::DOUBLE, T::SINGLE, T::DOUBLE}, "3 bonds" + middle + "they were imported."},
        {{T::DOUBLE, T::DOUBLE}, "2 bonds" + middle + "they were imported as double bonds."},
        {{T::TRIPLE}, "1 bond" + middle + "it was imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        auto molecule = chainWithTypes(c.types);
        // Every bond index is collected, not only the aromatic ones, so the count in the note is
        // the list's length: 3 for {AROMATIC, AROMATIC, SINGLE}.
        std::vector<unsigned int> collected(c.types.size());
        for (unsigned int i = 0; i < collected.size(); ++i) {
            collected[i] = i;
        }
        // The record number passed, 4, is the one that shows in the note's "Record 4".
        EXPECT_EQ(formats_mol::repairAromaticBondsOutsideRings(*molecule, collected, 4), lead + c.ending);
        for (const RDKit::Bond* bond : molecule->bonds()) {
            EXPECT_NE(bond->getBondType(), T::AROMATIC);
            EXPECT_FALSE(bond->getIsAromatic());
        }
        for (const RDKit::Atom* atom : molecule->atoms()) {
            EXPECT_FALSE(atom->getIsAromatic());
        }
    }
}

TEST(AromaticBondRepair, RingAtomsKeepTheirAromaticFlag)
{
    // Ring atoms are 0 to 5 and the methyl carbon is atom 6, bonded to ring atom 5.
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol("c1ccccc1C"));
    RDKit::Bond* exocyclic = molecule->getBondBetweenAtoms(5, 6);
    exocyclic->setBondType(RDKit::Bond::AROMATIC);
    exocyclic->setIsAromatic(true);
    molecule->getAtomWithIdx(6)->setIsAromatic(true);

    std::vector<unsigned int> collected = formats_mol::aromaticBondsOutsideRings(*molecule);
    // The six ring bonds are excluded even though they are aromatic, so only the forced exocyclic
    // bond is found.
    ASSERT_EQ(collected, std::vector<unsigned int>{exocyclic->getIdx()});
    formats_mol::repairAromaticBondsOutsideRings(*molecule, collected, 1);
    EXPECT_EQ(exocyclic->getBondType(), RDKit::Bond::SINGLE);
    // Atom 5 still has aromatic ring bonds, so it keeps its flag even though one of its bonds was
    // repaired; atom 6 has no ring bond and loses it.
    EXPECT_TRUE(molecule->getAtomWithIdx(5)->getIsAromatic());
    EXPECT_FALSE(molecule->getAtomWithIdx(6)->getIsAromatic());
}

}  // namespace
