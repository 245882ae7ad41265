// Every InChI the editor writes reads back, pasted or imported, as the molecule it
// was written from: the same InChI comes out again.

#include "formats/inchi/inchi_format_plugin.h"
#include "formats/paste/pasted_text.h"
#include "formats/smiles/smiles_molecule.h"

#include "core/model/structure.h"
#include "tests/test_support/changed_real_molecules.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const formats_inchi::InchiFormatPlugin plugin;

// The exported InChI without its line end; empty when the export refuses.
std::string exportedInchi(const std::vector<core::ParsedStructure>& structures)
{
    const auto document = test_support::documentFromParsed(structures, test_support::kAtCanvasScale);
    std::string text = plugin.exportStructure(document->structure).text;
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

std::vector<core::ParsedStructure> pasted(const std::string& text)
{
    formats_paste::PastedText read = formats_paste::readPastedText(text);
    EXPECT_FALSE(read.refusal) << text;
    return formats_paste::layOutPastedText(std::move(read), core::makeCancellationFlag()).structures;
}

// The SMILES drawn as a paste draws it and written as InChI; none when the paste
// path cannot read it or the export refuses.
std::optional<std::string> inchiOfPastedSmiles(const std::string& smiles)
{
    auto job = formats_smiles::layoutJobFromSmiles(smiles);
    if (!job) {
        return std::nullopt;
    }
    const core::ParsedStructure drawn = core::runLayoutJob(std::move(*job), core::makeCancellationFlag());
    if (drawn.atoms.empty()) {
        return std::nullopt;
    }
    const std::string inchi = exportedInchi({drawn});
    return inchi.empty() ? std::nullopt : std::optional<std::string>(inchi);
}

std::string importedAndExported(const std::string& inchi)
{
    const core::ImportResult imported = plugin.importStructure(inchi + "\n");
    EXPECT_EQ(imported.status, core::ResultStatus::Ok) << imported.message;
    return exportedInchi(imported.structures);
}

std::string withoutDoubleBondLayer(const std::string& inchi)
{
    const std::size_t layer = inchi.find("/b");
    if (layer == std::string::npos) {
        return inchi;
    }
    const std::size_t next = inchi.find('/', layer + 1);
    return inchi.substr(0, layer) + (next == std::string::npos ? "" : inchi.substr(next));
}

TEST(InchiRoundTrip, AnExportedInchiPastedOrImportedGivesItBack)
{
    const char* const smilesCases[] = {
        // The InChI library rebuilds each of these with an atom of one bond too
        // many: an acetylhydrazinium and an oxime's pyridinium of the NCI sample,
        // and perchloric acid.
        "CC(=O)N[N+](C)(C)C",
        "ON=C(C(=O)C1=CC=CC=C1)[N+]2=CC=CC=C2",
        "OCl(=O)(=O)=O",
        // Salts, zwitterions and charge-separated groups.
        "[Na+].[O-]Cl(=O)(=O)=O",
        "C[N+](C)(C)CC(=O)[O-]",
        "C[N+](C)(C)[O-]",
        "Nc1ccc(cc1)[N+](=O)[O-]",
        "NC(N)=[NH2+].[Cl-]",
        "C[n+]1ccccc1.[I-]",
        // Stereo.
        "CC[C@H](C)[C@H](N)C(=O)O",
        "C/C=C/C(=O)O",
        "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    };
    for (const char* smiles : smilesCases) {
        SCOPED_TRACE(smiles);
        const std::optional<std::string> inchi = inchiOfPastedSmiles(smiles);
        ASSERT_TRUE(inchi);

        EXPECT_EQ(exportedInchi(pasted(*inchi)), *inchi);
        EXPECT_EQ(importedAndExported(*inchi), *inchi);
    }
}

// A quinone methide imine: its ring's two sides are alike but for the geometry at
// its far end, so turning both signs of a pair names the same molecule, which the
// InChI library writes with the first sign minus. Each string comes out as the
// molecule it states, whichever way it is spelled.
TEST(InchiRoundTrip, QuinoidSisterStringsArriveAsTheMoleculeEachStates)
{
    const std::string imine = "InChI=1S/C15H15N/c1-12(13-6-4-3-5-7-13)14-8-10-15(16-2)11-9-14/h3-11H,1-2H3";
    struct Case {
        std::string inchi;
        std::string written;
    };
    const Case cases[] = {
        {imine + "/b14-12+,16-15+", imine + "/b14-12-,16-15-"},
        {imine + "/b14-12+,16-15-", imine + "/b14-12-,16-15+"},
        {imine + "/b14-12-,16-15+", imine + "/b14-12-,16-15+"},
        {imine + "/b14-12-,16-15-", imine + "/b14-12-,16-15-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inchi);
        EXPECT_EQ(exportedInchi(pasted(c.inchi)), c.written);
        EXPECT_EQ(importedAndExported(c.inchi), c.written);
    }
}

// Each molecule of the NCI sample that the export writes comes back with the same
// InChI, every stated double-bond geometry and stereocentre included. A drawing
// cannot leave a double bond's geometry open, and in a few charged or
// metal-bound molecules the library rebuilds the conjugation with its double
// bonds where the InChI states no geometry; there the export may add a
// double-bond layer, and nothing else may change.
TEST(InchiRoundTrip, NciMoleculesTheExportWritesReadBackAsTheSameMolecule)
{
    std::size_t written = 0;
    std::size_t withStereo = 0;
    std::size_t givenAGeometry = 0;
    test_support::forEachRealSmiles([&](const std::string& smiles) {
        const std::optional<std::string> inchi = inchiOfPastedSmiles(smiles);
        if (!inchi) {
            return;
        }
        ++written;
        withStereo += inchi->find("/b") != std::string::npos || inchi->find("/t") != std::string::npos ? 1 : 0;
        const std::string again = importedAndExported(*inchi);
        if (again != *inchi && inchi->find("/b") == std::string::npos && withoutDoubleBondLayer(again) == *inchi) {
            ++givenAGeometry;
            return;
        }
        EXPECT_EQ(again, *inchi) << smiles;
    });
    EXPECT_GT(written, 4900u);
    EXPECT_GT(withStereo, 500u);
    EXPECT_LE(givenAGeometry, 3u);
}

}  // namespace
