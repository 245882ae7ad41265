/*
 * Tests the InChI plug-in's export and Copy InChIKey's checked key on drawings built by the test
 * helpers. Each case builds a ParsedStructure (a star, a chain, pasted SMILES or a lone isotope)
 * and places it, usually as a document, sometimes straight into a Structure. It then calls
 * exportStructure and compares status, refusal kind, text, message, details and dropped
 * formatting. Every refusal goes through expectRefusal, so all of them share the same shape. Cases
 * run from an empty canvas through translated library warnings to the library's size limits, mass
 * numbers it cannot record, drawings whose InChI would not read back, and keys taken where the
 * export refuses.
 */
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

// One plug-in for every test. It is declared const, so the tests call only its const members.
const formats_inchi::InchiFormatPlugin plugin;

// Every export refusal has status Refused, kind ExportRefused, no text and no dropped formatting.
// Details are left to callers, since some refusals carry the library's own words there.
void expectRefusal(const core::ExportResult& result, const std::string& message)
{
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    EXPECT_EQ(result.refusalKind, core::RefusalKind::ExportRefused);
    EXPECT_EQ(result.message, message);
    EXPECT_EQ(result.text, "");
    EXPECT_TRUE(result.droppedFormatting.empty());
}

// A carbon single-bonded to five carbons, more bonds than an uncharged carbon forms. It stands for
// atoms the chemistry library itself rejects.
core::ParsedStructure pentavalentCarbon()
{
    return test_support::starDrawing("C", {"C", "C", "C", "C", "C"}, std::vector<BondType>(5, BondType::Single));
}

// Takes the drawing by value and returns the changed copy, so calls can nest, as in the nitro case
// below. at() throws if the index is past the atoms.
core::ParsedStructure withOverride(core::ParsedStructure parsed, std::size_t atom,
                                   core::AtomPropertyOverrides overrides)
{
    parsed.atoms.at(atom).overrides = overrides;
    return parsed;
}

TEST(InchiExport, EmptyCanvasIsRefused)
{
    // A default-constructed Structure has no atoms, which is the empty-canvas case.
    const core::Structure empty;

    expectRefusal(plugin.exportStructure(empty),
                  "There is nothing on the canvas, and an InChI has to describe a molecule, so nothing "
                  "was saved.");
}

TEST(InchiExport, DrawingsWithFeaturesInchiCannotRecordAreRefused)
{
    // Two carbons on a carbon cannot form a stereocentre, so both the wedge and the hash name
    // none. Pinning atom 1's hydrogens adds a second kind of feature, and both are counted in one
    // sentence.
    auto drawing = test_support::starDrawing("C", {"C", "C"}, {BondType::Wedge, BondType::Hash});
    drawing.atoms[1].overrides.implicitHCount = 1;
    const auto document = test_support::documentFromParsed(drawing);

    const auto result = plugin.exportStructure(document->structure);

    expectRefusal(result, "This structure cannot be saved as InChI: it has 1 atom with a pinned hydrogen "
                          "count and 2 wedge and hash bonds that name no stereocentre. InChI records the "
                          "molecule rather than the drawing and has nowhere to put these, so it was not saved.");
    // Unlike the library's refusals, this refusal comes from the structure alone and leaves
    // Details empty.
    EXPECT_EQ(result.details, "");
}

// A metal single-bonded to the given number of lone carbons. For example, Hg with 3 gives the
// unusual valence the library reports as Hg(3).
core::ParsedStructure methylMetal(const std::string& metal, std::size_t methyls)
{
    return test_support::starDrawing(metal, std::vector<std::string>(methyls, "C"),
                                     std::vector<BondType>(methyls, BondType::Single));
}

