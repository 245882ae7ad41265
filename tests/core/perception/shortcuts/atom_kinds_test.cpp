// Valence problems and automatic hydrogen counts are worked out once per kind of
// atom with the structure's shortcuts, on a small molecule of the atom and its
// neighbours, and must be exactly what the plain way gives on a copy of the whole
// molecule. Real molecules come in through the paste path, many changed on a few
// atoms; drawn groups cover hypervalent centres, charged aromatic rings and the
// large ring-rich drawings the shortcut is for.

#include "core/model/structure.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/shortcuts/atom_kinds.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_perception.h"
#include "core/perception/valence.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <GraphMol/SmilesParse/SmilesParse.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using core::AtomId;
using core::BondType;
using enum core::BondType;

struct ValenceAnswers {
    std::set<AtomId> problems;
    std::map<AtomId, std::int32_t> hydrogenCounts;
    std::map<AtomId, std::optional<std::int32_t>> hydrogenCountsOneByOne;

    bool operator==(const ValenceAnswers&) const = default;
};

ValenceAnswers answersOf(const core::Structure& structure)
{
    ValenceAnswers answers;
    const auto problems = core::atomsWithValenceProblems(structure);
    answers.problems = std::set<AtomId>(problems.begin(), problems.end());
    std::vector<AtomId> ids;
    for (const auto& [id, record] : structure.atoms) {
        ids.push_back(id);
        answers.hydrogenCountsOneByOne[id] = core::automaticHydrogenCount(structure, id);
    }
    const auto counts = core::automaticHydrogenCounts(structure, ids);
    answers.hydrogenCounts = std::map<AtomId, std::int32_t>(counts.begin(), counts.end());
    return answers;
}

std::string describe(const ValenceAnswers& answers)
{
    std::ostringstream out;
    out << "problems";
    for (const AtomId id : answers.problems) {
        out << ' ' << id;
    }
    out << "; hydrogens";
    for (const auto& [id, count] : answers.hydrogenCounts) {
        out << ' ' << id << ':' << count;
    }
    out << "; one by one";
    for (const auto& [id, count] : answers.hydrogenCountsOneByOne) {
        out << ' ' << id << ':' << (count ? std::to_string(*count) : "none");
    }
    return out.str();
}

// Empty when the two ways agree on the structure; otherwise what each gave.
std::string disagreement(core::Structure& structure)
{
    structure.memory->shortcuts = true;
    const ValenceAnswers fast = answersOf(structure);
    structure.memory->shortcuts = false;
    const ValenceAnswers plain = answersOf(structure);
    structure.memory->shortcuts = true;
    if (fast == plain) {
        return {};
    }
    return "with shortcuts " + describe(fast) + "\nplain " + describe(plain);
}

TEST(AtomKinds, RealMoleculesAsPastedAndChanged)
{
    test_support::expectAgreementAsPastedAndChanged(disagreement, 20261214);
}

TEST(AtomKinds, SaltsIsotopesRadicalsAndDativeBonds)
{
    const std::vector<std::string> cases{
        "[Na+].[O-]C(=O)c1ccccc1",
        "[NH4+].[Cl-]",
        "[2H]C([2H])([2H])O",
        "[CH3]",
        "[CH2]C=C",
        "[O-][N+](=O)c1ccccc1",
        "C[S+](C)[O-]",
        "OI(=O)(=O)=O",
        "c1cc[n+](C)cc1.[I-]",
        "c1ccc2[nH]ccc2c1",
        "O=S(=O)(O)O",
        "[B-](F)(F)(F)F.[K+]",
        "c1ccsc1",
        "C[N+](C)(C)C.[Br-]",
        "O=[N+]([O-])[O-]",
    };
    for (const std::string& smiles : cases) {
        SCOPED_TRACE(smiles);
        auto document = test_support::documentFromPastedSmiles(smiles);
        EXPECT_EQ(disagreement(document->structure), "");
    }
}

// A centre with oxygens (a carbon on its first single bond), charged −2 to +2, with
// a hydrogen override or none: many are over-valent.
TEST(AtomKinds, DrawnHypervalentCentres)
{
    const std::vector<std::string> centres{"I", "Cl", "S", "Se", "P", "N", "As", "Xe", "C", "B", "Si"};
    const std::vector<std::vector<BondType>> bondSets{
        {Double, Double},         {Double, Double, Double, Single},
        {Single, Double},         {Single, Single, Single, Single, Single},
        {Double, Double, Double}, {Single, Triple}};
    for (const std::string& centre : centres) {
        for (const std::vector<BondType>& bonds : bondSets) {
            std::vector<std::string> ligands(bonds.size(), "O");
            ligands.front() = "C";
            for (int charge = -2; charge <= 2; ++charge) {
                for (const std::optional<unsigned> hydrogens :
                     {std::optional<unsigned>(), std::optional<unsigned>(1)}) {
                    test_support::DrawnStar star =
                        test_support::drawChargedStar(centre, ligands, bonds, charge, hydrogens);
                    SCOPED_TRACE(centre + " with " + std::to_string(bonds.size()) + " bonds, charge " +
                                 std::to_string(charge));
                    EXPECT_EQ(disagreement(star.structure), "");
                }
            }
        }
    }
}

