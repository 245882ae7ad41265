/*
 * Tests the clean-up layout job. makeCleanupLayoutJob captures a Structure, and
 * runCleanupLayoutJob lays it out under a cancellation flag. The result returns atom positions
 * keyed by id with y pointing down, plus any bond type changes. The local apply writes a result
 * back, so the tests can compare CIP labels before and after a clean-up. The cases pin positions
 * to the library's compute2DCoords and check that stereo labels survive. They also check that
 * concurrent jobs match serial ones, that crowding is no worse than the library's, and that empty
 * or cancelled jobs give nothing.
 */
#include "core/layout/cleanup_layout_job.h"

#include "core/model/scene_units.h"
#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/structure_fixtures.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using core::BondType;

core::CleanupLayoutResult cleanUp(const core::Structure& structure)
{
    // A missing job is recorded as a failure, and the test goes on with an empty result.
    auto job = core::makeCleanupLayoutJob(structure);
    if (!job) {
        ADD_FAILURE() << "no clean-up job";
        return {};
    }
    return core::runCleanupLayoutJob(std::move(*job), core::makeCancellationFlag());
}

// What the shell does with a result: move every atom, retype the flipped bonds.
void apply(core::Structure& structure, const core::CleanupLayoutResult& result)
{
    for (const core::AtomPosition& position : result.positions) {
        structure.moveAtom(position.id, position.x, position.y);
    }
    for (const core::BondTypeChange& change : result.bondTypes) {
        // The record is copied before removal so its ends are still at hand. The bond comes back
        // under the same id between the same atoms, so only its type changes.
        const core::BondRecord bond = structure.bonds.at(change.id);
        structure.removeBond(change.id);
        structure.addBondWithId(change.id, bond.begin, bond.end, change.type);
    }
}

// The library's own layout of a SMILES, y down as the clean-up reports it.
std::vector<core::AtomPosition> libraryLayoutOf(const std::string& smiles, const std::vector<core::AtomId>& ids)
{
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    RDDepict::compute2DCoords(*molecule);
    const RDKit::Conformer& conformer = molecule->getConformer();
    std::vector<core::AtomPosition> positions;
    for (unsigned i = 0; i < molecule->getNumAtoms() && i < ids.size(); ++i) {
        // Library atom i is paired with ids[i], and y is negated to match the clean-up's y-down
        // positions. The bound on ids stops the loop when fewer ids than atoms are given.
        positions.push_back({ids[i], conformer.getAtomPos(i).x, -conformer.getAtomPos(i).y});
    }
    return positions;
}

// Atoms closer than 0.3 bond lengths: their labels cover each other.
int closePairCount(const std::vector<core::AtomPosition>& positions)
{
    // Each unordered pair is counted once because j starts after i. n atoms therefore make
    // n(n-1)/2 checks, and 122 heavy atoms make 7381.
    constexpr double kTooClose = 0.3 * core::kLayoutBondLength;
    int close = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        for (std::size_t j = i + 1; j < positions.size(); ++j) {
            const double dx = positions[i].x - positions[j].x;
            const double dy = positions[i].y - positions[j].y;
            close += std::hypot(dx, dy) < kTooClose ? 1 : 0;
        }
    }
    return close;
}

// Tannic acid: glucose with a digalloyl ester on each of its five oxygens, 122
// heavy atoms and five stereocentres.
std::string tannicAcid()
{
    const std::string digalloyl = "C(=O)c3cc(O)c(O)c(OC(=O)c4cc(O)c(O)c(O)c4)c3";
    return "Oc3cc(cc(O)c3O)C(=O)Oc3cc(cc(O)c3O)C(=O)O[C@@H]1O[C@H](CO" + digalloyl + ")[C@@H](O" + digalloyl +
           ")[C@H](O" + digalloyl + ")[C@H]1O" + digalloyl;
}

TEST(CleanupLayoutJob, PositionsFollowTheLibraryLayoutKeyedByIdWithYDown)
{
    // Bringing the first atom back after removing it puts it at the last index.
    core::Structure structure;
    const core::AtomId first = structure.addAtom("C", 0.0, 0.0);
    const core::AtomId second = structure.addAtom("C", 10.0, 0.0);
    const core::AtomId third = structure.addAtom("O", 20.0, 0.0);
    structure.addBond(second, third, BondType::Single);
    structure.removeAtom(first);
    structure.reinsertAtom(first, "C", 0.0, 0.0);
    structure.addBond(first, second, BondType::Single);

    RDKit::RWMol expected(structure.molecule);
    RDDepict::compute2DCoords(expected);
    const RDKit::Conformer& conformer = expected.getConformer();

    const core::CleanupLayoutResult result = cleanUp(structure);
    // After the reinsert, the molecule holds second, third and first at indices 0, 1 and 2. The
    // positions must come back in that index order under those ids, each equal to the library's
    // position with y negated.
    const std::vector<core::AtomId> ids = {second, third, first};
    ASSERT_EQ(result.positions.size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(result.positions[i],
                  (core::AtomPosition{ids[i], conformer.getAtomPos(i).x, -conformer.getAtomPos(i).y}));
    }
    // The drawing has no wedges or hashes, so no bond is retyped.
    EXPECT_TRUE(result.bondTypes.empty());
}

