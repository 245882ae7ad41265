// The summary of a whole structure with the structure's shortcuts (one strict
// valence update before any sanitisation) must be exactly the plain one: the same
// validity, formula and masses to the last bit. Real molecules come in through the
// paste path, many with a charge, radical, hydrogen count, isotope or element
// changed on a few atoms; drawn groups cover hypervalent centres and aromatic rings
// of every common heteroatom, charged or not.

#include "core/model/structure.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/structure_summary.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using core::BondType;
using enum core::BondType;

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

TEST(StructureSummaryShortcut, RealMoleculesAsPastedAndChanged)
{
    test_support::expectAgreementAsPastedAndChanged(disagreement, 20261213);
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
                test_support::DrawnStar star = test_support::drawChargedStar(centre, ligands, bonds, charge);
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
    test_support::forEachChargedAromaticRing(elements, 3, 7,
                                             [](core::Structure& structure, const std::string& description) {
                                                 SCOPED_TRACE(description);
                                                 EXPECT_EQ(disagreement(structure), "");
                                             });
}

}  // namespace
