/*
 * Checks kekulizeEveryAromaticSystem on a drawing with an all-aromatic benzene and an all-aromatic
 * five-carbon ring that has no Kekulé form. Both with and without shortcuts, benzene must end with
 * three double bonds and no aromatic flags, while the five ring's bonds and atoms stay aromatic.
 * So the ring that cannot be kekulized does not hold back the other.
 */
#include "core/perception/aromatic_systems.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support/structure_fixtures.h"

namespace core {
namespace {

using enum BondType;

TEST(KekulizeEveryAromaticSystem, SystemWithoutKekuleFormStaysAromaticWhileOthersAreKekulized)
{
    Structure structure;
    const auto benzene =
        test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"}, std::vector<BondType>(6, Aromatic));
    const auto five =
        test_support::addRing(structure, {"C", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic), 300, 0);
    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts ? "all systems at once first" : "one system at a time");
        // Each pass works on its own copy, so the second pass again starts from the aromatic
        // drawing. The property cache is filled without strict checks before kekulizing.
        RDKit::RWMol molecule(structure.molecule);
        molecule.updatePropertyCache(false);

        kekulizeEveryAromaticSystem(molecule, shortcuts);

        int doubles = 0;
        for (const BondId id : benzene.bonds) {
            const RDKit::Bond* bond = molecule.getBondWithIdx(structure.bondIndexById.at(id));
            EXPECT_FALSE(bond->getIsAromatic());
            doubles += bond->getBondType() == RDKit::Bond::DOUBLE;
        }
        // The six benzene bonds alternate, so exactly three are double.
        EXPECT_EQ(doubles, 3);
        for (const BondId id : five.bonds) {
            const RDKit::Bond* bond = molecule.getBondWithIdx(structure.bondIndexById.at(id));
            EXPECT_EQ(bond->getBondType(), RDKit::Bond::AROMATIC);
            EXPECT_TRUE(bond->getIsAromatic());
        }
        EXPECT_TRUE(molecule.getAtomWithIdx(structure.atomIndexById.at(five.atoms[0]))->getIsAromatic());
    }
}
}  // namespace
}  // namespace core
