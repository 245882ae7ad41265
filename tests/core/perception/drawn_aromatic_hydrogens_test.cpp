// A ring system gets the same hydrogens however it was drawn: drawn with the
// aromatic bond type and no hydrogens, a heterocycle has the formula it has when
// pasted, also where its Kekulé form without those hydrogens is not aromatic
// (imidazolone, the pyridazinedione).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include "core/document/document.h"
#include "core/perception/structure_summary.h"
#include "tests/test_support/parsed_documents.h"

namespace core {
namespace {

// The molecule as a drawing: atoms without hydrogen counts, aromatic bonds with the
// aromatic type, placed as one step the way a drawing reaches the editor.
std::unique_ptr<Document> drawnWithAromaticBonds(const std::string& smiles)
{
    // Unsanitised: lower-case atoms keep their aromatic bonds whatever the library
    // would perceive.
    RDKit::SmilesParserParams params;
    params.sanitize = false;
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, params));
    ParsedStructure drawing;
    for (const RDKit::Atom* atom : molecule->atoms()) {
        drawing.atoms.push_back({atom->getSymbol(), 1.5 * atom->getIdx(), 0.0, {}});
    }
    for (const RDKit::Bond* bond : molecule->bonds()) {
        BondType type = BondType::Single;
        if (bond->getIsAromatic()) {
            type = BondType::Aromatic;
        } else if (bond->getBondType() == RDKit::Bond::DOUBLE) {
            type = BondType::Double;
        } else if (bond->getBondType() == RDKit::Bond::TRIPLE) {
            type = BondType::Triple;
        }
        drawing.bonds.push_back({bond->getBeginAtomIdx(), bond->getEndAtomIdx(), type});
    }
    return test_support::documentFromParsed(drawing, test_support::kAtCanvasScale);
}

TEST(DrawnAromaticHydrogens, ADrawnHeterocycleHasTheFormulaItHasWhenPasted)
{
    struct Case {
        const char* name;
        const char* smiles;
        const char* formula;
    };
    const Case cases[] = {
        {"imidazol-2-one", "O=c1[nH]cc[nH]1", "C3H4N2O"},
        {"1,2-dihydropyridazine-3,6-dione", "O=c1ccc(=O)[nH][nH]1", "C4H4N2O2"},
        {"uracil", "O=c1cc[nH]c(=O)[nH]1", "C4H4N2O2"},
        {"benzimidazol-2-one", "O=c1[nH]c2ccccc2[nH]1", "C7H6N2O"},
        {"2-pyridone", "O=c1cccc[nH]1", "C5H5NO"},
        {"pyrrole", "c1cc[nH]c1", "C4H5N"},
        {"6-chloropurine", "Clc1ncnc2[nH]cnc12", "C5H3ClN4"},
        {"xanthine", "O=c1[nH]c(=O)c2[nH]cnc2[nH]1", "C5H4N4O2"},
        {"p-benzoquinone", "O=c1ccc(=O)cc1", "C6H4O2"},
        {"porphine", "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3", "C20H14N4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pasted = test_support::documentFromPastedSmiles(c.smiles);
        EXPECT_EQ(summarizeMolecule(pasted->structure).formula, c.formula);
        const auto drawn = drawnWithAromaticBonds(c.smiles);
        EXPECT_EQ(summarizeMolecule(drawn->structure).formula, c.formula);
    }
}

// No placement of porphine's hydrogens makes all four pyrroles aromatic for the
// library, so the drawing gets the form that keeps the most bonds aromatic: the
// NH on two opposite pyrroles (21H,23H-porphine), not on two neighbouring ones.
TEST(DrawnAromaticHydrogens, DrawnPorphineCarriesItsHydrogensOnOppositeNitrogens)
{
    const auto drawn = drawnWithAromaticBonds("c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)[nH]5)n4)[nH]3");
    const std::vector<AtomId> ids = drawn->structure.atomIdsByIndex();
    std::vector<unsigned> nitrogensWithHydrogen;
    for (const auto& [id, count] : drawn->structure.automaticHydrogens) {
        if (count > 0 && drawn->structure.atoms.at(id).symbol == "N") {
            nitrogensWithHydrogen.push_back(
                static_cast<unsigned>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
        }
    }
    ASSERT_EQ(nitrogensWithHydrogen.size(), 2u);
    const double* distances = RDKit::MolOps::getDistanceMat(drawn->structure.molecule);
    const unsigned atomCount = drawn->structure.molecule.getNumAtoms();
    // Neighbouring pyrroles' nitrogens are four bonds apart, opposite ones eight.
    EXPECT_EQ(distances[nitrogensWithHydrogen[0] * atomCount + nitrogensWithHydrogen[1]], 8.0);
}

// A benzoquinone drawn with aromatic bonds has no candidate for a hydrogen: it
// keeps the Kekulé form the library gives it, as before.
TEST(DrawnAromaticHydrogens, ASystemNoHydrogenMakesAromaticTakesItsKekuleForm)
{
    const auto drawn = drawnWithAromaticBonds("O=c1ccc(=O)cc1");
    for (const auto& [id, bond] : drawn->structure.bonds) {
        EXPECT_NE(bond.type, BondType::Aromatic);
    }
    EXPECT_TRUE(drawn->structure.automaticHydrogens.empty());
}

}  // namespace
}  // namespace core
