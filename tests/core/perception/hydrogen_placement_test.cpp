#include "core/perception/hydrogen_placement.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <GraphMol/SmilesParse/SmilesParse.h>
#include <gtest/gtest.h>

#include "core/perception/hydrogen_settings.h"
#include "tests/test_support/structure_fixtures.h"
#include "tests/test_support/unsanitised_molecules.h"

namespace core {
namespace {

std::unique_ptr<RDKit::RWMol> fromSmiles(const std::string& smiles)
{
    return std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(smiles));
}

TEST(FindHydrogenPlacements, ExcludedAtomsAreNeverCandidates)
{
    const test_support::DrawnRing ring = test_support::pyrroleWithoutHydrogen();
    RDKit::RWMol molecule(ring.structure.molecule);
    molecule.updatePropertyCache(false);

    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts ? "all systems at once first" : "one system at a time");
        EXPECT_EQ(findHydrogenPlacements(molecule, {}, {}, {}, shortcuts), (std::vector<unsigned>{0}));
        EXPECT_TRUE(findHydrogenPlacements(molecule, {0}, {}, {}, shortcuts).empty());
        // A nitrogen fixed at one hydrogen already makes the ring kekulizable.
        EXPECT_TRUE(findHydrogenPlacements(molecule, {}, {{0, 1}}, {}, shortcuts).empty());
    }
}

TEST(FindHydrogenPlacements, ASystemGetsTheFewestHydrogensThatGiveItAKekuleForm)
{
    struct Case {
        const char* name;
        const char* smiles;
        std::vector<unsigned> placed;
    };
    const Case cases[] = {
        {"pyrrole", "n1cccc1", {0}},
        {"uracil", "O=c1ccnc(=O)n1", {4, 7}},
        {"imidazolone", "O=c1nccn1", {2, 5}},
        {"cyanuric acid", "O=c1nc(=O)nc(=O)n1", {2, 5, 8}},
        // Of the four nitrogens, the first pair in index order that works.
        {"hypoxanthine", "O=c1ncnc2ncnc12", {2, 6}},
        {"uric acid", "O=c1nc(=O)c2nc(=O)nc2n1", {2, 6, 9, 11}},
        {"benzimidazolone", "O=c1nc2ccccc2n1", {2, 9}},
        // Two systems, each with what it needs.
        {"uracil and pyrrole", "O=c1ccnc(=O)n1.n1cccc1", {4, 7, 8}},
        {"cyclopentadienide", "c1cc[c-]c1", {3}},
        {"tropylium", "c1ccc[c+]cc1", {4}},
        // A carbanion's hydrogen goes where no heteroatom's serves.
        {"pyrrole with a ring carbanion", "[c-]1cccn1", {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto molecule = test_support::unsanitisedMolecule(c.smiles);
        for (const bool shortcuts : {true, false}) {
            SCOPED_TRACE(shortcuts ? "all systems at once first" : "one system at a time");
            EXPECT_EQ(findHydrogenPlacements(*molecule, {}, {}, {}, shortcuts), c.placed);
        }
    }
}

TEST(FindHydrogenPlacements, PreferredAtomsComeFirstAmongSetsOfOneSize)
{
    // Porphine as the library perceives it, its two NH hydrogens taken away: two of
    // its four nitrogens must carry them again.
    const auto porphine = fromSmiles("C1=Cc2cc3ccc(cc4ccc(cc5nc(cc1n2)C=C5)[nH]4)[nH]3");
    std::set<unsigned> drawnWithHydrogen;
    for (RDKit::Atom* atom : porphine->atoms()) {
        if (atom->getAtomicNum() == 7 && atom->getTotalNumHs() > 0) {
            drawnWithHydrogen.insert(atom->getIdx());
            clearHydrogenSettings(*atom);
        }
    }
    porphine->updatePropertyCache(false);
    ASSERT_EQ(drawnWithHydrogen.size(), 2u);
    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts ? "all systems at once first" : "one system at a time");
        const std::vector<unsigned> first = findHydrogenPlacements(*porphine, {}, {}, {}, shortcuts);
        ASSERT_EQ(first.size(), 2u);
        const std::vector<unsigned> placed =
            findHydrogenPlacements(*porphine, {}, {}, drawnWithHydrogen, shortcuts);
        EXPECT_EQ(std::set<unsigned>(placed.begin(), placed.end()), drawnWithHydrogen);
        const std::vector<unsigned> withoutFirst =
            findHydrogenPlacements(*porphine, {first[0]}, {}, {}, shortcuts);
        EXPECT_EQ(std::count(withoutFirst.begin(), withoutFirst.end(), first[0]), 0);
    }
}

// A drawn system with many nitrogens and no Kekulé form at all must not try every
// subset of them: a bounded search gives up, the same way every time.
TEST(FindHydrogenPlacements, ASystemWithoutAnyKekuleFormGetsNoHydrogens)
{
    // A ring carbon between two carbonyl carbons can never take a double bond,
    // whichever of the twenty nitrogens get a hydrogen.
    const std::string smiles = "O=c1cc(=O)" + std::string(20, 'n') + "1";
    const auto molecule = test_support::unsanitisedMolecule(smiles);
    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts ? "all systems at once first" : "one system at a time");
        EXPECT_TRUE(findHydrogenPlacements(*molecule, {}, {}, {}, shortcuts).empty());
    }
}

}  // namespace
}  // namespace core
