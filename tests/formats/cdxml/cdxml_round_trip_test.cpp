#include "core/perception/cip_labels.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "tests/test_support/cdxml_table_smiles.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

namespace {

// Atoms, bonds, charges, isotopes and the stereo the wedges draw, as one canonical
// SMILES of the structure the editor holds.
std::string editorSmiles(const core::Structure& structure)
{
    RDKit::RWMol copy(structure.molecule);
    core::labelStereoFromDrawing(copy, core::kDefaultConformerId);
    return RDKit::MolToSmiles(copy);
}

TEST(CdxmlRoundTrip, EveryTableMoleculeComesBackAsExported)
{
    const formats_cdxml::CdxmlFormatPlugin plugin;
    for (const char* smiles : formats_test::kCdxmlTableSmiles) {
        SCOPED_TRACE(smiles);
        const auto drawn = test_support::documentFromPastedSmiles(smiles, test_support::kAtCanvasScale);
        const core::ExportResult exported = plugin.exportStructure(drawn->structure);
        ASSERT_TRUE(core::succeeded(exported.status)) << exported.message << exported.details;
        const core::ImportResult imported = plugin.importStructure(exported.text);
        ASSERT_TRUE(core::succeeded(imported.status)) << imported.message << imported.details;

        const auto readBack = test_support::documentFromParsed(imported.structures, test_support::kAtCanvasScale);
        EXPECT_EQ(editorSmiles(readBack->structure), editorSmiles(drawn->structure));
    }
}

TEST(CdxmlRoundTrip, PinnedHydrogenCountsComeBackWithTheAtomsOtherProperties)
{
    // Counts that differ from the automatic one (an equal count pins nothing and is
    // not kept), alone and with the other properties on the same atom.
    const core::AtomPropertyOverrides pinned[] = {
        {std::nullopt, std::nullopt, 1, std::nullopt},
        {-1, std::nullopt, 1, 999},
        {1, 1, 0, 13},
    };
    const formats_cdxml::CdxmlFormatPlugin plugin;
    for (const core::AtomPropertyOverrides& overrides : pinned) {
        SCOPED_TRACE(*overrides.implicitHCount);
        const auto drawn = test_support::documentFromPastedSmiles("CCO", test_support::kAtCanvasScale);
        const core::AtomId first = drawn->structure.atomIdsByIndex().front();
        drawn->structure.applyAtomPropertyOverrides(first, overrides);
        const core::ImportResult imported = plugin.importStructure(plugin.exportStructure(drawn->structure).text);
        ASSERT_EQ(imported.structures.size(), 1u) << imported.message;
        EXPECT_EQ(imported.structures[0].atoms[0].overrides, overrides);
    }
}

TEST(CdxmlRoundTrip, PluginServesCdxmlFiles)
{
    const formats_cdxml::CdxmlFormatPlugin plugin;
    EXPECT_EQ(plugin.formatId(), "cdxml");
    EXPECT_EQ(plugin.fileExtensions(), std::vector<std::string>{"cdxml"});
}

}  // namespace
