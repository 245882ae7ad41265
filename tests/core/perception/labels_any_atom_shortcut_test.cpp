// Whether any atom gets an R/S label, asked with the structure's shortcuts (centres
// labelled one at a time until one holds a label) and without them (the whole
// drawing labelled at once), over drawings where centres depend on each other:
// pseudo-asymmetric centres, meso forms, ring cis/trans, centres told apart only
// by a double bond's geometry or an isotope. Every single bond of each drawing is
// marked in turn with a wedge and with a hash, so the marks start at centres, at
// atoms next to them and at atoms that are none.

#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kInterdependentCentres = {
    "C[C@@H](O)[C@H](O)[C@H](C)O",
    "C[C@@H](O)[C@@H](O)[C@H](C)O",
    "OC(=O)[C@@H](O)[C@H](O)C(=O)O",
    "C[C@H](Cl)[C@@H](C)Cl",
    "C[C@@H]1CC[C@H](C)CC1",
    "O[C@H]1C[C@@H](O)C[C@H](O)C1",
    "C/C=C/[C@H](O)/C=C\\C",
    "C/C=C/C(O)/C=C\\C",
    "[2H][C@@H](C)O",
    "[13CH3][C@H](C)O",
    "C[C@H]1C[C@@H]1C",
    "N[C@@H](CS)C(=O)O",
    "C1CC2CCC1C2",
    "CC(C)C",
};

// The drawing as pasted, then with each single bond drawn as a wedge and as a hash
// from its first atom.
std::vector<core::ParsedStructure> markedDrawings(const std::string& smiles)
{
    const core::ParsedStructure pasted = test_support::smilesAsPasted(smiles);
    std::vector<core::ParsedStructure> drawings{pasted};
    for (std::size_t i = 0; i < pasted.bonds.size(); ++i) {
        if (pasted.bonds[i].kind != core::BondType::Single) {
            continue;
        }
        for (const core::BondType mark : {core::BondType::Wedge, core::BondType::Hash}) {
            core::ParsedStructure marked = pasted;
            marked.bonds[i].kind = mark;
            drawings.push_back(std::move(marked));
        }
    }
    return drawings;
}

TEST(LabelsAnyAtomShortcut, AnswersAsTheWholeLabellingForInterdependentCentres)
{
    std::size_t labelled = 0;
    std::size_t unlabelled = 0;
    for (const std::string& smiles : kInterdependentCentres) {
        const std::vector<core::ParsedStructure> drawings = markedDrawings(smiles);
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            SCOPED_TRACE(testing::Message() << smiles << " drawing " << i);
            const auto document = test_support::documentFromParsed(drawings[i]);
            core::Structure& structure = document->structure;
            const bool fast = core::labelsAnyAtom(structure);
            structure.memory->shortcuts = false;
            const bool plain = core::labelsAnyAtom(structure);
            EXPECT_EQ(fast, plain);
            EXPECT_EQ(plain, !core::cipLabels(structure).atomLabels.empty());
            (plain ? labelled : unlabelled) += 1;
        }
    }
    // Both answers are reached, each by many drawings.
    EXPECT_GT(labelled, 80u) << labelled;
    EXPECT_GT(unlabelled, 30u) << unlabelled;
}

}  // namespace