// The library's warnings as 1.03 words them, each through the translation. Each
// drawing reads back: the unusual valences are those of metals, which a standard
// InChI disconnects.
TEST(InchiExport, WritesOneStandardInchiAndTranslatesTheLibrarysWarnings)
{
    // Notices are appended after "The InChI was saved." in the same order as the library's remarks
    // in Details, joined by "; ". A remark without a translation adds the closing sentence once,
    // however many there are.
    const std::string protons =
        "InChI wrote the neutral form of this structure and recorded the protons it added or removed "
        "in a layer of its own.";
    const std::string mercuryThree =
        "InChI accepted an unusual valence (Hg(3), element and bond count) and recorded it as drawn.";
    const std::string untranslated =
        "The InChI library also reported something Tessaform does not translate; its own words are "
        "under Details.";
    // Used to draw nitro with a charge on the nitrogen (+1) and on one oxygen (-1). The library
    // rearranges those charges, and that remark has no translation, so only the untranslated
    // sentence appears.
    core::AtomPropertyOverrides anion;
    anion.charge = -1;
    core::AtomPropertyOverrides cation;
    cation.charge = 1;
    const auto acetate = test_support::smilesAsPasted("CC(=O)[O-]");

    struct Case {
        const char* name;
        core::ParsedStructure drawing;
        std::string inchi;
        std::string message;
        std::string details;
    };
    // A centre drawn flat gives no /t layer; the same centre drawn with a wedge adds "/t2-/m0/s1".
    // In "three bonds beside an anion" the notices follow Details: valence, then protons, then the
    // untranslated note.
    const Case cases[] = {
        {"ethanol", test_support::smilesAsPasted("CCO"), "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3", "", ""},
        {"a stereocentre drawn flat", test_support::smilesAsPasted("CC(N)C(=O)O"),
         "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)", "", ""},
        {"a wedged stereocentre", test_support::smilesAsPasted("C[C@H](N)C(=O)O"),
         "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1", "", ""},
        {"acetate", acetate, "InChI=1S/C2H4O2/c1-2(3)4/h1H3,(H,3,4)/p-1", "The InChI was saved. " + protons,
         "Proton(s) added/removed"},
        {"a mercury with three bonds", methylMetal("Hg", 3), "InChI=1S/3CH3.Hg/h3*1H3;",
         "The InChI was saved. " + mercuryThree + " " + untranslated,
         "Accepted unusual valence(s): Hg(3); Metal was disconnected"},
        {"three bonds beside an anion", test_support::sideBySide({methylMetal("Hg", 3), acetate}),
         "InChI=1S/C2H4O2.3CH3.Hg/c1-2(3)4;;;;/h1H3,(H,3,4);3*1H3;/p-1",
         "The InChI was saved. " + mercuryThree + " " + protons + " " + untranslated,
         "Accepted unusual valence(s): Hg(3); Metal was disconnected; Proton(s) added/removed"},
        {"two unusual valences", test_support::sideBySide({methylMetal("Hg", 3), methylMetal("Zn", 4)}),
         "InChI=1S/7CH3.Hg.Zn/h7*1H3;;",
         "The InChI was saved. " + mercuryThree +
             " InChI accepted an unusual valence (Zn(4), element and bond count) and recorded it as drawn. " +
             untranslated,
         "Accepted unusual valence(s): Hg(3); Zn(4); Metal was disconnected"},
        {"a nitro group drawn with separate charges",
         withOverride(withOverride(test_support::smilesAsPasted("CN(=O)=O"), 2, anion), 1, cation),
         "InChI=1S/CH3NO2/c1-2(3)4/h1H3", "The InChI was saved. " + untranslated, "Charges were rearranged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(c.drawing);

        const auto result = plugin.exportStructure(document->structure);

        // Even ethanol, with an empty message, is OkWithNotices, because every export drops the
        // drawing's coordinates as Layout.
        ASSERT_EQ(result.status, core::ResultStatus::OkWithNotices) << result.message << result.details;
        EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
        // The written text is a single standard InChI line ended by a newline.
        EXPECT_EQ(result.text, c.inchi + "\n");
        EXPECT_EQ(result.droppedFormatting, std::vector{core::FormattingFeature::Layout});
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.details, c.details);
    }
}

