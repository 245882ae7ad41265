// The summary of a whole structure with the structure's shortcuts (one strict
// valence update before any sanitisation) must be exactly the plain one: the same
// validity, formula and masses to the last bit. Real molecules come in through the
// paste path, many with a charge, radical, hydrogen count, isotope or element
// changed on a few atoms; drawn groups cover hypervalent centres and aromatic rings
// of every common heteroatom, charged or not.

#include "core/model/structure.h"
#include "core/perception/perception_memory.h"
#include "core/perception/structure_summary.h"
#include "core/layout/layout_job.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using core::AtomId;
using core::AtomPropertyOverrides;
using core::BondType;
using enum core::BondType;

constexpr const char* kRealMolecules = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// Empty when the two paths agree on the structure; otherwise what each gave.
std::string disagreement(core::Structure& structure)
{
    structure.memory->shortcuts = true;
    const core::StructureSummary fast = core::summarizeMolecule(structure);
    structure.memory->shortcuts = false;
    const core::StructureSummary plain = core::summarizeMolecule(structure);
    structure.memory->shortcuts = true;
    const bool same = fast.valid == plain.valid &&
                      (!plain.valid || (fast.formula == plain.formula && fast.exactMass == plain.exactMass &&
                                        fast.averageMolecularWeight == plain.averageMolecularWeight));
    if (same) {
        return {};
    }
    std::ostringstream out;
    out.precision(17);
    out << "with shortcuts " << fast.valid << ' ' << fast.formula << ' ' << fast.exactMass << ' '
        << fast.averageMolecularWeight << ", plain " << plain.valid << ' ' << plain.formula << ' '
        << plain.exactMass << ' ' << plain.averageMolecularWeight;
    return out.str();
}

// A few atoms of the structure given another charge, radical count, hydrogen
// count, isotope or element, as the property popover and relabelling do; many of
// the results are over-valent or have no Kekulé form.
void changeSomeAtoms(core::Structure& structure, std::mt19937& random)
{
    static const std::array<const char*, 9> kElements{"N", "O", "S", "P", "I", "Cl", "B", "Se", "C"};
    std::vector<AtomId> ids;
    for (const auto& [id, record] : structure.atoms) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    const auto anyAtom = [&] { return ids[random() % ids.size()]; };
    for (int change = 0; change < 3; ++change) {
        const AtomId id = anyAtom();
        AtomPropertyOverrides overrides = structure.atomPropertyOverrides(id);
        switch (random() % 5) {
        case 0:
            overrides.charge = static_cast<int>(random() % 5) - 2;
            break;
        case 1:
            overrides.radicalElectrons = static_cast<int>(random() % 3);
            break;
        case 2:
            overrides.implicitHCount = static_cast<unsigned>(random() % 4);
            break;
        case 3:
            overrides.isotope = random() % 3 == 0 ? 2U : 13U + static_cast<unsigned>(random() % 3);
            break;
        default:
            structure.relabelAtom(id, kElements[random() % kElements.size()]);
            continue;
        }
        structure.applyAtomPropertyOverrides(id, overrides);
    }
    structure.perceiveAromaticity();
}

TEST(StructureSummaryShortcut, RealMoleculesAsPastedAndChanged)
{
    std::ifstream file(kRealMolecules);
    ASSERT_TRUE(file) << kRealMolecules;
    std::mt19937 random(20261213);
    std::string line;
    int compared = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string smiles;
        fields >> smiles;
        // A few of the file's lines are refused by the paste path itself.
        std::optional<core::LayoutJob> job = core::layoutJobFromSmiles(smiles);
        if (!job) {
            continue;
        }
        auto document =
            test_support::documentFromParsed(core::runLayoutJob(std::move(*job), core::makeCancellationFlag()));
        core::Structure& structure = document->structure;
        if (structure.atoms.empty()) {
            continue;
        }
        SCOPED_TRACE(smiles);
        EXPECT_EQ(disagreement(structure), "");
        changeSomeAtoms(structure, random);
        EXPECT_EQ(disagreement(structure), "");
        ++compared;
    }
    EXPECT_GT(compared, 4900);
}

