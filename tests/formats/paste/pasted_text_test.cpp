#include "formats/paste/pasted_text.h"

#include "formats/inchi/inchi_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using formats_paste::PasteRefusal;

std::vector<core::ParsedStructure> pasted(const std::string& text)
{
    formats_paste::PastedText read = formats_paste::readPastedText(text);
    EXPECT_FALSE(read.refusal) << text;
    return formats_paste::layOutPastedStructures(std::move(read.structures), core::makeCancellationFlag());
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
    EXPECT_EQ(formats_paste::layOutPastedStructures(std::move(read.structures), core::makeCancellationFlag()),
              formats_smiles::SmilesFormatPlugin().importStructure("CC(=O)O").structures);

    for (const char* unreadable : {"C1CC", "not a molecule", "C(C)(C)(C)(C)C"}) {
        SCOPED_TRACE(unreadable);
        formats_paste::PastedText unread = formats_paste::readPastedText(unreadable);
        EXPECT_FALSE(unread.refusal);
        EXPECT_EQ(
            formats_paste::layOutPastedStructures(std::move(unread.structures), core::makeCancellationFlag()),
            std::vector<core::ParsedStructure>{core::ParsedStructure{}});
    }
    const core::CancellationFlag cancelled = core::makeCancellationFlag();
    core::requestCancellation(cancelled);
    EXPECT_TRUE(
        formats_paste::layOutPastedStructures(formats_paste::readPastedText("CCO").structures, cancelled).empty());
}

TEST(PastedText, InchiLinesTheLibraryCannotReadArePassedOver)
{
    const std::vector<core::ParsedStructure> structures =
        pasted("InChI=1S/CH4/h1H4\nInChI=1S/garbage\nInChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3\n");
    ASSERT_EQ(structures.size(), 2u);
    EXPECT_EQ(structures[0].atoms.size(), 1u);
    EXPECT_EQ(structures[1].atoms.size(), 3u);

    const formats_paste::PastedText unreadable = formats_paste::readPastedText("InChI=garbage");
    EXPECT_FALSE(unreadable.refusal);
    EXPECT_TRUE(unreadable.structures.empty());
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
