#include "formats/cdxml/cdxml_reader.h"
#include "tests/test_support/cdxml_test_files.h"

#include <gtest/gtest.h>

namespace {

using namespace cdxml_test;
using core::FormattingFeature;

std::string unbondedAtoms(int count)
{
    std::string content;
    for (int i = 0; i < count; ++i) {
        content += node(1 + i, 20.0 * (i % 40), 20.0 * (i / 40));
    }
    return content;
}

TEST(CdxmlReader, FilesThatHoldNoStructureToImportAreRefused)
{
    std::string deep = "<CDXML>";
    for (int i = 0; i < 100; ++i) {
        deep += "<group>";
    }
    expectRefusals({
        {"nested 101 deep", deep,
         "This file nests its elements 101 levels deep, far more than any chemistry file needs, so none of it was "
         "imported."},
        {"broken markup", "<CDXML>\n<page>\n<fragment <n/></fragment>\n</page></CDXML>",
         "This file is not well-formed XML: its markup breaks on line 3, so none of it was imported."},
        {"another XML format", "<cml><molecule/></cml>",
         "This file is XML but not ChemDraw XML, so nothing was imported."},
        {"root in lower case", "<cdxml>" + fragment(node(1, 0, 0)) + "</cdxml>",
         "This file is XML but not ChemDraw XML, so nothing was imported."},
        {"R-group definition", document(fragment(node(1, 0, 0)) + "<altgroup><fragment/></altgroup>"),
         "This file defines the groups an R-group stands for, which is a query rather than one structure, so none of "
         "it was imported."},
        {"no fragment", document("<t><s>just text</s></t>"),
         "This file contains no structures, so nothing was imported."},
        {"fragment without nodes", document(fragment("<t/>")),
         "This file contains no structures, so nothing was imported."},
        {"1001 atoms", oneFragment(unbondedAtoms(1001)),
         "This file describes 1001 atoms. Tessaform draws structures of up to 1000 atoms, so none of it was imported."},
        {"only attachment points", oneFragment(node(1, 0, 0, "NodeType=\"ExternalConnectionPoint\"")),
         "This file contains no atoms, so none of it was imported."},
        {"attachment point outside an abbreviation",
         document(fragment(node(5, 0, 0)) +
                  fragment(node(1, 0, 0) + node(2, 10, 0, "NodeType=\"ExternalConnectionPoint\"") + bond(1, 2))),
         "Structure 2 of this file has an attachment point that is not inside an abbreviation, so none of it was "
         "imported."},
    });
}

TEST(CdxmlReader, ThousandAtomsAreRead)
{
    const core::ImportResult result = formats_cdxml::readCdxml(oneFragment(unbondedAtoms(1000)));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.structures.front().atoms.size(), 1000u);
}

TEST(CdxmlReader, ANitroGroupDrawnWithANeutralNitrogenIsReadChargeSeparated)
{
    // Nitromethane drawn N(=O)O: carbon 1, nitrogen 2, oxygens 3 (double) and 4.
    const core::ImportResult result = formats_cdxml::readCdxml(oneFragment(
        node(1, 100, 100) + node(2, 114.4, 100, "Element=\"7\"") + node(3, 121.6, 112.5, "Element=\"8\"") +
        node(4, 121.6, 87.5, "Element=\"8\"") + bond(1, 2) + bond(2, 3, "Order=\"2\"") + bond(2, 4)));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    const auto& atoms = result.structures.front().atoms;
    ASSERT_EQ(atoms.size(), 4u);
    EXPECT_EQ(atoms[1].overrides.charge, 1);
    EXPECT_FALSE(atoms[2].overrides.charge.has_value());
    EXPECT_EQ(atoms[3].overrides.charge, -1);
}

TEST(CdxmlReader, EveryFragmentBecomesOneStructureInFileOrder)
{
    // Fragments inside groups count; text and comments around them do not.
    const core::ImportResult result = formats_cdxml::readCdxml(
        document("<!-- drawn by hand -->" + fragment(ethane()) + "<group>" +
                 fragment(node(7, 0, 200, "Element=\"8\"")) + "</group><t><s>label</s></t>"));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    ASSERT_EQ(result.structures.size(), 2u);
    EXPECT_EQ(result.structures[0].atoms.size(), 2u);
    EXPECT_EQ(result.structures[1].atoms.front().symbol, "O");
}

TEST(CdxmlReader, DroppedFormattingIsReportedInItsOrder)
{
    const std::string colors = "<colortable><color r=\"1\" g=\"1\" b=\"1\"/><color r=\"0\" g=\"0\" b=\"0\"/>"
                               "<color r=\"1\" g=\"0\" b=\"0\"/></colortable>";
    struct Case {
        const char* what;
        std::string file;
        std::vector<FormattingFeature> dropped;
    };
    const Case cases[] = {
        {"plain drawing", oneFragment(ethane()), {}},
        {"red atom", document(fragment(ethane("color=\"4\"")), colors), {FormattingFeature::Colors}},
        {"black atom", document(fragment(ethane("color=\"3\"")), colors), {}},
        {"red bond and an arrow",
         document(fragment(ethane("", "color=\"4\"")) + "<arrow/>", colors),
         {FormattingFeature::Colors, FormattingFeature::ReactionArrows}},
        {"arrow without heads", document(fragment(ethane()) + "<arrow ArrowheadHead=\" None \"/>"), {}},
        {"arrow with a tail",
         document(fragment(ethane()) + "<arrow ArrowheadHead=\"None\" ArrowheadTail=\"Full\"/>"),
         {FormattingFeature::ReactionArrows}},
        {"curve without heads", document(fragment(ethane()) + "<curve/>"), {}},
        {"curve with a head",
         document(fragment(ethane()) + "<curve ArrowheadHead=\"Full\"/>"),
         {FormattingFeature::ReactionArrows}},
        {"graphic line", document(fragment(ethane()) + "<graphic ArrowType=\"NoHead\"/><graphic/>"), {}},
        {"graphic arrow",
         document(fragment(ethane()) + "<graphic ArrowType=\"FullHead\"/>"),
         {FormattingFeature::ReactionArrows}},
        {"scheme", document(fragment(ethane()) + "<scheme/>"), {FormattingFeature::ReactionArrows}},
        {"step with a blank atom map",
         document(fragment(ethane()) + "<scheme><step ReactionStepAtomMap=\"  \"/></scheme>"),
         {FormattingFeature::ReactionArrows}},
        {"step with an atom map",
         document(fragment(ethane()) + "<step ReactionStepAtomMapAuto=\"1 2\"/>"),
         {FormattingFeature::ReactionArrows, FormattingFeature::AtomMapping}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = formats_cdxml::readCdxml(c.file);
        ASSERT_TRUE(core::succeeded(result.status)) << result.message;
        EXPECT_EQ(result.droppedFormatting, c.dropped);
        EXPECT_EQ(result.status, c.dropped.empty() ? core::ResultStatus::Ok : core::ResultStatus::OkWithNotices);
        EXPECT_EQ(result.message, "");
    }
}

}  // namespace