TEST(StructureSummaryShortcut, SaltsIsotopesAndRadicals)
{
    const std::vector<std::string> cases{
        "[Na+].[O-]C(=O)c1ccccc1",
        "[NH4+].[Cl-]",
        "[2H]C([2H])([2H])O",
        "[13CH3][13CH2]O",
        "[3H]O[3H]",
        "[CH3]",
        "[CH2]C=C",
        "[O-][N+](=O)c1ccccc1",
        "C[S+](C)[O-]",
        "OI(=O)(=O)=O",
        "c1cc[n+](C)cc1.[I-]",
        "c1ccc2[nH]ccc2c1",
        "[Fe+2].[O-]C(=O)C.[O-]C(=O)C",
        "O=S(=O)(O)O",
        "[B-](F)(F)(F)F.[K+]",
        "c1ccsc1",
    };
    for (const std::string& smiles : cases) {
        SCOPED_TRACE(smiles);
        auto document = test_support::documentFromPastedSmiles(smiles);
        EXPECT_EQ(disagreement(document->structure), "");
    }
}

// A centre with oxygens (and a carbon on its first single bond), every common
// hypervalent element, charged −2 to +2: many pass only after the library's
// clean-up, many not at all.
TEST(StructureSummaryShortcut, DrawnHypervalentCentres)
{
    const std::vector<std::string> centres{"I", "Cl", "Br", "S", "Se", "P", "N", "As", "Xe", "C", "B", "Si", "Te"};
    const std::vector<std::vector<BondType>> bondSets{{Double, Double},
                                                      {Double, Double, Double, Single},
                                                      {Single, Double},
                                                      {Double, Double, Single},
                                                      {Single, Single, Single, Single, Single},
                                                      {Double, Double, Double, Double},
                                                      {Single, Triple},
                                                      {Double}};
    for (const std::string& centre : centres) {
        for (const std::vector<BondType>& bonds : bondSets) {
            std::vector<std::string> ligands(bonds.size(), "O");
            if (bonds.front() == Single) {
                ligands.front() = "C";
            }
            for (int charge = -2; charge <= 2; ++charge) {
                test_support::DrawnStar star = test_support::drawStar(centre, ligands, bonds);
                AtomPropertyOverrides overrides;
                overrides.charge = charge;
                star.structure.applyAtomPropertyOverrides(star.centre, overrides);
                star.structure.perceiveAromaticity();
                SCOPED_TRACE(centre + " with " + std::to_string(bonds.size()) + " bonds, charge " +
                             std::to_string(charge));
                EXPECT_EQ(disagreement(star.structure), "");
            }
        }
    }
}

// Rings of three to seven atoms drawn aromatic with two heteroatoms, the first
// charged −1 to +1: some get a hydrogen from perception, some have no Kekulé form
// and fail sanitisation, some are over-valent.
TEST(StructureSummaryShortcut, DrawnAromaticRingsWithHeteroatoms)
{
    const std::vector<std::string> elements{"C", "N", "O", "S", "B", "P", "Se", "Te", "Si", "As"};
    for (std::size_t size = 3; size <= 7; ++size) {
        for (const std::string& first : elements) {
            for (const std::string& opposite : elements) {
                for (int charge = -1; charge <= 1; ++charge) {
                    std::vector<std::string> symbols(size, "C");
                    symbols.front() = first;
                    symbols[size / 2] = opposite;
                    test_support::DrawnRing ring =
                        test_support::drawRing(symbols, std::vector<BondType>(size, Aromatic));
                    AtomPropertyOverrides overrides;
                    overrides.charge = charge;
                    ring.structure.applyAtomPropertyOverrides(ring.atoms.front(), overrides);
                    ring.structure.perceiveAromaticity();
                    SCOPED_TRACE(std::to_string(size) + "-ring of " + first + " and " + opposite + ", charge " +
                                 std::to_string(charge));
                    EXPECT_EQ(disagreement(ring.structure), "");
                }
            }
        }
    }
}

}  // namespace
