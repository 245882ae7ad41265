#include "formats/paste/pasted_text.h"

#include "formats/inchi/inchi_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace {

using formats_paste::PasteRefusal;

std::vector<core::ParsedStructure> pasted(const std::string& text)
{
    formats_paste::PastedText read = formats_paste::readPastedText(text);
    EXPECT_FALSE(read.refusal) << text;
    formats_paste::LaidOutPaste laidOut =
        formats_paste::layOutPastedText(std::move(read), core::makeCancellationFlag());
    EXPECT_FALSE(laidOut.refusal) << text;
    return std::move(laidOut.structures);
}

formats_paste::LaidOutPaste laidOut(const std::string& text)
{
    return formats_paste::layOutPastedText(formats_paste::readPastedText(text), core::makeCancellationFlag());
}

std::string repeatedLines(const std::string& line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

// A paste took a road of its own, so a mend to a reader never reached it: the same
// text must give the same drawing pasted as imported.
TEST(PastedText, GivesTheDrawingAFileOfTheSameTextGives)
{
    const formats_smiles::SmilesFormatPlugin smiles;
    const formats_inchi::InchiFormatPlugin inchi;
    struct Case {
        const char* text;
        const core::IFormatPlugin& plugin;
    };
    const Case cases[] = {
        {"CC(=O)Oc1ccccc1C(=O)O", smiles},
        {"C[C@H](N)O", smiles},
        {"[CH4].[SH4]", smiles},
        // Paracetamol, whose mobile hydrogen the InChI library puts on the oxygen.
        {"InChI=1S/C8H9NO2/c1-6(10)9-7-2-4-8(11)5-3-7/h2-5,11H,1H3,(H,9,10)", inchi},
        {"InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1", inchi},
        {"InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3\n\nInChI=1S/CH4/h1H4\n", inchi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const core::ImportResult imported = c.plugin.importStructure(c.text);
        ASSERT_TRUE(core::succeeded(imported.status)) << imported.message;
        EXPECT_EQ(pasted(c.text), imported.structures);
    }
}

// The library's stereo perception while parsing grows steeply with the size, so a
// SMILES is only read on the worker thread; text the library cannot read gives one
// empty structure there, and a cancel before the start gives none.
TEST(PastedText, SmilesIsReadWhenItIsLaidOut)
{
    formats_paste::PastedText read = formats_paste::readPastedText("CC(=O)O");
    ASSERT_EQ(read.structures.size(), 1u);
    const auto* unparsed = std::get_if<std::string>(&read.structures.front());
    ASSERT_TRUE(unparsed);
    EXPECT_EQ(*unparsed, "CC(=O)O");
    EXPECT_EQ(laidOut("CC(=O)O").structures,
              formats_smiles::SmilesFormatPlugin().importStructure("CC(=O)O").structures);

    for (const char* unreadable : {"C1CC", "not a molecule", "C(C)(C)(C)(C)C"}) {
        SCOPED_TRACE(unreadable);
        const formats_paste::LaidOutPaste unread = laidOut(unreadable);
        EXPECT_FALSE(unread.refusal);
        EXPECT_EQ(unread.structures, std::vector<core::ParsedStructure>{core::ParsedStructure{}});
    }
    const core::CancellationFlag cancelled = core::makeCancellationFlag();
    core::requestCancellation(cancelled);
    EXPECT_TRUE(
        formats_paste::layOutPastedText(formats_paste::readPastedText("CCO"), cancelled).structures.empty());
}

// Text of several structures pasted only its first ("CCO", a line break,
// "c1ccccc1" gave ethanol alone) and an InChI line beside one the library cannot
// read was dropped without a word, where a file of the same text is refused.
TEST(PastedText, TextReadOnlyInPartIsRefusedWhole)
{
    const std::string sixHundredCarbons(600, 'C');
    struct Case {
        const char* name;
        std::string text;
        PasteRefusal::Reason reason;
        std::uint64_t line;
    };
    const Case cases[] = {
        {"two SMILES lines", "CCO\nc1ccccc1", PasteRefusal::Reason::MoreThanOneSmiles, 0},
        {"two SMILES lines ended by CR LF", "CCO\r\nc1ccccc1", PasteRefusal::Reason::MoreThanOneSmiles, 0},
        {"a SMILES line and prose", "CCO\nthe ethanol we spoke of", PasteRefusal::Reason::MoreThanOneSmiles, 0},
        {"an InChI and a SMILES line", "InChI=1S/CH4/h1H4\nc1ccccc1", PasteRefusal::Reason::UnreadableInchiLine,
         2},
        {"an InChI the library cannot read second",
         "InChI=1S/CH4/h1H4\nInChI=1S/garbage\nInChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3",
         PasteRefusal::Reason::UnreadableInchiLine, 2},
        {"an InChI the library cannot read first", "InChI=1S/garbage\r\n\r\nInChI=1S/CH4/h1H4\r\n",
         PasteRefusal::Reason::UnreadableInchiLine, 1},
        {"two lines of 600 carbons", sixHundredCarbons + "\n" + sixHundredCarbons,
         PasteRefusal::Reason::TooManyAtoms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formats_paste::LaidOutPaste paste = laidOut(c.text);
        ASSERT_TRUE(paste.refusal);
        EXPECT_EQ(paste.refusal->reason, c.reason);
        EXPECT_EQ(paste.refusal->line, c.line);
        EXPECT_TRUE(paste.structures.empty());
    }
    // The file reader refuses the same SMILES text.
    EXPECT_EQ(formats_smiles::SmilesFormatPlugin().importStructure("CCO\nc1ccccc1").status,
              core::ResultStatus::Refused);
}

// Text none of which gives a structure stays silent, as ever: prose copied by
// mistake is no refusal. The AuxInfo and InChIKey lines the InChI library writes
// beside an InChI describe the same structure and are no part left out.
TEST(PastedText, TextThatGivesNoStructureOrOnlyWholeOnesIsNotRefused)
{
    for (const char* nothing : {"not a molecule\nnor this", "InChI=1S/garbage\nCCO", "InChI=garbage"}) {
        SCOPED_TRACE(nothing);
        const formats_paste::LaidOutPaste paste = laidOut(nothing);
        EXPECT_FALSE(paste.refusal);
        EXPECT_TRUE(std::none_of(paste.structures.begin(), paste.structures.end(),
                                 [](const core::ParsedStructure& s) { return !s.atoms.empty(); }));
    }
    const std::vector<core::ParsedStructure> methane =
        pasted("InChI=1S/CH4/h1H4\nAuxInfo=1/0/N:1/rA:1C/rB:/rC:;\nInChIKey=VNWKTOKETHGBQD-UHFFFAOYSA-N");
    ASSERT_EQ(methane.size(), 1u);
    EXPECT_EQ(methane[0].atoms.size(), 1u);
    EXPECT_EQ(pasted("CCO ethanol").size(), 1u);
}

// Pasted text meets a file's limits, weighed before the library reads any of it:
// none of these InChI lines is one the library would read, and a SMILES parse of
// thousands of atoms runs for minutes.
TEST(PastedText, TextPastAFilesLimitsIsRefusedUnread)
{
    std::string dots = "C";
    for (int i = 1; i < 20000; ++i) {
        dots += ".C";
    }
    struct Case {
        const char* name;
        std::string text;
        PasteRefusal::Reason reason;
        std::uint64_t count;
        std::uint64_t limit;
    };
    const Case cases[] = {
        {"4000 carbons", std::string(4000, 'C'), PasteRefusal::Reason::TooManyAtoms, 4000, 1000},
        {"20000 parts", dots, PasteRefusal::Reason::TooManyAtoms, 20000, 1000},
        {"1001 lines", repeatedLines("InChI=1S/CH4/x!", 1001), PasteRefusal::Reason::TooManyInchiStrings, 1001,
         1000},
        {"1001 atoms in two formulas", "InChI=1S/C600/x!\nInChI=1S/C400N/x!\n", PasteRefusal::Reason::TooManyAtoms,
         1001, 1000},
        // Methane and 22,000 protons, each an atom of its own: 25 bytes that took
        // 100 s and 3.9 GB.
        {"protons", "InChI=1S/CH4/h1H4/p+22000", PasteRefusal::Reason::TooManyAtoms, 22001, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formats_paste::PastedText read = formats_paste::readPastedText(c.text);
        ASSERT_TRUE(read.refusal);
        EXPECT_EQ(read.refusal->reason, c.reason);
        EXPECT_EQ(read.refusal->count, c.count);
        EXPECT_EQ(read.refusal->limit, c.limit);
        EXPECT_TRUE(read.structures.empty());
    }

    const formats_paste::PastedText within = formats_paste::readPastedText(std::string(1000, 'C'));
    EXPECT_FALSE(within.refusal);
    EXPECT_EQ(within.structures.size(), 1u);
}

}  // namespace
