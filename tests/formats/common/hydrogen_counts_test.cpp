#include "formats/common/hydrogen_counts.h"

#include "formats/smiles/smiles_molecule.h"

#include <GraphMol/RWMol.h>

#include <gtest/gtest.h>

namespace {

TEST(HydrogenCounts, DropsOnlyHydrogenCountsTheLibraryWouldGiveItself)
{
    // [CH4] pins the count carbon has anyway; a lone sulfur gets two hydrogens by
    // itself, so [SH4] has to keep its four.
    auto job = formats_smiles::layoutJobFromSmiles("[CH4].[SH4]");
    ASSERT_TRUE(job);
    formats_common::dropRedundantHydrogenSettings(*job->molecule);
    const RDKit::Atom* methane = job->molecule->getAtomWithIdx(0);
    EXPECT_FALSE(methane->getNoImplicit());
    EXPECT_EQ(methane->getNumExplicitHs(), 0u);
    EXPECT_EQ(methane->getTotalNumHs(), 4u);
    const RDKit::Atom* sulfur = job->molecule->getAtomWithIdx(1);
    EXPECT_EQ(sulfur->getNumExplicitHs(), 4u);
    EXPECT_EQ(sulfur->getTotalNumHs(), 4u);

    const core::ParsedStructure parsed = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
    ASSERT_EQ(parsed.atoms.size(), 2u);
    EXPECT_FALSE(parsed.atoms[0].overrides.implicitHCount);
    EXPECT_EQ(parsed.atoms[1].overrides.implicitHCount, 4u);
}

}  // namespace
