#include "formats/cdxml/cdxml_reader.h"
#include "tests/test_support/cdxml_test_files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cdxml_test;

const std::string kEnding = ", so none of it was imported.";

std::string benzeneRing(const std::string& order)
{
    std::string ring;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3.0;
        ring += node(1 + i, 100 + 14.4 * std::cos(angle), 100 + 14.4 * std::sin(angle));
    }
    for (int i = 0; i < 6; ++i) {
        ring += bond(1 + i, 1 + (i + 1) % 6, "Order=\"" + order + "\"");
    }
    return ring;
}

TEST(CdxmlMoleculeBuilding, FragmentsThatMakeNoMoleculeAreRefused)
{
    struct Case {
        const char* what;
        std::string fragmentContent;
        std::string message;
        bool hasDetails;
    };
    std::string pentavalent = node(3, 100, 100);
    for (int i = 0; i < 5; ++i) {
        pentavalent += node(10 + i, 100 + 10 * i, 120) + bond(3, 10 + i);
    }
    const Case cases[] = {
        {"positions for some atoms only", node(1, 0, 0) + nodeWithoutPosition(2) + bond(1, 2),
         "This file gives positions for some atoms and not for others" + kEnding, false},
        {"three coordinates", node(1, 0, 0) + "<n id=\"2\" p=\"1 2 3\"/>" + bond(1, 2),
         "This file has the atom with id 2 with no usable position" + kEnding, false},
        {"one coordinate", node(1, 0, 0) + "<n id=\"2\" p=\"1\"/>" + bond(1, 2),
         "This file has the atom with id 2 with no usable position" + kEnding, false},
        {"coordinate beyond any drawing", node(1, 0, 0) + "<n id=\"2\" p=\"2e12 0\"/>" + bond(1, 2),
         "This file has the atom with id 2 with no usable position" + kEnding, false},
        {"bond to an unknown atom", node(1, 0, 0) + bond(1, 77),
         "This file has a bond to the atom with id 77, which is not an atom of the same structure" + kEnding,
         false},
        {"bond to itself", node(1, 0, 0) + bond(1, 1),
         "This file has a bond from the atom with id 1 to itself" + kEnding, false},
        {"bond drawn twice", node(1, 0, 0) + node(2, 10, 0) + bond(1, 2) + bond(2, 1),
         "This file draws the bond between the atoms with ids 2 and 1 twice" + kEnding, false},
        {"wedges without positions",
         nodeWithoutPosition(1) + nodeWithoutPosition(2) + bond(1, 2, "Display=\"WedgeBegin\""),
         "This file draws wedges but gives no atom positions, so its stereochemistry cannot be read and none of it "
         "was imported.",
         false},
        {"aromatic bond outside a ring", node(1, 0, 0) + node(2, 10, 0) + bond(1, 2, "Order=\"1.5\""),
         "This file marks a bond of the atom with id 1 as aromatic outside any ring" + kEnding, false},
        {"five bonds to a carbon", pentavalent,
         "This file gives the atom with id 3 more bonds than an uncharged carbon can form" + kEnding, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = formats_cdxml::readCdxml(oneFragment(c.fragmentContent));
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(!result.details.empty(), c.hasDetails) << result.details;
    }
}

TEST(CdxmlMoleculeBuilding, BondToAnAtomOfAnotherFragmentIsRefused)
{
    const core::ImportResult result =
        formats_cdxml::readCdxml(document(fragment(node(1, 0, 0)) + fragment(node(2, 50, 0) + bond(2, 1))));
    EXPECT_EQ(result.message,
              "Structure 2 of this file has a bond to the atom with id 1, which is not an atom of the "
              "same structure" +
                  kEnding);
}

TEST(CdxmlMoleculeBuilding, AtomPropertiesAndDrawnPositionsComeThrough)
{
    // An ammonium nitrogen with four bonds, a 13C and a radical, drawn with y downwards.
    std::string content = node(1, 100, 100, "Element=\"7\" Charge=\"1\"") + node(2, 100, 200, "Isotope=\"13\"") +
                          node(3, 200, 100, "Radical=\"Doublet\"") + node(4, 0, 100) + node(5, 100, 0);
    for (int i = 2; i <= 5; ++i) {
        content += bond(1, i);
    }
    const core::ImportResult result = formats_cdxml::readCdxml(oneFragment(content));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << result.details;
    const core::ParsedStructure& parsed = result.structures.front();
    ASSERT_EQ(parsed.atoms.size(), 5u);
    EXPECT_EQ(parsed.atoms[0].symbol, "N");
    EXPECT_EQ(parsed.atoms[0].overrides.charge, 1);
    EXPECT_EQ(parsed.atoms[1].overrides.isotope, 13);
    EXPECT_EQ(parsed.atoms[2].overrides.radicalElectrons, 1);
    // Bonds are 100 units long in the file and 1.5 after normalising; the atom drawn
    // below the nitrogen stays below it.
    EXPECT_NEAR(parsed.atoms[1].y - parsed.atoms[0].y, 1.5, 1e-9);
    EXPECT_NEAR(parsed.atoms[2].x - parsed.atoms[0].x, 1.5, 1e-9);
}

TEST(CdxmlMoleculeBuilding, AromaticRingsStayAromaticWithOrWithoutAKekuleForm)
{
    struct Case {
        const char* what;
        std::string content;
    };
    // Five aromatic bonds around a ring of carbons have no alternating form.
    std::string pentagon;
    for (int i = 0; i < 5; ++i) {
        const double angle = i * 2.0 * M_PI / 5.0;
        pentagon += node(1 + i, 100 + 14.4 * std::cos(angle), 100 + 14.4 * std::sin(angle));
    }
    for (int i = 0; i < 5; ++i) {
        pentagon += bond(1 + i, 1 + (i + 1) % 5, "Order=\"1.5\"");
    }
    const Case cases[] = {{"benzene", benzeneRing("1.5")}, {"no Kekulé form", pentagon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = formats_cdxml::readCdxml(oneFragment(c.content));
        ASSERT_TRUE(core::succeeded(result.status)) << result.message << result.details;
        for (const core::ParsedBond& parsedBond : result.structures.front().bonds) {
            EXPECT_EQ(parsedBond.kind, core::BondType::Aromatic);
        }
    }
}

TEST(CdxmlMoleculeBuilding, FragmentWithoutPositionsIsLaidOut)
{
    const core::ImportResult result =
        formats_cdxml::readCdxml(oneFragment(nodeWithoutPosition(1) + nodeWithoutPosition(2) +
                                             nodeWithoutPosition(3, "Element=\"8\"") + bond(1, 2) + bond(2, 3)));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    const core::ParsedStructure& ethanol = result.structures.front();
    const auto length = [&](const core::ParsedBond& b) {
        return std::hypot(ethanol.atoms[b.begin].x - ethanol.atoms[b.end].x,
                          ethanol.atoms[b.begin].y - ethanol.atoms[b.end].y);
    };
    EXPECT_NEAR(length(ethanol.bonds[0]), 1.5, 0.01);
    EXPECT_NEAR(length(ethanol.bonds[1]), 1.5, 0.01);
}

TEST(CdxmlMoleculeBuilding, WedgesOnAStereocentreComeThroughAndOnADoubleBondAreIgnored)
{
    // A carbon with F, Cl, Br and H: the wedge to fluorine makes it a stereocentre.
    const std::string centre = node(1, 100, 100) + node(2, 114.4, 100, "Element=\"9\"") +
                               node(3, 92.8, 112.5, "Element=\"17\"") + node(4, 92.8, 87.5, "Element=\"35\"") +
                               bond(1, 2, "Display=\"WedgeBegin\"") + bond(1, 3) + bond(1, 4);
    const core::ImportResult stereo = formats_cdxml::readCdxml(oneFragment(centre));
    ASSERT_EQ(stereo.status, core::ResultStatus::Ok) << stereo.message;
    const auto wedged = std::count_if(stereo.structures.front().bonds.begin(),
                                      stereo.structures.front().bonds.end(), [](const core::ParsedBond& b) {
                                          return b.kind == core::BondType::Wedge || b.kind == core::BondType::Hash;
                                      });
    EXPECT_EQ(wedged, 1);

    const core::ImportResult doubleBond = formats_cdxml::readCdxml(oneFragment(
        nodeWithoutPosition(1) + nodeWithoutPosition(2) + bond(1, 2, "Order=\"2\" Display=\"WedgeBegin\"")));
    ASSERT_EQ(doubleBond.status, core::ResultStatus::Ok) << doubleBond.message;
    EXPECT_EQ(doubleBond.structures.front().bonds.front().kind, core::BondType::Double);
}

TEST(CdxmlMoleculeBuilding, HydrogenCountsArePinnedOnlyWhereTheEditorWouldDiffer)
{
    // Methane's carbon with 4 hydrogens is what the editor works out itself; a
    // carbon given 2 hydrogens with one bond is a carbene the editor must be told.
    const core::ImportResult result = formats_cdxml::readCdxml(
        document(fragment(node(1, 0, 0, "NumHydrogens=\"4\"")) +
                 fragment(node(2, 50, 0, "NumHydrogens=\"2\"") + node(3, 64.4, 0) + bond(2, 3))));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << result.details;
    EXPECT_EQ(result.structures[0].atoms[0].overrides.implicitHCount, std::nullopt);
    EXPECT_EQ(result.structures[1].atoms[0].overrides.implicitHCount, 2);
    EXPECT_EQ(result.structures[1].atoms[1].overrides.implicitHCount, std::nullopt);
}

}  // namespace