// Rings drawn aromatic with two heteroatoms, the first charged −1 to +1: some get
// a hydrogen from perception, some have no Kekulé form, some are over-valent.
TEST(AtomKinds, DrawnAromaticRingsWithHeteroatoms)
{
    const std::vector<std::string> elements{"C", "N", "O", "S", "B", "P", "Se"};
    test_support::forEachChargedAromaticRing(elements, 4, 7,
                                             [](core::Structure& structure, const std::string& description) {
                                                 SCOPED_TRACE(description);
                                                 EXPECT_EQ(disagreement(structure), "");
                                             });
}

// Fused rings drawn Kekulé and joined in a chain, as large drawings are: ring-fusion
// carbons have aromatic bonds adding to 4.5 and go to the library's strict check.
TEST(AtomKinds, FusedRingChainsWithChangedAtoms)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        core::Structure structure;
        core::AtomId previous = 0;
        for (int unit = 0; unit < 6; ++unit) {
            const test_support::RingIds ring =
                test_support::addRing(structure, {"C", "C", "C", "C", "C", "C"},
                                      {Double, Single, Double, Single, Double, Single}, 300.0 * unit, 0.0);
            const test_support::RingIds fused = test_support::addRing(
                structure, {"C", "C", "C", "C"}, {Single, Double, Single, Single}, 300.0 * unit + 100.0, 0.0);
            structure.addBond(ring.atoms[0], fused.atoms[0], Single);
            structure.addBond(ring.atoms[1], fused.atoms[3], Single);
            if (previous != 0) {
                structure.addBond(previous, ring.atoms[3], Single);
            }
            previous = ring.atoms[2];
        }
        core::perceiveAromaticity(structure);
        test_support::changeSomeAtoms(structure, random);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(disagreement(structure), "");
    }
}

// Atoms of one kind must agree in everything the library's valence work reads, and
// only in that: a kind that ignored one of these would answer for the wrong atom.
TEST(AtomKinds, AtomsDifferingInWhatTheValenceReadsAreOfDifferentKinds)
{
    struct Case {
        const char* smiles;
        unsigned first;
        unsigned second;
        bool sameKind;
    };
    const std::vector<Case> cases{
        {"CC", 0, 1, true},           {"CN", 0, 1, false},  // element
        {"C[CH2+]", 0, 1, false},                           // charge (and hydrogens)
        {"[CH3]C", 0, 1, false},                            // radical
        {"[13CH3][CH3]", 0, 1, true},                       // the isotope is not read
        {"NCCO", 1, 2, true},                               // the neighbour's element is not read
        {"CC=C", 0, 2, false},                              // bond type
        {"c1ccccc1C", 0, 5, false},                         // one more bond
        {"C=CC=C", 0, 3, true},                             // the bonds' order of listing is not read
        {"C1=CC=CC=C1", 0, 1, true},                        // Kekulé ring atoms
        {"c1ccccc1", 0, 1, true},                           // aromatic ring atoms
        {"C[C@H](O)N", 0, 1, false},                        // degree
        {"C->C", 0, 1, false},                              // the dative bond's two ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(c.smiles));
        ASSERT_TRUE(molecule);
        const core::AtomKinds kinds = core::atomKinds(*molecule, {});
        EXPECT_EQ(kinds.kindOfAtom.at(c.first) == kinds.kindOfAtom.at(c.second), c.sameKind);
    }
}

TEST(AtomKinds, DroppedHydrogenSettingsMakeTheKindOfAnAtomWithout)
{
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol("[CH2]=C"));
    ASSERT_TRUE(molecule);
    EXPECT_NE(core::atomKinds(*molecule, {}).kindOfAtom[0], core::atomKinds(*molecule, {}).kindOfAtom[1]);
    const core::AtomKinds dropped = core::atomKinds(*molecule, {true, true});
    EXPECT_EQ(dropped.kindOfAtom[0], dropped.kindOfAtom[1]);
    EXPECT_EQ(dropped.firstAtomOfKind.size(), 1U);
}

}  // namespace
