/*
 * Tests runLayoutJob, which takes a LayoutJob built from SMILES plus a cancellation flag and
 * returns a ParsedStructure with 2D atom positions and typed bonds. The reference is the library's
 * compute2DCoords followed by WedgeMolBonds, converted with moleculeToParsedStructure, and the job
 * must match it field for field. Further checks cover bond length, a single wedge or hash at a
 * stereocentre, empty output on cancellation or a missing molecule, and identical results when
 * jobs run on parallel threads.
 */
#include "core/layout/layout_job.h"

#include "tests/test_support/parsed_documents.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <memory>

namespace {

// Runs the job with a fresh, unset cancellation flag. If no job could be built, it records a
// failure and returns an empty structure, so later size assertions fail instead of indexing into
// nothing.
core::ParsedStructure layOut(const std::string& smiles)
{
    core::LayoutJob job = test_support::smilesLayoutJob(smiles);
    if (!job.molecule) {
        ADD_FAILURE() << "no job for " << smiles;
        return {};
    }
    return core::runLayoutJob(std::move(job), core::makeCancellationFlag());
}

// Gives the planar distance between the bond's two atom positions; z plays no part.
double bondLength(const core::ParsedStructure& parsed, const core::ParsedBond& bond)
{
    const auto& a = parsed.atoms[bond.begin];
    const auto& b = parsed.atoms[bond.end];
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(LayoutJob, SmilesIsLaidOutAtTheLibraryBondLength)
{
    // Atoms follow SMILES order (O, C, C, O, O), so index 4 is the charged oxygen and bond 2 is
    // the C=O.
    const core::ParsedStructure parsed = layOut("OCC(=O)[O-]");
    ASSERT_EQ(parsed.atoms.size(), 5u);
    ASSERT_EQ(parsed.bonds.size(), 4u);
    EXPECT_EQ(parsed.atoms[4].symbol, "O");
    EXPECT_EQ(parsed.atoms[4].overrides.charge, -1);
    EXPECT_EQ(parsed.bonds[2].kind, core::BondType::Double);
    for (const auto& bond : parsed.bonds) {
        // Each bond must be 1.5 units long, within 0.01.
        EXPECT_NEAR(bondLength(parsed, bond), 1.5, 0.01);
    }
}

// The job hands the layout the bond-count distances it would otherwise find itself;
// every drawing must come out as the library alone lays it out, to the last bit.
TEST(LayoutJob, LaysOutExactlyAsTheLibraryAlone)
{
    const char* const cases[] = {
        "C",
        "CCO.[Na+].[Cl-]",
        "C[C@H](N)C(=O)O",
        "c1ccc2ccccc2c1",
        "C1CC2CCC1C2",
        "C1C2CC3CC1CC(C2)C3",
        "C1CCCCCCCCCCCCCCCCCCC1",
        "C1CCC2(CC1)CCCC2",
        "O=C1CC[C@@H]2[C@H]1CC[C@H]1[C@@H]2CCc2cc(O)ccc12",
        "C/C=C/C(=O)[O-].c1ccncc1.C#N",
        "CC(C)(C)c1cc(C(C)(C)C)c(O)c(C(C)(C)C)c1",
        // Crowded enough that the layout moves groups apart, which reads the distances.
        "CC(C)(C)C(C(C)(C)C)(C(C)(C)C)C(C(C)(C)C)(C(C)(C)C)C(C)(C)C",
        "OC1C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C(O)C1O",
        "CC(=O)NC(C)C(=O)NC(Cc1ccccc1)C(=O)NC(CC(C)C)C(=O)NC(Cc1c[nH]c2ccccc12)C(=O)NC(CO)C(=O)O",
    };
    for (const char* smiles : cases) {
        SCOPED_TRACE(smiles);
        std::unique_ptr<RDKit::RWMol> alone(RDKit::SmilesToMol(smiles));
        ASSERT_TRUE(alone);
        // The reference route is the library layout, then wedging against that same conformer,
        // then conversion into a ParsedStructure.
        RDDepict::compute2DCoords(*alone);
        RDKit::WedgeMolBonds(*alone, &alone->getConformer());
        const core::ParsedStructure expected = core::moleculeToParsedStructure(*alone);

        const core::ParsedStructure laidOut = layOut(smiles);
        // Atoms and bonds are compared with their own equality, so every field, coordinates
        // included, must agree.
        EXPECT_EQ(laidOut.atoms, expected.atoms);
        EXPECT_EQ(laidOut.bonds, expected.bonds);
    }
}

TEST(LayoutJob, StereocentreFromSmilesGetsOneWedgeOrHash)
{
    // In "C[C@H](N)O" atom 1 is the only stereocentre, so exactly one wedge or hash is expected,
    // and it must begin there.
    const core::ParsedStructure parsed = layOut("C[C@H](N)O");
    int marks = 0;
    for (const auto& bond : parsed.bonds) {
        if (bond.kind == core::BondType::Wedge || bond.kind == core::BondType::Hash) {
            ++marks;
            EXPECT_EQ(bond.begin, 1u);
        }
    }
    EXPECT_EQ(marks, 1);
}

TEST(LayoutJob, CancelledBeforeStartOrWithoutMoleculeGivesNothing)
{
    core::LayoutJob job = test_support::smilesLayoutJob("CCO");
    ASSERT_TRUE(job.molecule);
    const core::CancellationFlag flag = core::makeCancellationFlag();
    // Cancellation is requested before the job starts, so runLayoutJob must return the empty
    // structure; the following check shows a default LayoutJob with no molecule does the same.
    core::requestCancellation(flag);
    EXPECT_EQ(core::runLayoutJob(std::move(job), flag), core::ParsedStructure{});
    EXPECT_EQ(core::runLayoutJob(core::LayoutJob{}, core::makeCancellationFlag()), core::ParsedStructure{});
}

TEST(LayoutJob, JobsRunAtOnceOnSeparateThreadsMatchJobsRunOneByOne)
{
    const std::vector<std::string> smiles = {
        "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",        "C1CC2CCC1CC2",           "O=C(O)c1ccccc1OC(C)=O",
        "C[C@H](N)C(=O)N[C@@H](Cc1ccccc1)C(=O)O", "c1ccc2c(c1)ccc1ccccc12", "CCCCCCCCCCCCCCCC"};
    std::vector<core::ParsedStructure> oneByOne;
    for (const auto& text : smiles) {
        oneByOne.push_back(layOut(text));
    }

    std::vector<std::future<core::ParsedStructure>> running;
    for (const auto& text : smiles) {
        core::LayoutJob job = test_support::smilesLayoutJob(text);
        ASSERT_TRUE(job.molecule);
        // Each job runs on its own thread with its own flag. The futures are kept in input order,
        // so running[i] pairs with oneByOne[i].
        running.push_back(
            std::async(std::launch::async, core::runLayoutJob, std::move(job), core::makeCancellationFlag()));
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(smiles[i]);
        const core::ParsedStructure concurrent = running[i].get();
        // This check stops both routes from passing merely by returning the same empty result.
        EXPECT_FALSE(concurrent.atoms.empty());
        EXPECT_EQ(concurrent, oneByOne[i]);
    }
}

}  // namespace
