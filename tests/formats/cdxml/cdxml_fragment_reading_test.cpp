#include "formats/cdxml/cdxml_fragment_reading.h"
#include "formats/cdxml/cdxml_reader.h"
#include "tests/test_support/cdxml_test_files.h"

#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

namespace {

using namespace cdxml_test;

// A table of fragment contents, each read as the only fragment of a file.
void expectFragmentRefusals(std::vector<FileCase> cases)
{
    for (FileCase& c : cases) {
        c.file = oneFragment(c.file);
    }
    expectRefusals(cases);
}

// Reads the first fragment of a one-fragment file straight into its records.
class FragmentReading : public ::testing::Test {
protected:
    formats_cdxml::CdxmlFragment read(const std::string& fragmentContent)
    {
        std::istringstream stream(oneFragment(fragmentContent));
        boost::property_tree::read_xml(stream, tree, 0);
        const auto& fragmentElement = tree.get_child("CDXML").get_child("page").get_child("fragment");
        return formats_cdxml::readFragment(fragmentElement, context);
    }

    formats_common::XmlTree tree;
    formats_cdxml::ColorTable colors;
    std::unordered_set<int> fileIds;
    formats_cdxml::FragmentContext context{colors, "This file", false, fileIds};
};

const std::string kEnding = ", so none of it was imported.";

TEST(CdxmlFragmentReading, AtomAttributesTheEditorCannotDrawAreRefused)
{
    const std::string carbon2 = node(2, 114.4, 100);
    const auto firstAtom = [&](const std::string& attributes, const std::string& inner = "") {
        return node(1, 100, 100, attributes, inner) + carbon2 + bond(1, 2);
    };
    expectFragmentRefusals({
        {"no id", "<n p=\"0 0\"/>" + carbon2,
         "This file has an atom with no usable id, so its bonds cannot be read and none of it was imported."},
        {"id not whole", "<n id=\"1.5\"/>" + carbon2,
         "This file has an atom with no usable id, so its bonds cannot be read and none of it was imported."},
        {"same id twice", node(2, 0, 0) + carbon2,
         "This file gives the id 2 to two atoms, so its bonds cannot be read and none of it was imported."},
        {"element list", firstAtom("ElementList=\"6 7\""),
         "This file gives the atom with id 1 a list of alternative elements, which is a query rather than one "
         "structure" +
             kEnding},
        {"generic list", firstAtom("GenericList=\"\""),
         "This file gives the atom with id 1 a list of alternative elements, which is a query rather than one "
         "structure" +
             kEnding},
        {"element 119", firstAtom("Element=\"119\""),
         "This file gives the atom with id 1 the element number 119, which no element has" + kEnding},
        {"element -1", firstAtom("Element=\"-1\""),
         "This file gives the atom with id 1 the element number -1, which no element has" + kEnding},
        {"element 0 without label", firstAtom("Element=\"0\""),
         "This file uses \"element 0\" for the atom with id 1, which is not an element Tessaform can draw (it is an "
         "R-group or query atom)" +
             kEnding},
        {"element 0 with label", firstAtom("Element=\"0\"", label("R1")),
         "This file uses \"R1\" for the atom with id 1, which is not an element Tessaform can draw (it is an R-group "
         "or query atom)" +
             kEnding},
        {"element 0 labelled with a NUL", firstAtom("Element=\"0\"", label("&#0;")),
         "This file uses \"\xEF\xBF\xBD\" for the atom with id 1, which is not an element Tessaform can draw (it is "
         "an R-group or query atom)" +
             kEnding},
        {"element not whole", firstAtom("Element=\"6.5\""),
         "This file gives the atom with id 1 an element number of \"6.5\", which is not a whole number" + kEnding},
        {"charge 100", firstAtom("Charge=\"100\""),
         "This file gives the atom with id 1 a charge of 100, which no atom can carry" + kEnding},
        {"charge -100", firstAtom("Charge=\"-100\""),
         "This file gives the atom with id 1 a charge of -100, which no atom can carry" + kEnding},
        {"charge with a fraction", firstAtom("Charge=\"1.5\""),
         "This file gives the atom with id 1 a charge of \"1.5\", which is not a whole number" + kEnding},
        {"mass number 1000", firstAtom("Isotope=\"1000\""),
         "This file gives the atom with id 1 a mass number of 1000, which no isotope has" + kEnding},
        {"negative mass number", firstAtom("Isotope=\"-1\""),
         "This file gives the atom with id 1 a mass number of -1, which no isotope has" + kEnding},
        {"hydrogens 100", firstAtom("NumHydrogens=\"100\""),
         "This file gives 100 hydrogens to the atom with id 1, which no atom can carry" + kEnding},
        {"hydrogens not whole", firstAtom("NumHydrogens=\"two\""),
         "This file gives the atom with id 1 a hydrogen count of \"two\", which is not a whole number" + kEnding},
        {"radical in lower case", firstAtom("Radical=\"doublet\""),
         "This file gives the atom with id 1 the radical state \"doublet\", which Tessaform does not know" +
             kEnding},
        {"enhanced stereo or", firstAtom("EnhancedStereoType=\"Or\""),
         "This file marks the stereocentre at the atom with id 1 as \"or\" (the configuration drawn or its mirror "
         "image, not known which), which Tessaform cannot draw" +
             kEnding},
        {"enhanced stereo and", firstAtom("EnhancedStereoType=\" And \""),
         "This file marks the stereocentre at the atom with id 1 as \"and\" (a mixture of the configuration drawn and "
         "its mirror image), which Tessaform cannot draw" +
             kEnding},
    });
}

TEST(CdxmlFragmentReading, NodeTypesThatAreNoAtomAreRefused)
{
    const auto typed = [](const std::string& type, const std::string& attributes = "",
                          const std::string& inner = "") {
        return node(2, 114.4, 100) + node(1, 100, 100, "NodeType=\"" + type + "\" " + attributes, inner);
    };
    const std::string notDrawable =
        ", which is not an element Tessaform can draw (it is an R-group or query atom)";
    expectFragmentRefusals({
        {"generic nickname attribute", typed("GenericNickname", "GenericNickname=\"R'\"", label("X")),
         "This file uses \"R'\" for the atom with id 1" + notDrawable + kEnding},
        {"generic nickname label", typed("GenericNickname", "", label("X")),
         "This file uses \"X\" for the atom with id 1" + notDrawable + kEnding},
        {"generic nickname bare", typed("GenericNickname"),
         "This file uses \"R\" for the atom with id 1" + notDrawable + kEnding},
        {"element list nickname", typed("ElementListNickname"),
         "This file gives the atom with id 1 a list of alternative elements, which is a query rather than one "
         "structure" +
             kEnding},
        {"alternative group", typed("NamedAlternativeGroup"),
         "This file uses the atom with id 1 to stand for a choice of groups, which is a query rather than one "
         "structure" +
             kEnding},
        {"variable attachment", typed("VariableAttachment"),
         "This file bonds the atom with id 1 to several atoms at once (a multi-centre or variable attachment), which "
         "Tessaform cannot draw" +
             kEnding},
        {"link node", typed("LinkNode"),
         "This file repeats the atom with id 1 a variable number of times, which is a query rather than one "
         "structure" +
             kEnding},
        {"formula", typed("Formula", "", label("C6H5")),
         "This file gives the atom with id 1 the formula \"C6H5\" without the structure it stands for" + kEnding},
        {"unspecified", typed(" Unspecified ", "", label("Q")),
         "This file labels the atom with id 1 \"Q\", which does not say what the atom is" + kEnding},
        {"unknown", typed("Banana"),
         "This file gives the atom with id 1 the type \"Banana\", which Tessaform does not know" + kEnding},
    });
}

TEST(CdxmlFragmentReading, BondsTheEditorCannotDrawAreRefused)
{
    const std::string cannotDraw = ", which Tessaform cannot draw" + kEnding;
    const std::string twoAtoms = node(1, 100, 100) + node(2, 114.4, 100);
    const auto order = [&](const std::string& text) { return twoAtoms + bond(1, 2, "Order=\"" + text + "\""); };
    const std::string named = "This file gives the bond between the atoms with ids 1 and 2 the order ";
    expectFragmentRefusals({
        {"no begin", twoAtoms + "<b E=\"2\"/>",
         "This file has a bond that does not say which two atoms it joins" + kEnding},
        {"end not whole", twoAtoms + "<b B=\"1\" E=\"x\"/>",
         "This file has a bond that does not say which two atoms it joins" + kEnding},
        {"several orders", order(" 1   2 "), named + "\"1 2\" (a query for any of those orders)" + cannotDraw},
        {"dative", order("dative"), named + "\"dative\" (a dative bond)" + cannotDraw},
        {"ionic", order("ionic"), named + "\"ionic\" (an ionic bond)" + cannotDraw},
        {"hydrogen", order("hydrogen"), named + "\"hydrogen\" (a hydrogen bond)" + cannotDraw},
        {"three-centre", order("threecenter"), named + "\"threecenter\" (a three-centre bond)" + cannotDraw},
        {"any", order("any"), named + "\"any\" (a query for a bond of any order)" + cannotDraw},
        {"half", order("0.5"), named + "\"0.5\"" + cannotDraw},
        {"hollow wedge", twoAtoms + bond(1, 2, "Display=\"HollowWedgeEnd\""),
         "This file draws the bond between the atoms with ids 1 and 2 as a hollow wedge" + cannotDraw},
        {"wavy wedge", twoAtoms + bond(1, 2, "Display=\"WavyWedgeBegin\""),
         "This file draws the bond between the atoms with ids 1 and 2 as a wavy wedge" + cannotDraw},
        {"wavy double", twoAtoms + bond(1, 2, "Order=\"2\" Display=\"Wavy\""),
         "This file draws the double bond between the atoms with ids 1 and 2 wavy (its configuration unknown)" +
             cannotDraw},
        {"wavy beside a double bond",
         twoAtoms + node(3, 128.8, 100) + bond(1, 2, "Display=\"Wavy\"") + bond(2, 3, "Order=\"2\""),
         "This file draws the bond between the atoms with ids 1 and 2 wavy next to a double bond (its configuration "
         "unknown)" +
             cannotDraw},
    });
}

TEST(CdxmlFragmentReading, TwoFragmentsMayNotShareAnAtomId)
{
    const std::string file = document(fragment(node(5, 0, 0)) + fragment(node(5, 20, 0)));
    EXPECT_EQ(
        formats_cdxml::readCdxml(file).message,
        "Structure 2 of this file gives the id 5 to two atoms, so its bonds cannot be read and none of it was "
        "imported.");
}

TEST_F(FragmentReading, AtomAttributesAtTheirLimitsAreRead)
{
    const formats_cdxml::CdxmlFragment fragment =
        read(node(1, 0, 0,
                  "Element=\"7\" Charge=\"99\" Isotope=\"0\" NumHydrogens=\"0\" Radical=\" Doublet \" "
                  "EnhancedStereoType=\"Absolute\"") +
             node(2, 10, 0, "Charge=\"-99\" Isotope=\"13\" Radical=\"Triplet\""));
    ASSERT_EQ(fragment.nodes.size(), 2u);
    const formats_cdxml::CdxmlNode& nitrogen = fragment.nodes[0];
    EXPECT_EQ(nitrogen.atomicNumber, 7);
    EXPECT_EQ(nitrogen.charge, 99);
    EXPECT_EQ(nitrogen.isotope, 0);
    EXPECT_EQ(nitrogen.hydrogenCount, 0);
    EXPECT_EQ(nitrogen.radicalElectrons, 1);
    const formats_cdxml::CdxmlNode& carbon = fragment.nodes[1];
    EXPECT_EQ(carbon.atomicNumber, 6);
    EXPECT_EQ(carbon.charge, -99);
    EXPECT_EQ(carbon.isotope, 13);
    EXPECT_EQ(carbon.hydrogenCount, std::nullopt);
    EXPECT_EQ(carbon.radicalElectrons, 2);
}

TEST_F(FragmentReading, BondOrderIsTokenisedAndWedgesStartAtTheirBegin)
{
    const formats_cdxml::CdxmlFragment fragment =
        read(node(3, 0, 0) + node(7, 10, 0) + node(8, 20, 0) + node(9, 30, 0) +
             bond(3, 7, "Display=\"WedgeEnd\"") + bond(7, 8, "Order=\" 2 \"") +
             bond(8, 9, "Display=\"WedgedHashEnd\" id=\"40\"") + bond(3, 9, "Display=\"Wavy\""));
    ASSERT_EQ(fragment.bonds.size(), 4u);
    EXPECT_EQ(fragment.bonds[0].begin, 7);
    EXPECT_EQ(fragment.bonds[0].end, 3);
    EXPECT_EQ(fragment.bonds[0].display, "WedgeBegin");
    EXPECT_EQ(fragment.bonds[1].order, "2");
    EXPECT_EQ(fragment.bonds[2].begin, 9);
    EXPECT_EQ(fragment.bonds[2].display, "WedgedHashBegin");
    // A wavy single bond away from any double bond is a plain single bond.
    EXPECT_TRUE(fragment.bonds[3].wavy);
    EXPECT_EQ(fragment.bonds[3].display, "");
}

TEST_F(FragmentReading, ColouredAtomsAndBondsAreNoticed)
{
    read(node(1, 0, 0, "color=\"3\""));
    EXPECT_FALSE(context.usesColor) << "colour 3 is the foreground";
    read(node(2, 0, 0) + node(4, 0, 10) + bond(2, 4, "color=\"1\""));
    EXPECT_TRUE(context.usesColor);
}

}  // namespace