TEST(InchiExport, StructuresBeyondTheLibrarysLimitsAreRefusedWithItsReason)
{
    struct Case {
        const char* name;
        core::ParsedStructure drawing;
    };
    // Each case is one step past what the library takes, which the next test writes: a chain of
    // 1024 against 1023 atoms, and 21 bonds on one atom against 20.
    const Case cases[] = {
        {"1024 atoms", test_support::carbonChainDrawing(1024)},
        {"an atom with 21 bonds", test_support::starDrawing("C", std::vector<std::string>(21, "F"),
                                                            std::vector<BondType>(21, BondType::Single))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built straight into a structure: a document refuses an atom bonded to more
        // than twenty others before a plug-in could see it.
        core::Structure structure;
        // The composite command adds the parsed atoms and bonds straight to the structure.
        // Executing it places the star of 21 bonds, which a document would have rejected.
        core::CompositeCommand drawing(&structure);
        core::addParsedStructureCommands(c.drawing, {}, drawing);
        drawing.execute();

        const auto result = plugin.exportStructure(structure);

        expectRefusal(result, "The InChI library could not describe this structure, so it was not saved.");
        // The refusal carries the library's own reason under Details.
        EXPECT_NE(result.details, "");
        // Copy InChIKey gets no key for the same structure either.
        EXPECT_EQ(formats_inchi::checkedInchiKeyOf(structure).key, "");
    }
}

// A metal takes any number of bonds; the standard InChI disconnects it.
TEST(InchiExport, LargestDrawingsTheLibraryTakesAreWritten)
{
    // Each drawing is one below a refused case: 1023 carbons in a chain, and uranium with 20
    // fluorines, whose bonds the standard InChI disconnects.
    const core::ParsedStructure drawings[] = {
        test_support::carbonChainDrawing(1023),
        test_support::starDrawing("U", std::vector<std::string>(20, "F"),
                                  std::vector<BondType>(20, BondType::Single)),
    };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.atoms.size());
        const auto result = plugin.exportStructure(test_support::documentFromParsed(drawing)->structure);

        EXPECT_EQ(result.status, core::ResultStatus::OkWithNotices) << result.details;
    }
}

// A single atom at the origin whose only override is its mass number, with no bonds.
core::ParsedStructure isotopeOf(const std::string& element, unsigned massNumber)
{
    core::AtomPropertyOverrides isotope;
    isotope.isotope = massNumber;
    return {{{element, 0.0, 0.0, isotope}}, {}};
}

// The library records a mass number as its shift from the element's average mass
// in a byte; past 100 either way it wrote another isotope or none (fluorine-255
// came out as "/i1-19", a mass of 0). The last shifts it records are written and
// read back.
TEST(InchiExport, MassNumbersTheLibraryCannotRecordAreRefusedAndTheLastItRecordsReadBack)
{
    // Builds the expected sentence. The average is the whole-number mass the message prints for
    // the element. For example, F-255 is 255 - 19 = 236 above it, past 100, so it is refused.
    const auto refusal = [](const std::string& element, unsigned mass, int average) {
        return "This structure cannot be saved as InChI: atom 1 (" + element + ") has the mass number " +
               std::to_string(mass) +
               ", and InChI records only mass numbers within 100 of the element's average atomic mass (" +
               std::to_string(average) + " for " + element + "), so it was not saved.";
    };
    struct Refused {
        core::ParsedStructure drawing;
        std::string message;
    };
    // Each case is just past the limit or far beyond it: C-113 is 101 above 12, U-137 is 101 below
    // 238, and C-9900 is far past.
    const Refused refused[] = {
        {isotopeOf("F", 255), refusal("F", 255, 19)},   {isotopeOf("Cl", 226), refusal("Cl", 226, 35)},
        {isotopeOf("C", 113), refusal("C", 113, 12)},   {isotopeOf("U", 137), refusal("U", 137, 238)},
        {isotopeOf("C", 9900), refusal("C", 9900, 12)},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.message);
        const auto document = test_support::documentFromParsed(c.drawing);

        expectRefusal(plugin.exportStructure(document->structure), c.message);
        EXPECT_EQ(formats_inchi::checkedInchiKeyOf(document->structure).key, "");
    }

    struct Written {
        core::ParsedStructure drawing;
        std::string inchi;
        unsigned readBack;
    };
    // The shifts right at the limit are written: C-112 is 112 - 12 = +100, and U-138 is 138 - 238
    // = -100. F-1 (-18) also gains the hydrogen that InChI adds.
    const Written written[] = {
        {isotopeOf("C", 112), "InChI=1S/CH4/h1H4/i1+100", 112},
        {isotopeOf("U", 138), "InChI=1S/U/i1-100", 138},
        {isotopeOf("F", 1), "InChI=1S/FH/h1H/i1-18", 1},
    };
    for (const Written& c : written) {
        SCOPED_TRACE(c.inchi);
        const auto result = plugin.exportStructure(test_support::documentFromParsed(c.drawing)->structure);
        ASSERT_EQ(result.text, c.inchi + "\n") << result.message;

        // Reading the written text back must give the same mass number, not merely some InChI.
        const core::ImportResult read = plugin.importStructure(result.text);

        ASSERT_EQ(read.status, core::ResultStatus::Ok) << read.message;
        EXPECT_EQ(read.structures.at(0).atoms.at(0).overrides.isotope, c.readBack);
    }
}