TEST(CleanupLayoutJob, PerceivedAromaticRingsAreLaidOutAtTheLibraryBondLength)
{
    for (auto ring : {test_support::kekuleBenzene(), test_support::pyrroleWithoutHydrogen()}) {
        SCOPED_TRACE(ring.atoms.size());
        // Aromaticity is perceived first, so the rings are laid out as aromatic. Every ring bond
        // must then come out 1.5 long, within 0.01.
        ASSERT_TRUE(core::perceiveAromaticity(ring.structure).valid);
        const core::CleanupLayoutResult result = cleanUp(ring.structure);
        ASSERT_EQ(result.positions.size(), ring.atoms.size());
        std::unordered_map<core::AtomId, core::AtomPosition> byId;
        for (const auto& position : result.positions) {
            byId.emplace(position.id, position);
        }
        for (const auto& [id, bond] : ring.structure.bonds) {
            const auto& a = byId.at(bond.begin);
            const auto& b = byId.at(bond.end);
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 1.5, 0.01);
        }
    }
}

TEST(CleanupLayoutJob, MirroredStereocentreKeepsItsLabelByFlippingItsWedge)
{
    // The layout ignores the drawn coordinates, so it mirrors exactly one of the
    // two mirror-image drawings.
    int flips = 0;
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        // The two calls draw the same wedged stereocentre and its mirror image. Each must have
        // exactly one labelled atom before clean-up.
        auto star = test_support::bromochlorofluoromethane(BondType::Wedge, mirrored);
        const auto drawnLabels = core::cipLabels(star.structure).atomLabels;
        ASSERT_EQ(drawnLabels.size(), 1u);

        const core::CleanupLayoutResult result = cleanUp(star.structure);
        EXPECT_EQ(result.positions.size(), 4u);
        // When the layout mirrors the drawing, the only change allowed is retyping star.bonds[1]
        // to a hash. The label check after apply must hold in both runs.
        if (!result.bondTypes.empty()) {
            ++flips;
            EXPECT_EQ(result.bondTypes, (std::vector<core::BondTypeChange>{{star.bonds[1], BondType::Hash}}));
        }
        apply(star.structure, result);
        EXPECT_EQ(core::cipLabels(star.structure).atomLabels, drawnLabels);
    }
    // Exactly one of the two mirror images needs the flip.
    EXPECT_EQ(flips, 1);
}

TEST(CleanupLayoutJob, WedgeBesideADoubleBondIsLaidOutKeepingBothLabels)
{
    auto chain = test_support::pentenolWithWedge(true);
    const core::CipLabels drawn = core::cipLabels(chain.structure);

    // Both the stereocentre's label and the double bond's label must come back unchanged once the
    // result is applied.
    const core::CleanupLayoutResult result = cleanUp(chain.structure);
    EXPECT_EQ(result.positions.size(), 6u);
    apply(chain.structure, result);
    const core::CipLabels laidOut = core::cipLabels(chain.structure);
    EXPECT_EQ(laidOut.atomLabels, drawn.atomLabels);
    EXPECT_EQ(laidOut.bondLabels, drawn.bondLabels);
}

TEST(CleanupLayoutJob, DrawnDoubleBondKeepsItsConfiguration)
{
    for (const bool trans : {true, false}) {
        SCOPED_TRACE(trans);
        auto chain = test_support::but2ene(trans);
        const auto drawnLabels = core::cipLabels(chain.structure).bondLabels;
        ASSERT_EQ(drawnLabels.size(), 1u);
        // Trans and cis drawings are both checked, and their single double-bond label must be the
        // same after the clean-up.
        apply(chain.structure, cleanUp(chain.structure));
        EXPECT_EQ(core::cipLabels(chain.structure).bondLabels, drawnLabels);
    }
}

TEST(CleanupLayoutJob, JobsRunAtOnceOnSeparateThreadsMatchJobsRunOneByOne)
{
    // The drawings mix wedges, hashes, a mirrored centre, a cis double bond and two aromatic
    // rings. This gives the threads different kinds of work at once.
    std::vector<core::Structure> drawings;
    drawings.push_back(test_support::bromochlorofluoromethane(BondType::Wedge).structure);
    drawings.push_back(test_support::bromochlorofluoromethane(BondType::Hash, true).structure);
    drawings.push_back(test_support::but2ene(false).structure);
    drawings.push_back(test_support::kekuleBenzene().structure);
    drawings.push_back(test_support::pyrroleWithoutHydrogen().structure);
    std::vector<core::CleanupLayoutResult> oneByOne;
    for (const auto& drawing : drawings) {
        oneByOne.push_back(cleanUp(drawing));
    }

    std::vector<std::future<core::CleanupLayoutResult>> running;
    for (const auto& drawing : drawings) {
        auto job = core::makeCleanupLayoutJob(drawing);
        ASSERT_TRUE(job);
        // Each job gets its own thread and its own cancellation flag. Any state shared between
        // concurrent runs would show up as a mismatch with the serial results.
        running.push_back(std::async(std::launch::async, core::runCleanupLayoutJob, std::move(*job),
                                     core::makeCancellationFlag()));
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(i);
        const core::CleanupLayoutResult concurrent = running[i].get();
        // The result must not be empty, so two empty results cannot match by accident.
        EXPECT_FALSE(concurrent.positions.empty());
        EXPECT_EQ(concurrent, oneByOne[i]);
    }
}

