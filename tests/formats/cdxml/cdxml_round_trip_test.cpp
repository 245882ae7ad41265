#include "core/cip_labels.h"
#include "formats/cdxml/cdxml_format_plugin.h"
#include "tests/formats/cdxml/drawn_from_smiles.h"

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

TEST(CdxmlRoundTrip, PluginServesCdxmlFiles)
{
    const formats_cdxml::CdxmlFormatPlugin plugin;
    EXPECT_EQ(plugin.formatId(), "cdxml");
    EXPECT_EQ(plugin.fileExtensions(), std::vector<std::string>{"cdxml"});
}

}  // namespace
