/*
 * Checks readXmlDocument and the scan behind it: scanXmlNesting counts nesting depth and parser
 * nodes, so files too deep, too crowded or too large are refused with a fixed sentence before
 * parsing. Broken markup is refused naming its line, entities stay unexpanded, and the tree keeps
 * attributes, comments and untrimmed text for findAttribute, isMetadataKey and localName to read.
 */
#include "formats/common/xml_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace std::string_literals;

// Given to every readXmlDocument call as the general refusal sentence; no case here checks for it.
constexpr std::string_view kGeneral = "This file could not be read, so nothing was imported.";

// nested(2) gives <a><a></a></a>, two levels deep.
std::string nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < levels; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(XmlNestingScan, CountsElementNestingAndTheNodesTheParserWouldBuild)
{
    struct Case {
        std::string text;
        std::uint64_t depth;
        std::uint64_t nodes;
    };
    // A self-closed element is a node but adds no depth, and closing tags with nothing open do not
    // push depth below zero. Comments and CDATA sections are one node each with their contents
    // ignored, a DOCTYPE adds nothing, and each attribute is a node, so the prolog case counts a,
    // x, y and c as 4 and skips the <b> in a quoted value. A NUL byte ends the scan.
    const Case cases[] = {
        {"<a><b></b></a>", 2, 2},
        {"<a/>", 0, 1},
        {"<a><b/></a>", 1, 2},
        {"</x></y><a>", 1, 1},
        {"<!-- <x><y> --><a>", 1, 2},
        {"<a><![CDATA[<b><c>]]></a>", 1, 2},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a>", 1, 1},
        {"<?xml version=\"1.0\"?><a x='1' y = \"<b>\"><c>", 2, 4},
        {"\0<a>"s, 0, 0},
        {"<a><b>\0<c><d>"s, 2, 2},
        {"<a b=c><d>", 0, 2},
        {"<a><!-- never closed <b>", 1, 2},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const formats_common::XmlNestingScan scan = formats_common::scanXmlNesting(c.text);
        EXPECT_EQ(scan.deepest, c.depth);
        EXPECT_EQ(scan.nodes, c.nodes);
    }
}

TEST(XmlDocumentReading, RefusesDeepNestingBeforeParsing)
{
    // 100 levels pass; 101 is refused with the depth in the message and empty details.
    EXPECT_FALSE(formats_common::readXmlDocument(nested(100), kGeneral).refusal.has_value());

    const auto deep = formats_common::readXmlDocument(nested(101), kGeneral);
    ASSERT_TRUE(deep.refusal.has_value());
    EXPECT_EQ(deep.refusal->message, "This file nests its elements 101 levels deep, far more than any chemistry "
                                     "file needs, so none of it was imported.");
    EXPECT_EQ(deep.refusal->refusalKind, core::RefusalKind::ImportRefused);
    EXPECT_TRUE(deep.refusal->details.empty());

    // Far deeper than any parser's stack would survive.
    std::string abyss;
    // Even 100000 unclosed elements are counted in full in the message.
    for (int i = 0; i < 100000; ++i) {
        abyss += "<a>";
    }
    const auto refused = formats_common::readXmlDocument(abyss, kGeneral);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_NE(refused.refusal->message.find("100000 levels deep"), std::string::npos);
}

