// The InChI export and Copy InChIKey with the structure's shortcuts (the check for
// wedges that name no stereocentre answered before the labelling where it can be
// and otherwise by labelling one centre at a time, on the copy of the molecule the
// InChI is then made from) against the same structure without them, over real
// molecules placed by the paste path: the same text, messages, refusals, keys and
// counts.

#include "formats/inchi/inchi_format_plugin.h"
#include "formats/inchi/inchi_of_structure.h"
#include "formats/inchi/inchi_unrecorded_features.h"
#include "formats/smiles/smiles_molecule.h"

#include "core/model/structure.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Stereo drawn with wedges, centres the labeller finds nothing in, salts, halogen
// oxides the chemistry library keeps charge-separated, and metals.
const std::vector<std::string> kSmiles = {
    "C[C@H](N)C(=O)O",
    "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
    "CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O",
    "C[C@@H]1CC[C@H](C)CC1",
    "C[C@@H]1CC[C@@H](C)CC1",
    "C[C@H](C)O",
    "CC[C@H](CC)O",
    "C[S@@](=O)c1ccccc1",
    "C[N@@+](CC)(CCC)c1ccccc1",
    "F/C=C/F",
    "C/C(=C\\CC[C@@H](C)CCO)C",
    "O[C@H]1C[C@@H](O)C[C@H](O)C1",
    "[Na+].CC(=O)[O-]",
    "C[N+](C)(C)CCOC(=O)C.[Cl-]",
    "CCCC[N+](CCCC)(CCCC)CCCC.F[P-](F)(F)(F)(F)F",
    "OCl(=O)(=O)=O",
    "[Na+].[O-]Cl(=O)(=O)=O",
    "[K+].[O-]I(=O)(=O)=O",
    "N.N.Cl[Pt]Cl",
    "C[Sn](C)(C)Cl",
    "[Fe+2].c1cc[cH-]c1.c1cc[cH-]c1",
    "[Li]CCCC",
};

// The NCI sample of SMILES that ships with the chemistry library.
std::vector<std::string> nciSample()
{
    std::vector<std::string> sample;
    std::ifstream file("/usr/share/RDKit/Data/NCI/first_5K.smi");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string smiles;
        if (fields >> smiles) {
            sample.push_back(smiles);
        }
    }
    return sample;
}

// The drawing as pasted, and with its first and last single bonds drawn as a
// wedge and a hash, which mostly start at atoms that are no stereocentre. None for
// SMILES that the paste path does not read.
std::vector<core::ParsedStructure> drawingsOf(const std::string& smiles)
{
    auto job = formats_smiles::layoutJobFromSmiles(smiles);
    if (!job) {
        return {};
    }
    std::vector<core::ParsedStructure> drawings{core::runLayoutJob(std::move(*job), core::makeCancellationFlag())};
    core::ParsedStructure marked = drawings.front();
    std::vector<core::ParsedBond*> singles;
    for (auto& bond : marked.bonds) {
        if (bond.kind == core::BondType::Single) {
            singles.push_back(&bond);
        }
    }
    if (!singles.empty()) {
        singles.front()->kind = core::BondType::Wedge;
        singles.back()->kind = core::BondType::Hash;
        drawings.push_back(std::move(marked));
    }
    return drawings;
}

struct Answers {
    core::ExportResult exported;
    formats_inchi::UnrecordedFeatures features;
    // Copy InChIKey's key and check from one working copy.
    formats_inchi::CheckedInchiKey checkedKey;
};

Answers answersFor(const core::Structure& structure)
{
    const formats_inchi::InchiFormatPlugin plugin;
    return {plugin.exportStructure(structure), formats_inchi::countUnrecordedFeatures(structure),
            formats_inchi::checkedInchiKeyOf(structure)};
}

TEST(InchiExportShortcuts, GiveThePlainAnswersForRealMolecules)
{
    std::vector<std::string> molecules = kSmiles;
    const std::vector<std::string> sample = nciSample();
    ASSERT_GT(sample.size(), 4900u);
    molecules.insert(molecules.end(), sample.begin(), sample.end());

    std::size_t unanchored = 0;
    std::size_t vouchedFor = 0;
    std::size_t refused = 0;
    for (const std::string& smiles : molecules) {
        for (const core::ParsedStructure& drawing : drawingsOf(smiles)) {
            SCOPED_TRACE(smiles);
            const auto document = test_support::documentFromParsed(drawing);
            core::Structure& structure = document->structure;

            const Answers fast = answersFor(structure);
            structure.memory->shortcuts = false;
            const Answers plain = answersFor(structure);

            EXPECT_EQ(fast.exported.status, plain.exported.status);
            EXPECT_EQ(fast.exported.refusalKind, plain.exported.refusalKind);
            EXPECT_EQ(fast.exported.text, plain.exported.text);
            EXPECT_EQ(fast.exported.message, plain.exported.message);
            EXPECT_EQ(fast.exported.details, plain.exported.details);
            EXPECT_EQ(fast.features, plain.features);
            EXPECT_EQ(fast.checkedKey.key, plain.checkedKey.key);
            EXPECT_EQ(fast.checkedKey.check.leftOut, plain.features);
            EXPECT_EQ(plain.checkedKey.check.leftOut, plain.features);
            unanchored += plain.features.unanchoredStereoBonds > 0;
            vouchedFor +=
                plain.features.unanchoredStereoBonds == 0 && plain.exported.text.find("/t") != std::string::npos;
            refused += !core::succeeded(plain.exported.status);
        }
    }
    // The set reaches both answers of the wedge check and the export's refusals.
    EXPECT_GT(unanchored, 1000u);
    EXPECT_GT(vouchedFor, 300u);
    EXPECT_GT(refused, 1000u);
}

}  // namespace
