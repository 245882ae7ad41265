#include "core/inchi/inchi_text.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::pair<std::size_t, std::string>>;

TEST(InchiText, PrefixIsCaseSensitive)
{
    EXPECT_TRUE(core::startsWithInchiPrefix("InChI="));
    EXPECT_TRUE(core::startsWithInchiPrefix("InChI=1S/CH4/h1H4"));
    EXPECT_FALSE(core::startsWithInchiPrefix("inchi=1S/CH4/h1H4"));
    EXPECT_FALSE(core::startsWithInchiPrefix("InChI"));
    EXPECT_FALSE(core::startsWithInchiPrefix(" InChI=1S/CH4/h1H4"));
}

TEST(InchiText, TrimDropsOneCarriageReturnThenSpacesAndTabs)
{
    EXPECT_EQ(core::trimInchiLine(" \tInChI=1S/CH4 \t\r"), "InChI=1S/CH4");
    EXPECT_EQ(core::trimInchiLine("InChI=1S/CH4\r\r"), "InChI=1S/CH4\r");
    EXPECT_EQ(core::trimInchiLine(" \t \r"), "");
    EXPECT_EQ(core::trimInchiLine("\vInChI="), "\vInChI=");
}

TEST(InchiText, FindsTrimmedInchiLinesWithTheirNumbers)
{
    const std::string text = "# methane and water\n"
                             "   InChI=1S/CH4/h1H4  \r\n"
                             "\n"
                             "inchi=1S/H2O/h1H2\n"
                             "\tInChI=\n";
    EXPECT_EQ(core::findInchiLines(text), (Lines{{2, "InChI=1S/CH4/h1H4"}, {5, "InChI="}}));
}

TEST(InchiText, ByteOrderMarkIsSkippedOnlyAtTheStart)
{
    EXPECT_TRUE(core::findInchiLines("\xEF\xBB\xBF").empty());
    EXPECT_EQ(core::findInchiLines("\xEF\xBB\xBFInChI=1S/CH4/h1H4"), (Lines{{1, "InChI=1S/CH4/h1H4"}}));
    EXPECT_TRUE(core::findInchiLines("x\n\xEF\xBB\xBFInChI=1S/CH4/h1H4").empty());
}

TEST(InchiText, AuxInfoCoordinatesNeedADigitInTheCoordinateLayer)
{
    struct Case {
        const char* text;
        bool coordinates;
    };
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

}  // namespace
