#include "formats/inchi/inchi_format_plugin.h"
#include "formats/inchi/inchi_of_structure.h"

#include "core/commands/composite_command.h"
#include "core/document/parsed_structure_commands.h"
#include "core/inchi/inchi_bridge.h"
#include "core/model/structure.h"
#include "tests/test_support/drawn_structures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;

const formats_inchi::InchiFormatPlugin plugin;

void expectRefusal(const core::ExportResult& result, const std::string& message)
{
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    EXPECT_EQ(result.refusalKind, core::RefusalKind::ExportRefused);
    EXPECT_EQ(result.message, message);
    EXPECT_EQ(result.text, "");
    EXPECT_TRUE(result.droppedFormatting.empty());
}

core::ParsedStructure pentavalentCarbon()
{
    return test_support::starDrawing("C", {"C", "C", "C", "C", "C"}, std::vector<BondType>(5, BondType::Single));
}

core::ParsedStructure withOverride(core::ParsedStructure parsed, std::size_t atom,
                                   core::AtomPropertyOverrides overrides)
{
    parsed.atoms.at(atom).overrides = overrides;
    return parsed;
}

TEST(InchiExport, EmptyCanvasIsRefused)
{
    const core::Structure empty;

    expectRefusal(plugin.exportStructure(empty),
                  "There is nothing on the canvas, and an InChI has to describe a molecule, so nothing "
                  "was saved.");
}

TEST(InchiExport, DrawingsWithFeaturesInchiCannotRecordAreRefused)
{
    auto drawing = test_support::starDrawing("C", {"C", "C"}, {BondType::Wedge, BondType::Hash});
    drawing.atoms[1].overrides.implicitHCount = 1;
    const auto document = test_support::documentFromParsed(drawing);

    const auto result = plugin.exportStructure(document->structure);

    expectRefusal(result, "This structure cannot be saved as InChI: it has 1 atom with a pinned hydrogen "
                          "count and 2 wedge and hash bonds that name no stereocentre. InChI records the "
                          "molecule rather than the drawing and has nowhere to put these, so it was not saved.");
    EXPECT_EQ(result.details, "");
}

// The library's warnings as 1.03 words them, each through the translation.
TEST(InchiExport, WritesOneStandardInchiAndTranslatesTheLibrarysWarnings)
{
    const std::string protons =
        "InChI wrote the neutral form of this structure and recorded the protons it added or removed "
        "in a layer of its own.";
    const std::string carbonFive =
        "InChI accepted an unusual valence (C(5), element and bond count) and recorded it as drawn.";
    const std::string untranslated =
        "The InChI library also reported something Tessaform does not translate; its own words are "
        "under Details.";
    core::AtomPropertyOverrides anion;
    anion.charge = -1;
    core::AtomPropertyOverrides cation;
    cation.charge = 1;
    const auto acetate = test_support::smilesAsPasted("CC(=O)[O-]");
    const auto siliconSix = test_support::starDrawing("Si", {"C", "C", "C", "C", "C", "C"},
                                                      std::vector<BondType>(6, BondType::Single));

    struct Case {
        const char* name;
        core::ParsedStructure drawing;
        std::string inchi;
        std::string message;
        std::string details;
    };
    const Case cases[] = {
        {"ethanol", test_support::smilesAsPasted("CCO"), "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3", "", ""},
        {"a stereocentre drawn flat", test_support::smilesAsPasted("CC(N)C(=O)O"),
         "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)", "", ""},
        {"a wedged stereocentre", test_support::smilesAsPasted("C[C@H](N)C(=O)O"),
         "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1", "", ""},
        {"acetate", acetate, "InChI=1S/C2H4O2/c1-2(3)4/h1H3,(H,3,4)/p-1", "The InChI was saved. " + protons,
         "Proton(s) added/removed"},
        {"a carbon with five bonds", pentavalentCarbon(), "InChI=1S/C6H15/c1-6(2,3,4)5/h1-5H3",
         "The InChI was saved. " + carbonFive, "Accepted unusual valence(s): C(5)"},
        {"five bonds beside an anion", test_support::sideBySide({pentavalentCarbon(), acetate}),
         "InChI=1S/C6H15.C2H4O2/c1-6(2,3,4)5;1-2(3)4/h1-5H3;1H3,(H,3,4)/p-1",
         "The InChI was saved. " + carbonFive + " " + protons,
         "Accepted unusual valence(s): C(5); Proton(s) added/removed"},
        {"two unusual valences", test_support::sideBySide({pentavalentCarbon(), siliconSix}),
         "InChI=1S/C6H18Si.C6H15/c1-7(2,3,4,5)6;1-6(2,3,4)5/h1-6H3;1-5H3",
         "The InChI was saved. " + carbonFive +
             " InChI accepted an unusual valence (Si(6), element and bond count) and recorded it as drawn.",
         "Accepted unusual valence(s): C(5); Si(6)"},
        {"a nitro group drawn with separate charges",
         withOverride(withOverride(test_support::smilesAsPasted("CN(=O)=O"), 2, anion), 1, cation),
         "InChI=1S/CH3NO2/c1-2(3)4/h1H3", "The InChI was saved. " + untranslated, "Charges were rearranged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(c.drawing);

        const auto result = plugin.exportStructure(document->structure);

        ASSERT_EQ(result.status, core::ResultStatus::OkWithNotices) << result.message << result.details;
        EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
        EXPECT_EQ(result.text, c.inchi + "\n");
        EXPECT_EQ(result.droppedFormatting, std::vector{core::FormattingFeature::Layout});
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.details, c.details);
    }
}

