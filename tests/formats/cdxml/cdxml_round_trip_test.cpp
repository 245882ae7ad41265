#include "core/cip_labels.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "tests/test_support/drawn_from_smiles.h"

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
        const auto drawn = formats_test::drawnFromSmiles(smiles);
        const core::ExportResult exported = plugin.exportStructure(drawn->structure);
        ASSERT_TRUE(core::succeeded(exported.status)) << exported.message << exported.details;
        const core::ImportResult imported = plugin.importStructure(exported.text);
        ASSERT_TRUE(core::succeeded(imported.status)) << imported.message << imported.details;

        core::Document readBack;
        auto composite = std::make_unique<core::CompositeCommand>(&readBack.structure);
        for (const core::ParsedStructure& parsed : imported.structures) {
            core::addParsedStructureCommands(parsed, {core::kLayoutToSceneScale, 0.0, 0.0}, *composite);
        }
        readBack.execute(std::move(composite));
        EXPECT_EQ(editorSmiles(readBack.structure), editorSmiles(drawn->structure));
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
        const auto drawn = formats_test::drawnFromSmiles("CCO");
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