TEST(CleanupLayoutJob, DrawingIsLaidOutAsTheLibraryLaysOutTheMoleculeItReads)
{
    // The library sets a crowded atom's neighbours apart by the ranks and
    // hybridisation its reading leaves on a molecule, which a drawing lacks.
    const std::vector<std::string> cases = {
        "CC(=O)C(Cc1ccccc1)(c1ccccc1)c1ccccc1",
        "N#CC(Cc1ccccc1)(c1ccccc1)c1ccccc1",
        "N#CS[Ni](SC#N)([n+]1ccccc1)([n+]1ccccc1)([n+]1ccccc1)[n+]1ccccc1",
        "CCC1=CC=[N+](C=C1)[Co](SC#N)(SC#N)([N+]2=CC=C(CC)C=C2)([N+]3=CC=C(CC)C=C3)[N+]4=CC=C(CC)C=C4",
        tannicAcid(),
    };
    for (const std::string& smiles : cases) {
        SCOPED_TRACE(smiles);
        // The SMILES is read into a document as a paste would read it, and the stereocentre labels
        // are taken from that drawing before clean-up.
        auto pasted = test_support::documentFromPastedSmiles(smiles);
        core::Structure& structure = pasted->structure;
        const auto drawnLabels = core::cipLabels(structure).atomLabels;

        const core::CleanupLayoutResult result = cleanUp(structure);
        // atomIdsByIndex pairs library atom i with the id at index i. The comparison therefore
        // relies on the pasted structure keeping the SMILES atom order.
        EXPECT_EQ(result.positions, libraryLayoutOf(smiles, structure.atomIdsByIndex()));
        apply(structure, result);
        EXPECT_EQ(core::cipLabels(structure).atomLabels, drawnLabels);
    }
}

TEST(CleanupLayoutJob, LeavesNoMoreClosePairsThanTheLibraryLayoutOfRealMolecules)
{
    // The first 300 of the real molecules with 20 heavy atoms or more, and tannic acid.
    constexpr int kSlice = 300;
    constexpr unsigned kLeastHeavyAtoms = 20;
    std::vector<std::string> molecules;
    // Each real SMILES is read through smilesLayoutJob. Its molecule is moved into a unique_ptr so
    // it is freed. Molecules that read and have at least 20 heavy atoms are kept, up to 300.
    test_support::forEachRealSmiles([&](const std::string& smiles) {
        const std::unique_ptr<RDKit::RWMol> read(test_support::smilesLayoutJob(smiles).molecule.release());
        if (molecules.size() < kSlice && read && read->getNumHeavyAtoms() >= kLeastHeavyAtoms) {
            molecules.push_back(smiles);
        }
    });
    // The test stops here if the real set has fewer than 300 such molecules.
    ASSERT_EQ(molecules.size(), kSlice);
    molecules.push_back(tannicAcid());

    for (const std::string& smiles : molecules) {
        SCOPED_TRACE(smiles);
        auto pasted = test_support::documentFromPastedSmiles(smiles);
        const int library = closePairCount(libraryLayoutOf(smiles, pasted->structure.atomIdsByIndex()));
        // A tie with the library's count passes. Only more close pairs than the library fails.
        EXPECT_LE(closePairCount(cleanUp(pasted->structure).positions), library);
    }
}

TEST(CleanupLayoutJob, NothingToDoGivesNoJobOrAnEmptyResult)
{
    // An empty structure yields no job at all, rather than a job with nothing in it.
    EXPECT_FALSE(core::makeCleanupLayoutJob(core::Structure{}));

    const auto ring = test_support::cyclohexane();
    auto job = core::makeCleanupLayoutJob(ring.structure);
    ASSERT_TRUE(job);
    // The job lists atom and bond ids in the structure's index order. That order is how results
    // are keyed back to ids.
    EXPECT_EQ(job->atomIds, ring.structure.atomIdsByIndex());
    EXPECT_EQ(job->bondIds, ring.structure.bondIdsByIndex());
    const core::CancellationFlag flag = core::makeCancellationFlag();
    // Cancelling before the run starts must give an empty result, and so must a
    // default-constructed job.
    core::requestCancellation(flag);
    EXPECT_EQ(core::runCleanupLayoutJob(std::move(*job), flag), core::CleanupLayoutResult{});
    EXPECT_EQ(core::runCleanupLayoutJob(core::CleanupLayoutJob{}, core::makeCancellationFlag()),
              core::CleanupLayoutResult{});
}

}  // namespace
