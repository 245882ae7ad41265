// The matching search for a ring system's hydrogens must give what the trial search
// gives wherever the trials come to an answer within their number: both run on
// every system of the heterocycles of perception, of the 5,000 real molecules
// (as read and with every aromatic hydrogen taken away) and of random drawings,
// and their placements are compared system by system. Where the trials give up,
// the matching search still finds the aromatic form.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include "core/perception/aromatic_systems.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/hydrogen_placement.h"
#include "core/perception/hydrogen_search.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/structure_summary.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/fused_ladders.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/random_molecules.h"
#include "tests/test_support/unsanitised_molecules.h"

namespace core {
namespace {

std::string listed(const std::vector<unsigned>& atoms)
{
    std::string text = "{";
    for (const unsigned atom : atoms) {
        text += (text.size() > 1 ? " " : "") + std::to_string(atom);
    }
    return text + "}";
}

// Runs both searches on each system perception hands it and answers with the one
// under test, so the run goes on as it would with that search.
class SearchComparison {
public:
    explicit SearchComparison(HydrogenSearch underTest = fewestHydrogens) : underTest(std::move(underTest)) {}

    HydrogenSearch search()
    {
        return [this](const HydrogenSearchInput& input) { return compare(input); };
    }

    void compareOn(const RDKit::RWMol& molecule, const std::string& name)
    {
        current = name;
        for (const bool shortcuts : {true, false}) {
            findHydrogenPlacements(molecule, {}, {}, {}, shortcuts, search());
        }
        // With every nitrogen preferred, as drawn with all bonds single.
        std::set<unsigned> nitrogens;
        for (const RDKit::Atom* atom : molecule.atoms()) {
            if (atom->getAtomicNum() == 7) {
                nitrogens.insert(atom->getIdx());
            }
        }
        findHydrogenPlacements(molecule, {}, {}, nitrogens, true, search());
    }

    std::size_t systems = 0;
    std::size_t placedHydrogens = 0;
    std::size_t trialsGaveUp = 0;
    std::vector<std::string> differences;

private:
    std::vector<unsigned> compare(const HydrogenSearchInput& input)
    {
        std::size_t trials = 0;
        const HydrogenTrial counted = [&](std::span<const unsigned> atoms) {
            ++trials;
            return input.trial(atoms);
        };
        const std::vector<unsigned> byTrials =
            fewestHydrogensByTrials({input.base, input.selection, input.candidates, counted});
        const std::vector<unsigned> searched = underTest(input);
        ++systems;
        placedHydrogens += searched.size();
        // With more than ten candidates the trials may stop at their number.
        const bool gaveUp = trials == kMostHydrogenTrials && input.candidates.size() > 10;
        trialsGaveUp += gaveUp ? 1 : 0;
        if (!gaveUp && byTrials != searched) {
            differences.push_back(current + ": trials " + listed(byTrials) + ", search " + listed(searched));
        }
        return searched;
    }

    HydrogenSearch underTest;
    std::string current;
};

// Aromatic drawings without the hydrogens a Kekulé form needs, and some that need
// none: one, two or many hydrogens, heteroatoms of every kind that is a candidate,
// ring ions, and systems with no Kekulé form at all.
const std::vector<std::string>& heterocycles()
{
    static const std::vector<std::string> smiles{
        "n1cccc1",
        "c1ccncc1",
        "O=c1ccnc(=O)n1",
        "O=c1nccn1",
        "O=c1ccc(=O)nn1",
        "O=c1nc(=O)nc(=O)n1",
        "O=c1ncnc2ncnc12",
        "O=c1nc(=O)c2nc(=O)nc2n1",
        "O=c1nc2ccccc2n1",
        "O=c1ccnc(=O)n1.n1cccc1",
        "c1cc[c-]c1",
        "c1ccc[c+]cc1",
        "[c-]1cccn1",
        "c1ncc2nc[nH]c2n1",
        "c1ncc2ncnc2n1",
        "Clc1ncnc2ncnc12",
        "S=c1ncnc2ncnc12",
        "c1ccc2ncnc2c1",
        "c1ccc2nncc2c1",
        "c1cnnn1",
        "c1nnnn1",
        "c1cocn1",
        "c1cscn1",
        "c1ccc2sccc2c1",
        "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)n5)n4)n3",
        "c1cpcc1",
        "c1cc[se]c1",
        "B1cccc1",
        "O=c1cc(=O)nnnnnnnnnn1",
        "O=c1[nH]c(=O)c2nc[nH]c2[nH]1",
        "Cn1cnc2c1c(=O)nc(=O)n2C",
    };
    return smiles;
}

void expectNoDifferences(const SearchComparison& comparison)
{
    for (const std::string& difference : comparison.differences) {
        ADD_FAILURE() << difference;
    }
}

TEST(HydrogenSearch, GivesWhatTheTrialsGiveOnTheHeterocyclesOfPerception)
{
    SearchComparison comparison;
    for (const std::string& smiles : heterocycles()) {
        comparison.compareOn(*test_support::unsanitisedMolecule(smiles), smiles);
    }
    for (const int links : {2, 3, 4, 6, 8, 10}) {
        comparison.compareOn(*test_support::unsanitisedMolecule(test_support::ladderSmiles(links, "n")), "ladder");
    }
    expectNoDifferences(comparison);
    EXPECT_GE(comparison.placedHydrogens, 100u);
}

// Every aromatic atom of a molecule without its hydrogens, as a hand drawing leaves
// them to perception.
void takeAromaticHydrogensAway(RDKit::RWMol& molecule)
{
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getIsAromatic()) {
            clearHydrogenSettings(*atom);
        }
    }
    molecule.updatePropertyCache(false);
}