TEST(InchiExport, StructuresBeyondTheLibrarysLimitsAreRefusedWithItsReason)
{
    core::AtomPropertyOverrides heavy;
    heavy.isotope = 9900;
    struct Case {
        const char* name;
        core::ParsedStructure drawing;
    };
    const Case cases[] = {
        {"1024 atoms", test_support::carbonChainDrawing(1024)},
        {"an atom with 21 bonds", test_support::starDrawing("C", std::vector<std::string>(21, "F"),
                                                            std::vector<BondType>(21, BondType::Single))},
        {"a mass number past the library's field", withOverride(test_support::carbonChainDrawing(2), 0, heavy)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built straight into a structure: a document refuses an atom bonded to more
        // than twenty others before a plug-in could see it.
        core::Structure structure;
        core::CompositeCommand drawing(&structure);
        core::addParsedStructureCommands(c.drawing, {}, drawing);
        drawing.execute();

        const auto result = plugin.exportStructure(structure);

        expectRefusal(result, "The InChI library could not describe this structure, so it was not saved.");
        EXPECT_NE(result.details, "");
        EXPECT_EQ(formats_inchi::inchiKeyForStructure(structure), "");
    }
}

TEST(InchiExport, LargestDrawingsTheLibraryTakesAreWritten)
{
    core::AtomPropertyOverrides heavy;
    heavy.isotope = 9899;
    const core::ParsedStructure drawings[] = {
        test_support::carbonChainDrawing(1023),
        test_support::starDrawing("C", std::vector<std::string>(20, "F"),
                                  std::vector<BondType>(20, BondType::Single)),
        withOverride(test_support::carbonChainDrawing(2), 0, heavy),
    };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.atoms.size());
        const auto result = plugin.exportStructure(test_support::documentFromParsed(drawing)->structure);

        EXPECT_EQ(result.status, core::ResultStatus::OkWithNotices) << result.details;
    }
}

TEST(InchiKey, KeyOfTheWholeDrawingEvenWhereTheExportRefuses)
{
    auto carbene = test_support::carbonChainDrawing(1);
    carbene.atoms[0].overrides.implicitHCount = 2;
    const core::ParsedStructure wedgedEthane{{{"C", 0.0, 0.0, {}}, {"C", 1.5, 0.0, {}}},
                                             {{0, 1, BondType::Wedge}}};
    struct Case {
        const char* name;
        core::ParsedStructure drawing;
        std::string key;
    };
    const Case cases[] = {
        {"ethanol", test_support::smilesAsPasted("CCO"), "LFQSCWFLJHTTHZ-UHFFFAOYSA-N"},
        {"a pinned hydrogen count", carbene, core::inchiToInchiKey("InChI=1S/CH2/h1H2")},
        {"a wedge that names no centre", wedgedEthane, core::inchiToInchiKey("InChI=1S/C2H6/c1-2/h1-2H3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.key.size(), 27u);
        EXPECT_EQ(formats_inchi::inchiKeyForStructure(test_support::documentFromParsed(c.drawing)->structure),
                  c.key);
    }
    EXPECT_EQ(formats_inchi::inchiKeyForStructure(core::Structure()), "");
}

}  // namespace