std::string repeated(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(XmlDocumentReading, RefusesHugeNodeCountsBeforeParsing)
{
    const std::string tooMany = "This file holds more than 200000 elements, attributes and comments, far more "
                                "than any chemistry file needs, so none of it was imported.";
    struct Case {
        const char* name;
        std::string text;
    };
    // Comments, attributes and CDATA sections count against the same limit as elements: each case
    // has 200001 such nodes besides the root, the mixed one as 66667 times three.
    const Case cases[] = {
        {"elements", "<r>" + repeated("<a/>", 200'001) + "</r>"},
        {"attributes of one element", "<r><atom" + repeated(" a=\"\"", 200'001) + "/></r>"},
        {"comments", "<r>" + repeated("<!---->", 200'001) + "</r>"},
        {"character data", "<r>" + repeated("<![CDATA[]]>", 200'001) + "</r>"},
        {"all together", "<r>" + repeated("<a b='1'/><!---->", 66'667) + "</r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = formats_common::readXmlDocument(c.text, kGeneral);
        ASSERT_TRUE(refused.refusal.has_value());
        EXPECT_EQ(refused.refusal->message, tooMany);
        EXPECT_TRUE(refused.refusal->details.empty());
    }

    // 99999 elements with one attribute each make 199998 nodes, 199999 with the root, just under
    // the limit.
    const auto read = formats_common::readXmlDocument("<r>" + repeated("<a b='1'/>", 99'999) + "</r>", kGeneral);
    EXPECT_FALSE(read.refusal.has_value());
}

TEST(XmlDocumentReading, RefusesFilesOverSixtyFourMegabytesAsTooLarge)
{
    // 64u << 20 is 64 MB of spaces; the tags push the text just over.
    std::string large = "<r>" + std::string(64u << 20, ' ') + "</r>";
    const auto refused = formats_common::readXmlDocument(large, kGeneral);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(refused.refusal->message,
              "This file is larger than 64 MB, far larger than any chemistry file, so none of it was imported.");
}

TEST(XmlDocumentReading, BrokenMarkupNamesItsLine)
{
    const auto broken = formats_common::readXmlDocument("<a>\n<b/>\n<c x=></c>\n</a>", kGeneral);
    ASSERT_TRUE(broken.refusal.has_value());
    EXPECT_EQ(broken.refusal->message,
              "This file is not well-formed XML: its markup breaks on line 3, so none of it was imported.");
    EXPECT_FALSE(broken.refusal->details.empty());
    EXPECT_EQ(broken.refusal->details.find("line"), std::string::npos);

    const auto truncated = formats_common::readXmlDocument("<a><b x=\"1\"", kGeneral);
    EXPECT_TRUE(truncated.refusal.has_value());
}

TEST(XmlDocumentReading, EntitiesAreNotExpanded)
{
    // Expanded, b would be ten copies of the ten-character a, 100 characters; the content must
    // stay under 20, and a refusal also passes.
    const std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><l>&b;&amp;&#65;</l>";
    const auto document = formats_common::readXmlDocument(bomb, kGeneral);
    if (!document.refusal) {
        const std::string content = document.tree.get<std::string>("l", "");
        EXPECT_LT(content.size(), 20u);
    }
}

TEST(XmlDocumentReading, KeepsAttributesCommentsAndUntrimmedText)
{
    const auto document = formats_common::readXmlDocument(
        "<cml:atom xmlns:cml=\"u\" cml:id=\"a1\"><!--c--> text </cml:atom>", kGeneral);
    ASSERT_FALSE(document.refusal.has_value());
    const formats_common::XmlTree& atom = document.tree.get_child("cml:atom");
    EXPECT_EQ(atom.data(), " text ");
    // Lookup goes by local name, so id finds cml:id and cml finds the xmlns:cml declaration, and
    // it is case-sensitive.
    EXPECT_EQ(formats_common::findAttribute(atom, "id"), "a1");
    EXPECT_EQ(formats_common::findAttribute(atom, "cml"), "u");
    EXPECT_FALSE(formats_common::findAttribute(atom, "ID").has_value());
    int elements = 0;
    // Attributes and the comment sit under keys that isMetadataKey flags, so skipping them leaves
    // no child elements.
    for (const auto& [key, child] : atom) {
        elements += formats_common::isMetadataKey(key) ? 0 : 1;
    }
    EXPECT_EQ(elements, 0);
    EXPECT_EQ(formats_common::localName("cml:atom"), "atom");
    EXPECT_EQ(formats_common::localName("atom"), "atom");
    EXPECT_EQ(formats_common::localName("a:"), "");
}

}  // namespace