TEST(HydrogenSearch, GivesWhatTheTrialsGiveOnRealMolecules)
{
    SearchComparison comparison;
    int molecules = 0;
    test_support::forEachRealMolecule([&](RDKit::RWMol& molecule, const std::string& smiles) {
        ++molecules;
        molecule.updatePropertyCache(false);
        comparison.compareOn(molecule, smiles);
        takeAromaticHydrogensAway(molecule);
        comparison.compareOn(molecule, smiles + " without aromatic hydrogens");
    });
    EXPECT_GE(molecules, 4900);
    expectNoDifferences(comparison);
    EXPECT_GE(comparison.placedHydrogens, 400u);
}

// Random ring systems made aromatic, their atoms drawn from the kinds the search
// meets: carbons, nitrogens, oxygens, sulfurs, borons, ring ions and carbonyls.
class RandomAromaticDrawings {
public:
    explicit RandomAromaticDrawings(std::uint32_t seed) : molecules(seed), random(seed) {}

    RDKit::RWMol next()
    {
        RDKit::RWMol molecule = molecules.start();
        for (int edits = pick(4); edits > 0; --edits) {
            molecules.edit(molecule);
        }
        RDKit::MolOps::symmetrizeSSSR(molecule);
        const RDKit::RingInfo& rings = *molecule.getRingInfo();
        const unsigned atomCount = molecule.getNumAtoms();
        for (unsigned index = 0; index < atomCount; ++index) {
            RDKit::Atom* atom = molecule.getAtomWithIdx(index);
            if (rings.numAtomRings(index) == 0) {
                continue;
            }
            const int kind = pick(20);
            if (kind < 6) {
                atom->setAtomicNum(7);
            } else if (kind == 6) {
                atom->setAtomicNum(8);
            } else if (kind == 7) {
                atom->setAtomicNum(16);
            } else if (kind == 8) {
                atom->setAtomicNum(5);
            } else if (kind == 9) {
                atom->setFormalCharge(pick(2) == 0 ? -1 : 1);
            } else if (kind == 10 && atom->getDegree() == 2) {
                const unsigned oxygen = molecule.addAtom(new RDKit::Atom(8), false, true);
                molecule.addBond(index, oxygen, RDKit::Bond::DOUBLE);
            }
        }
        for (RDKit::Bond* bond : molecule.bonds()) {
            if (rings.numBondRings(bond->getIdx()) > 0) {
                bond->setBondType(RDKit::Bond::AROMATIC);
                bond->setIsAromatic(true);
                bond->getBeginAtom()->setIsAromatic(true);
                bond->getEndAtom()->setIsAromatic(true);
            }
        }
        molecule.updatePropertyCache(false);
        return molecule;
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    test_support::RandomMolecules molecules;
    std::mt19937 random;
};

TEST(HydrogenSearch, GivesWhatTheTrialsGiveOnRandomDrawings)
{
    RandomAromaticDrawings drawings(20261213);
    SearchComparison comparison;
    for (int drawing = 0; drawing < 600; ++drawing) {
        RDKit::RWMol molecule = drawings.next();
        comparison.compareOn(molecule, "drawing " + std::to_string(drawing) + " " + RDKit::MolToSmiles(molecule));
    }
    expectNoDifferences(comparison);
    EXPECT_GE(comparison.systems, 1000u);
    EXPECT_GE(comparison.placedHydrogens, 200u);
}

// The comparison finds a search that differs: one that takes every Kekulé form for
// aromatic, and one that prefers candidates in the opposite order.
TEST(HydrogenSearch, APlantedDifferenceIsFound)
{
    const HydrogenSearch everyFormAromatic = [](const HydrogenSearchInput& input) {
        const HydrogenTrial trial = [&](std::span<const unsigned> atoms) {
            HydrogenTrialOutcome outcome = input.trial(atoms);
            outcome.aromatic = outcome.kekulized;
            return outcome;
        };
        return fewestHydrogens({input.base, input.selection, input.candidates, trial});
    };
    const HydrogenSearch oppositeOrder = [](const HydrogenSearchInput& input) {
        const std::vector<unsigned> reversed(input.candidates.rbegin(), input.candidates.rend());
        return fewestHydrogens({input.base, input.selection, reversed, input.trial});
    };
    for (const HydrogenSearch& planted : {everyFormAromatic, oppositeOrder}) {
        SearchComparison comparison(planted);
        for (const std::string& smiles : heterocycles()) {
            comparison.compareOn(*test_support::unsanitisedMolecule(smiles), smiles);
        }
        EXPECT_FALSE(comparison.differences.empty());
    }
}

// The indolocarbazole ladder with twelve NH, pasted: the trials gave up before the
// set of all twelve nitrogens, so the pasted counts stayed pinned as overrides. The
// matching search finds them, so they are the editor's own hydrogens.
TEST(HydrogenSearch, APastedLadderOfTwelveNitrogensKeepsItsHydrogensAsItsOwn)
{
    const auto document = test_support::documentFromPastedSmiles(test_support::ladderSmiles(12, "[nH]"));
    const Structure& structure = document->structure;
    EXPECT_EQ(summarizeMolecule(structure).formula, "C78H42N12");
    EXPECT_EQ(structure.automaticHydrogens.size(), 12u);
    EXPECT_TRUE(pinnedHydrogenAtoms(structure).empty());
}

}  // namespace
}  // namespace core
