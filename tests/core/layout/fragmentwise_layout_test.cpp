/*
 * Checks that layOutFragmentwise gives the same 2D coordinates, bit for bit, as the library's
 * compute2DCoords run on the whole molecule. Each case parses its SMILES twice. The reference copy
 * gets rememberBondCountDistances and then compute2DCoords, the other copy goes through
 * layOutFragmentwise, and the two conformers are compared atom by atom. Cases cover each part
 * alone, every ordered pair of parts, random mixes of growing size, and single-fragment input.
 */
#include "core/layout/fragmentwise_layout.h"

#include "core/layout/bond_count_distances.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace core {
namespace {

// Drug-like molecules, salts, rings fused and bridged, stereo centres and double
// bonds, lone atoms and ions: the pieces the library's layout starts from.
const std::vector<std::string> kParts = {
    "CC(=O)Oc1ccccc1C(=O)O",
    "CN1CCC[C@H]1c1cccnc1",
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
    "OC(=O)/C=C/C(=O)O",
    "C/C=C\\C",
    "F/C=C/C=C/Cl",
    "C[N+](C)(C)CC(=O)[O-]",
    "[Na+]",
    "[Cl-]",
    "O",
    "[H]",
    "C",
    "c1ccc2ccccc2c1",
    "C1CC2CCC1C2",
    "C1CCCCC1",
    "C1CC1",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "O=C1NC(=O)C=CN1",
    "C[C@H](N)C(=O)O",
    "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)O",
    "OCC1OC(O)C(O)C(O)C1O",
    "C1=CC=CC=CC=C1",
    "[O-][n+]1ccccc1",
    "CCCCCCCCCCCCCCCC",
    "c1ccc(cc1)-c1ccccc1",
};

// When parsing fails this records a non-fatal failure naming the SMILES and returns null, so
// callers must check the pointer before dereferencing it.
std::unique_ptr<RDKit::RWMol> parsed(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    EXPECT_TRUE(molecule) << smiles;
    return molecule;
}

void expectSameLayoutAsWhole(const std::string& smiles)
{
    SCOPED_TRACE(smiles);
    const std::unique_ptr<RDKit::RWMol> whole = parsed(smiles);
    const std::unique_ptr<RDKit::RWMol> fragmentwise = parsed(smiles);
    ASSERT_TRUE(whole && fragmentwise);
    // Only the reference copy is prepared with remembered bond-count distances before the library
    // call; the fragmentwise copy enters layOutFragmentwise without them.
    rememberBondCountDistances(*whole);
    RDDepict::compute2DCoords(*whole);
    layOutFragmentwise(*fragmentwise);

    // The fragmentwise copy must end with exactly one conformer, and that conformer's id and 3D
    // flag must match the library's.
    ASSERT_EQ(fragmentwise->getNumConformers(), 1u);
    const RDKit::Conformer& expected = whole->getConformer();
    const RDKit::Conformer& actual = fragmentwise->getConformer();
    EXPECT_EQ(actual.getId(), expected.getId());
    EXPECT_EQ(actual.is3D(), expected.is3D());
    for (unsigned int i = 0; i < whole->getNumAtoms(); ++i) {
        SCOPED_TRACE(i);
        const RDGeom::Point3D& e = expected.getAtomPos(i);
        const RDGeom::Point3D& a = actual.getAtomPos(i);
        // Comparing bit patterns through bit_cast makes the check exact, so no tolerance can hide
        // rounding drift. It also tells 0.0 from -0.0, and it accepts NaN only when the bits are
        // identical.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(e.x));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a.y), std::bit_cast<std::uint64_t>(e.y));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a.z), std::bit_cast<std::uint64_t>(e.z));
    }
}

TEST(FragmentwiseLayout, EveryPartAloneAndBesideEveryOtherAsTheWholeLayout)
{
    for (const std::string& part : kParts) {
        expectSameLayoutAsWhole(part);
        for (const std::string& other : kParts) {
            // Joining with "." makes a two-fragment SMILES. Since each part is also paired with
            // itself, duplicate fragments are covered too: 25 parts give 25 single cases and 625
            // pair cases.
            expectSameLayoutAsWhole(part + "." + other);
        }
    }
}

TEST(FragmentwiseLayout, ManyFragmentsInAnyOrderAsTheWholeLayout)
{
    // The fixed seed gives the same fragment sequences on every run, so any failure reproduces.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> pick(0, kParts.size() - 1);
    for (int trial = 0; trial < 40; ++trial) {
        std::string smiles = kParts[pick(random)];
        // The fragment count grows 2, 5, 8 and so on, up to 2 + 39 * 3 = 119 in the last trial.
        const int count = 2 + trial * 3;
        for (int k = 1; k < count; ++k) {
            smiles += "." + kParts[pick(random)];
        }
        expectSameLayoutAsWhole(smiles);
    }
}

TEST(FragmentwiseLayout, OneFragmentAndNoneAreLaidOutAsBefore)
{
    expectSameLayoutAsWhole("CCO");
    expectSameLayoutAsWhole("[Na+]");
    // Square-planar stereo starts a piece of its own, which is left to the whole layout.
    expectSameLayoutAsWhole("Cl[Pt@SP1](Cl)(N)N.CCO");
}

}  // namespace
}  // namespace core