// Copies the drawing with one atom's charge set. at() throws on an index past the atoms.
core::ParsedStructure charged(core::ParsedStructure drawing, std::size_t atom, int charge)
{
    drawing.atoms.at(atom).overrides.charge = charge;
    return drawing;
}

// Drawings the long run of random drawings found written as InChIs that came back
// as other molecules or not at all. An atom the chemistry library refuses is
// refused in the words every writer uses for it; a charge the InChI library
// records but cannot place again (it rebuilds another structure and says so) is
// refused with its own words under Details.
TEST(InchiExport, DrawingsWhoseInchiWouldNotReadBackAreRefused)
{
    // Used where the InChI library writes a charge it cannot place again. The refusal's message is
    // shared, and chargesMoved, the library's own report of the mismatch, goes under Details.
    const std::string notReadBack =
        "This structure cannot be saved as InChI: its InChI would not read back as the same structure (the "
        "reason is under Details), so it was not saved.";
    const std::string chargesMoved =
        "The InChI library rebuilt another structure than this InChI describes: Problems/mismatches: Mobile-H( "
        "Charge(s): Do not match)";
    // A lone oxygen-17 with charge -3 and hydrogens pinned at 0. It is refused in the chemistry
    // library's words, with empty Details.
    core::ParsedStructure oxideAlone = charged(isotopeOf("O", 17), 0, -3);
    oxideAlone.atoms[0].overrides.implicitHCount = 0;
    struct Case {
        const char* name;
        core::ParsedStructure drawing;
        std::string message;
        std::string details;
    };
    const Case cases[] = {
        {"a carbon with five bonds", pentavalentCarbon(),
         "This structure gives atom 1 more bonds than an uncharged carbon can form, which Tessaform cannot read "
         "back from InChI, so it was not saved.",
         ""},
        {"an oxygen with -3", oxideAlone,
         "This structure gives atom 1 more bonds than an oxygen with a charge of -3 can form, which Tessaform "
         "cannot read back from InChI, so it was not saved.",
         ""},
        {"a nitrogen with -2", charged(test_support::smilesAsPasted("CN"), 1, -2), notReadBack, chargesMoved},
        {"a carbon with +2", charged(test_support::carbonChainDrawing(3), 1, 2), notReadBack, chargesMoved},
        {"a chlorine radical with +2 on a phosphine", test_support::smilesAsPasted("P[ClH+2]"), notReadBack,
         chargesMoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(c.drawing);

        const auto result = plugin.exportStructure(document->structure);

        expectRefusal(result, c.message);
        EXPECT_EQ(result.details, c.details);
    }
}

TEST(InchiKey, KeyOfTheWholeDrawingEvenWhereTheExportRefuses)
{
    // A carbon pinned to two hydrogens: the export refuses the pinned count, yet the key is still
    // that of CH2.
    auto carbene = test_support::carbonChainDrawing(1);
    carbene.atoms[0].overrides.implicitHCount = 2;
    // Two carbons joined by a wedge, which names no centre. The key ignores the wedge and is
    // ethane's.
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
        // Every InChIKey is 27 characters, so this guards the keys computed for the expected
        // values.
        ASSERT_EQ(c.key.size(), 27u);
        EXPECT_EQ(formats_inchi::checkedInchiKeyOf(test_support::documentFromParsed(c.drawing)->structure).key,
                  c.key);
    }
    // An empty structure gives an empty key rather than a key of nothing.
    EXPECT_EQ(formats_inchi::checkedInchiKeyOf(core::Structure()).key, "");
}

}  // namespace
