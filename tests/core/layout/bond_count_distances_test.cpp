/*
 * Compares rememberBondCountDistances with the library's own MolOps::getDistanceMat. The test
 * molecule mixes a chain, a branched ring, a lone atom and two joined rings. The matrix stored
 * under "DistanceMatrix" must equal the library's bit for bit, and getDistanceMat must then return
 * that stored array. A second test checks that a matrix already on the molecule is left in place.
 */
#include "core/layout/bond_count_distances.h"

#include "tests/test_support/structure_fixtures.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <boost/shared_array.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace {

using enum BondType;

// A chain, a ring with a branch, a lone atom and a fused pair of rings, all in one
// molecule: paths through rings, between fragments and to an atom with no bonds.
Structure mixedFragments()
{
    Structure structure;
    // The chain steps 70 units at a time, alternating C and N. Only i == 2 gives a double bond, so
    // the chain reads C-N=C-N-C.
    AtomId previous = structure.addAtom("C", 0.0, 0.0);
    for (int i = 1; i < 5; ++i) {
        const AtomId next = structure.addAtom(i % 2 ? "N" : "C", 70.0 * i, 0.0);
        structure.addBond(previous, next, i == 2 ? Double : Single);
        previous = next;
    }
    const test_support::RingIds ring = test_support::addRing(structure, {"C", "C", "O", "C", "C", "C"},
                                                             std::vector<BondType>(6, Single), 0.0, 300.0);
    structure.addBond(ring.atoms[1], structure.addAtom("Cl", 100.0, 400.0), Single);
    // The sodium gets no bonds, so its distances to every other atom cover the case of separate
    // fragments.
    structure.addAtom("Na", 600.0, 600.0);
    const test_support::RingIds left = test_support::addRing(structure, std::vector<std::string>(6, "C"),
                                                             std::vector<BondType>(6, Aromatic), 600.0, 0.0);
    const test_support::RingIds right = test_support::addRing(structure, std::vector<std::string>(4, "C"),
                                                              std::vector<BondType>(4, Single), 800.0, 0.0);
    // These two bonds, together with the ring bonds left[0]-left[1] and right[2]-right[3], close a
    // further four-membered ring. So the two rings are joined by more than one route.
    structure.addBond(left.atoms[0], right.atoms[2], Single);
    structure.addBond(left.atoms[1], right.atoms[3], Single);
    return structure;
}

TEST(BondCountDistances, EqualTheLibrarysOwnMatrixBitForBit)
{
    const Structure structure = mixedFragments();
    RDKit::RWMol remembered(structure.molecule);
    rememberBondCountDistances(remembered);
    boost::shared_array<double> ours;
    // ASSERT stops the test here if rememberBondCountDistances left no matrix under that name.
    ASSERT_TRUE(remembered.getPropIfPresent("DistanceMatrix", ours));

    RDKit::RWMol library(structure.molecule);
    const double* theirs = RDKit::MolOps::getDistanceMat(library);
    const std::size_t count = library.getNumAtoms();
    for (std::size_t i = 0; i < count * count; ++i) {
        SCOPED_TRACE(i);
        // Bit patterns are compared rather than values, so a +0.0 against a -0.0, or any last-bit
        // rounding, counts as a difference.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ours[i]), std::bit_cast<std::uint64_t>(theirs[i]));
    }
    // What the layout asks for is the remembered matrix itself.
    EXPECT_EQ(RDKit::MolOps::getDistanceMat(remembered), ours.get());
}

TEST(BondCountDistances, AMatrixAlreadyOnTheMoleculeIsKept)
{
    RDKit::RWMol molecule(mixedFragments().molecule);
    // Asking for the matrix first leaves one on the molecule. Its pointer must survive the call,
    // so an existing matrix is not replaced.
    const double* existing = RDKit::MolOps::getDistanceMat(molecule);
    rememberBondCountDistances(molecule);
    EXPECT_EQ(RDKit::MolOps::getDistanceMat(molecule), existing);
}

}  // namespace
}  // namespace core
