#include "formats/cdxml/cdxml_reading_context.h"

#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using formats_cdxml::ColorTable;
using formats_cdxml::differsFromForeground;

formats_common::XmlTree cdxmlElement(const std::string& text)
{
    std::istringstream stream(text);
    formats_common::XmlTree tree;
    boost::property_tree::read_xml(stream, tree, 0);
    return tree.get_child("CDXML");
}

TEST(CdxmlReadingContext, FragmentsAreNamedByTheirPlaceInTheFile)
{
    EXPECT_EQ(formats_cdxml::describeFragment(0, 1), "This file");
    EXPECT_EQ(formats_cdxml::describeFragment(1, 3), "Structure 2 of this file");
}

TEST(CdxmlReadingContext, TheLastColourTableWinsAndUnreadableChannelsAreZero)
{
    const ColorTable table = formats_cdxml::readColorTable(cdxmlElement(
        "<CDXML><colortable><color r=\"1\" g=\"1\" b=\"1\"/></colortable>"
        "<colortable><color r=\"0.5\" g=\"x\"/><color r=\"1\" g=\"0\" b=\"0\"/></colortable></CDXML>"));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_DOUBLE_EQ(table[0].r, 0.5);
    EXPECT_DOUBLE_EQ(table[0].g, 0.0);
    EXPECT_DOUBLE_EQ(table[0].b, 0.0);
    EXPECT_DOUBLE_EQ(table[1].r, 1.0);
}

TEST(CdxmlReadingContext, ColourIndexesAreComparedWithTheForeground)
{
    const ColorTable oneEntry{{0.2, 0.4, 0.6}};
    const ColorTable blackForeground{{1, 1, 1}, {0, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* what;
        const ColorTable& table;
        const char* colorText;
        bool differs;
    };
    const Case cases[] = {
        {"3 past a one-entry table is black, the foreground", oneEntry, "3", false},
        {"4 past the table names no colour", oneEntry, "4", true},
        {"2 is the table's first entry", oneEntry, "2", true},
        {"0 is black", blackForeground, "0", false},
        {"1 is white", blackForeground, "1", true},
        {"an entry within the table", blackForeground, "4", true},
        {"the foreground itself", blackForeground, " 3 ", false},
        {"a negative index", blackForeground, "-1", true},
        {"no number", blackForeground, "red", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(differsFromForeground(c.table, c.colorText), c.differs);
    }
}

TEST(CdxmlReadingContext, AtomLimitSentenceGivesTheCountInFull)
{
    try {
        formats_cdxml::throwAtomLimitRefusal(9'000'000'001);
        FAIL() << "no refusal";
    } catch (const formats_cdxml::Refusal& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "This file describes 9000000001 atoms. Tessaform draws structures of up to 1000 "
                     "atoms, so none of it was imported.");
    }
}

}  // namespace
