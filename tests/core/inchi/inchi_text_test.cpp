/*
 * Tests the plain-text helpers for InChI input: the prefix check, splitting text into trimmed
 * InChI lines with 1-based numbers, and finding the first line that is neither blank nor
 * InChI-related. It also covers spotting AuxInfo coordinates and recognising mobile-hydrogen
 * groups and standard InChIs. findInchiLines and firstLineBesideInchis share the same trimming and
 * numbering, so each case reads as input text and expected line numbers.
 */
#include "core/inchi/inchi_text.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::pair<std::size_t, std::string>>;

// Only an exact, case-sensitive InChI= at the very start counts; a leading space or a missing =
// fails.
TEST(InchiText, PrefixIsCaseSensitive)
{
    EXPECT_TRUE(core::startsWithInchiPrefix("InChI="));
    EXPECT_TRUE(core::startsWithInchiPrefix("InChI=1S/CH4/h1H4"));
    EXPECT_FALSE(core::startsWithInchiPrefix("inchi=1S/CH4/h1H4"));
    EXPECT_FALSE(core::startsWithInchiPrefix("InChI"));
    EXPECT_FALSE(core::startsWithInchiPrefix(" InChI=1S/CH4/h1H4"));
}

TEST(InchiText, LinesLoseOneCarriageReturnThenSpacesAndTabs)
{
    EXPECT_EQ(core::findInchiLines(" \tInChI=1S/CH4 \t\r"), (Lines{{1, "InChI=1S/CH4"}}));
    EXPECT_EQ(core::findInchiLines("InChI=1S/CH4\r\r"), (Lines{{1, "InChI=1S/CH4\r"}}));
    // Spaces, tabs and a CR alone make a blank line; a vertical tab is text.
    EXPECT_EQ(core::firstLineBesideInchis(" \t \r\nInChI=1S/CH4"), 0u);
    // The vertical tab is not trimmed, so the line does not begin with the prefix and yields
    // nothing.
    EXPECT_TRUE(core::findInchiLines("\vInChI=").empty());
    EXPECT_EQ(core::firstLineBesideInchis("\vInChI="), 1u);
}

TEST(InchiText, FindsTrimmedInchiLinesWithTheirNumbers)
{
    const std::string text = "# methane and water\n"
                             "   InChI=1S/CH4/h1H4  \r\n"
                             "\n"
                             "inchi=1S/H2O/h1H2\n"
                             "\tInChI=\n";
    // The lowercase fourth line is skipped, while a bare InChI= with nothing after it still
    // counts; numbers count every original line, blank ones included.
    EXPECT_EQ(core::findInchiLines(text), (Lines{{2, "InChI=1S/CH4/h1H4"}, {5, "InChI="}}));
}

TEST(InchiText, FirstLineBesideInchisIsNumberedAsInchiLinesAre)
{
    struct Case {
        const char* text;
        std::size_t line;
    };
    // A leading byte order mark, AuxInfo and InChIKey lines all give 0 like blank lines. CCO on
    // the third line gives 3, and a lowercase inchi line or a comment counts as other text.
    const Case cases[] = {
        {"InChI=1S/CH4/h1H4\r\n\r\n  \t\r\nInChI=1S/H2O/h1H2\n", 0},
        {"\xEF\xBB\xBFInChI=1S/CH4/h1H4\nAuxInfo=1/0/N:1/rA:1C/rB:/rC:;\nInChIKey=VNWKTOKETHGBQD-UHFFFAOYSA-N", 0},
        {"InChI=1S/CH4/h1H4\r\n\r\nCCO\r\nc1ccccc1", 3},
        {"InChI=1S/CH4/h1H4\ninchi=1S/H2O/h1H2", 2},
        {"# methane\nInChI=1S/CH4/h1H4", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::firstLineBesideInchis(c.text), c.line);
    }
}

TEST(InchiText, ByteOrderMarkIsSkippedOnlyAtTheStart)
{
    EXPECT_TRUE(core::findInchiLines("\xEF\xBB\xBF").empty());
    EXPECT_EQ(core::findInchiLines("\xEF\xBB\xBFInChI=1S/CH4/h1H4"), (Lines{{1, "InChI=1S/CH4/h1H4"}}));
    // After a newline the byte order mark is ordinary text that hides the prefix, so no line is
    // found.
    EXPECT_TRUE(core::findInchiLines("x\n\xEF\xBB\xBFInChI=1S/CH4/h1H4").empty());
}

TEST(InchiText, AuxInfoCoordinatesNeedADigitInTheCoordinateLayer)
{
    struct Case {
        const char* text;
        bool coordinates;
    };
    // The rC: layer itself must hold a digit. Only commas, digits in a later rA layer, no rC layer
    // at all, or a lowercase prefix each give false, and the AuxInfo may follow an InChI line.
    const Case cases[] = {
        {"AuxInfo=1/0/N:1/rA:1C/rB:/rC:1.5,2,0;", true},
        {"InChI=1S/CH4/h1H4\n  AuxInfo=1/0/N:1/rC:,,;/x\r\n", false},
        {"AuxInfo=1/0/N:1/rC:/rA:1C2", false},
        {"AuxInfo=1/0/N:1/rA:1C", false},
        {"auxinfo=1/0/N:1/rC:1,2,0;", false},
        {"InChI=1S/CH4\nAuxInfo=1/0/N:1/rC:0,0,0;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::hasAuxInfoCoordinates(c.text), c.coordinates);
    }
}

TEST(InchiText, MobileHydrogenGroupsAreFoundInHydrogenLayersOnly)
{
    struct Case {
        const char* inchi;
        bool mobile;
    };
    const Case cases[] = {
        {"InChI=1S/C8H9NO2/c1-6(10)9-7-2-4-8(11)5-3-7/h2-5,11H,1H3,(H,9,10)", true},
        {"InChI=1S/C4H4N2O2/c7-3-1-2-5-4(8)6-3/h1-2H,(H2,5,6,7,8)", true},
        // Branches of the connection table are no mobile groups.
        {"InChI=1S/C3H8O/c1-3(2)4/h3-4H,1-2H3", false},
        {"InChI=1S/CH4/h1H4", false},
        {"InChI=1S/Xe", false},
        {"InChI=1/C5H5NO/c7-5-3-1-2-4-6-5/h1-4H,(H,6,7)/f/h6H", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inchi);
        EXPECT_EQ(core::hasMobileHydrogenGroups(c.inchi), c.mobile);
    }
    EXPECT_TRUE(core::isStandardInchi("InChI=1S/CH4/h1H4"));
    EXPECT_FALSE(core::isStandardInchi("InChI=1/CH4/h1H4"));
}

}  // namespace
