/*
 * Checks that layoutJobFromInchi builds a layout job from a readable InChI, which runs to a
 * drawing that keeps the stereo, and gives no job for malformed or wrongly cased text.
 */
#include "formats/inchi/inchi_molecule.h"

#include <gtest/gtest.h>

namespace {

TEST(InchiMolecule, InchiIsReadWithItsStereoAndWithoutRedundantHydrogenCounts)
{
    // L-alanine.
    auto job = formats_inchi::layoutJobFromInchi("InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1");
    ASSERT_TRUE(job);
    const core::ParsedStructure parsed = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
    // C3, N and O2 make six heavy atoms, so no hydrogen is drawn as an atom.
    ASSERT_EQ(parsed.atoms.size(), 6u);
    int marks = 0;
    for (const auto& bond : parsed.bonds) {
        marks += bond.kind == core::BondType::Wedge || bond.kind == core::BondType::Hash;
    }
    EXPECT_EQ(marks, 1);
    for (const auto& atom : parsed.atoms) {
        // Hydrogens come from the editor's own counting, so no count is pinned.
        EXPECT_FALSE(atom.overrides.implicitHCount) << atom.symbol;
    }
}

TEST(InchiMolecule, TextThatIsNoReadableInchiGivesNoJob)
{
    EXPECT_FALSE(formats_inchi::layoutJobFromInchi("InChI="));
    EXPECT_FALSE(formats_inchi::layoutJobFromInchi("inchi=1S/CH4/h1H4"));
    EXPECT_FALSE(formats_inchi::layoutJobFromInchi("CCO"));
    EXPECT_FALSE(formats_inchi::layoutJobFromInchi("InChI=1S/garbage"));
}

}  // namespace
