/*
 * Tests how readCdxml expands abbreviation nodes: nodes whose inner fragment holds the atoms they
 * stand for, with external connection points that mark where outer bonds attach. Files are built
 * as strings with the cdxml_test helpers. phenylAbbreviation makes a node with one attachment
 * point and bridgeFile makes one with two. The tests check the expanded atoms and bonds, and how
 * BondOrdering and ExternalConnectionNum match outer bonds to connection points. They also check
 * the exact refusal message for each shape the reader will not follow, the harmless attributes it
 * accepts and nested abbreviations.
 */
#include "formats/cdxml/cdxml_reader.h"
#include "tests/test_support/cdxml_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace cdxml_test;

// A phenyl drawn inside an abbreviation node 10: ring atoms 21..26, attachment
// point 20 bonded to ring atom 21.
std::string phenylAbbreviation(const std::string& nodeAttributes = "", const std::string& innerExtra = "")
{
    // The ring atoms run along x from 200 to 250.
    std::string ring;
    for (int i = 0; i < 6; ++i) {
        ring += node(21 + i, 200 + 10 * i, 100);
        // Bonds with even i get Order 2, so the ring alternates 21=22, 23=24 and 25=26, and (i +
        // 1) % 6 closes it with the bond from 26 to 21.
        ring += bond(21 + i, 21 + (i + 1) % 6, i % 2 == 0 ? "Order=\"2\"" : "");
    }
    // nodeAttributes go on the Nickname node and innerExtra is added inside its fragment, so the
    // refusal cases can add attributes or extra connection points to the same phenyl.
    return node(10, 114.4, 100, "NodeType=\"Nickname\" " + nodeAttributes,
                label("Ph") + fragment(ring + node(20, 190, 100, "NodeType=\"ExternalConnectionPoint\"") +
                                       bond(20, 21) + innerExtra));
}

// Node 10 stands for an ethylene bridge 31=32 with attachment points 41 (to 31) and
// 42 (to 32); outer carbons 1 and 2 bond to it through bonds 51 and 52.
std::string bridgeFile(const std::string& bondOrdering, const std::string& firstConnection = "1",
                       const std::string& secondConnection = "2")
{
    // Inner double bond 31=32 with two attachment points; their connection numbers say which point
    // is first and which is second when matched against the bond ids listed in BondOrdering.
    const std::string inner =
        node(31, 0, 0) + node(32, 10, 0) + bond(31, 32, "Order=\"2\"") +
        node(41, -10, 0,
             "NodeType=\"ExternalConnectionPoint\" ExternalConnectionNum=\"" + firstConnection + "\"") +
        node(42, 20, 0,
             "NodeType=\"ExternalConnectionPoint\" ExternalConnectionNum=\"" + secondConnection + "\"") +
        bond(41, 31) + bond(42, 32);
    // The outer bonds carry ids 51 and 52 so that BondOrdering can name them, and the caller's
    // ordering attribute is placed on node 10.
    return oneFragment(node(1, 0, 0) + node(2, 30, 0) +
                       node(10, 15, 0, "NodeType=\"Fragment\" " + bondOrdering, fragment(inner)) +
                       bond(1, 10, "id=\"51\"") + bond(10, 2, "id=\"52\""));
}

TEST(CdxmlAbbreviations, PhenylReplacesItsNodeAndTakesTheOuterBond)
{
    const core::ImportResult result =
        formats_cdxml::readCdxml(oneFragment(node(1, 100, 100) + phenylAbbreviation() + bond(1, 10)));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << result.details;
    ASSERT_EQ(result.structures.size(), 1u);
    const core::ParsedStructure& toluene = result.structures.front();
    // There are seven atoms: the outer carbon and six ring atoms. Neither the attachment point nor
    // the Nickname node becomes an atom. Six ring bonds plus the one outer bond make seven bonds.
    ASSERT_EQ(toluene.atoms.size(), 7u);
    EXPECT_EQ(toluene.bonds.size(), 7u);
    // The methyl carbon is bonded to the ring atom the attachment point led to (atom 21, index 1).
    const auto methylBond = std::find_if(toluene.bonds.begin(), toluene.bonds.end(),
                                         [](const core::ParsedBond& b) { return b.begin == 0 || b.end == 0; });
    ASSERT_NE(methylBond, toluene.bonds.end());
    // A sum of 1 means the bond joins indices 0 and 1, whichever way round it is stored.
    EXPECT_EQ(methylBond->begin + methylBond->end, 1u);
}

TEST(CdxmlAbbreviations, TwoAttachmentPointsFollowTheBondOrdering)
{
    // Ordering 51 52 gives bond 51 connection 1 (point 41, atom 31) and bond 52 connection 2
    // (point 42, atom 32).
    const core::ImportResult expanded = formats_cdxml::readCdxml(bridgeFile("BondOrdering=\"51 52\""));
    ASSERT_TRUE(core::succeeded(expanded.status)) << expanded.message;
    const core::ParsedStructure& butene = expanded.structures.front();
    ASSERT_EQ(butene.atoms.size(), 4u);
    // Atoms 1, 2, 31, 32 in that order: 1-31, 32-2 and the inner double bond 31=32.
    const std::vector<core::ParsedBond> expected{
        {0, 2, core::BondType::Single}, {3, 1, core::BondType::Single}, {2, 3, core::BondType::Double}};
    EXPECT_EQ(butene.bonds, expected);

    // Swapped connection numbers swap which outer atom each end of the bridge takes.
    const core::ImportResult swapped = formats_cdxml::readCdxml(bridgeFile("BondOrdering=\"51 52\"", "2", "1"));
    ASSERT_TRUE(core::succeeded(swapped.status)) << swapped.message;
    EXPECT_EQ(swapped.structures.front().bonds[0], (core::ParsedBond{0, 3, core::BondType::Single}));
}

TEST(CdxmlAbbreviations, AbbreviationsThatCannotBeFollowedAreRefused)
{
    // The phenyl message names the abbreviation by its label; the bridge has no label, so its
    // message leaves the name out.
    const std::string attaches = "This file attaches the abbreviation \"Ph\" (the atom with id 10) to the rest of "
                                 "the structure in a way Tessaform cannot follow, so none of it was imported.";
    const std::string bridgeAttaches =
        "This file attaches an abbreviation (the atom with id 10) to the rest of the "
        "structure in a way Tessaform cannot follow, so none of it was imported.";
    // A shared ending for the attribute refusals, each of which names the attribute the node
    // carries.
    const std::string belongs = " that belongs to none of the atoms it stands for, so none of it was imported.";
    // Each entry is a description, a file and the exact message. A third connection number, a bond
    // id missing from the ordering or an ordering left out all stop the bridge from being matched.
    expectRefusals({
        {"two attachment points without bond ordering", bridgeFile(""), bridgeAttaches},
        {"bond ordering naming a bond that is not there", bridgeFile("BondOrdering=\"51 99\""), bridgeAttaches},
        {"connection number past the ordering", bridgeFile("BondOrdering=\"51 52\"", "1", "3"), bridgeAttaches},
        {"no outer bond to an attached phenyl", oneFragment(node(1, 100, 100) + phenylAbbreviation()), attaches},
        {"attachment point with no bond inside",
         oneFragment(node(1, 100, 100) + bond(1, 10) +
                     phenylAbbreviation("", node(29, 0, 0, "NodeType=\"ExternalConnectionPoint\""))),
         attaches},
        {"bond between two attachment points",
         oneFragment(
             node(1, 100, 100) + bond(1, 10) +
             phenylAbbreviation("", node(29, 0, 0, "NodeType=\"ExternalConnectionPoint\"") + bond(20, 29))),
         attaches},
        {"outer order differs from inner",
         oneFragment(node(1, 100, 100) + phenylAbbreviation() + bond(1, 10, "Order=\"2\"")),
         "This file draws the bond to the abbreviation \"Ph\" (the atom with id 10) with one order and defines it "
         "inside the abbreviation with another, so none of it was imported."},
        {"charge on the abbreviation",
         oneFragment(node(1, 100, 100) + phenylAbbreviation("Charge=\"1\"") + bond(1, 10)),
         "This file gives the abbreviation \"Ph\" (the atom with id 10) a charge" + belongs},
        {"mass number", oneFragment(node(1, 100, 100) + phenylAbbreviation("Isotope=\"13\"") + bond(1, 10)),
         "This file gives the abbreviation \"Ph\" (the atom with id 10) a mass number" + belongs},
        {"radical", oneFragment(node(1, 100, 100) + phenylAbbreviation("Radical=\"Doublet\"") + bond(1, 10)),
         "This file gives the abbreviation \"Ph\" (the atom with id 10) a radical" + belongs},
        {"stereo mark",
         oneFragment(node(1, 100, 100) + phenylAbbreviation("EnhancedStereoType=\"Or\"") + bond(1, 10)),
         "This file gives the abbreviation \"Ph\" (the atom with id 10) a stereo mark" + belongs},
        {"element list", oneFragment(node(1, 100, 100) + phenylAbbreviation("ElementList=\"6\"") + bond(1, 10)),
         "This file gives the abbreviation \"Ph\" (the atom with id 10) a list of alternative elements" + belongs},
        {"no inner fragment", oneFragment(node(1, 0, 0) + node(10, 10, 0, "NodeType=\"Nickname\"", label("Me"))),
         "This file uses the abbreviation \"Me\" (the atom with id 10) without saying what it stands for, so none of "
         "it was imported."},
        {"two inner fragments",
         oneFragment(node(1, 0, 0) + node(10, 10, 0, "NodeType=\"Nickname\"",
                                          fragment(node(11, 0, 0)) + fragment(node(12, 0, 0)))),
         "This file uses an abbreviation (the atom with id 10) without saying what it stands for, so none of it was "
         "imported."},
    });
}

TEST(CdxmlAbbreviations, HarmlessAtomAttributesOnTheNodeAreAccepted)
{
    // Charge 0, isotope 0 with spaces round it, and Unspecified stereo do not count as the charge,
    // mass number or stereo mark refused above.
    const core::ImportResult result = formats_cdxml::readCdxml(oneFragment(
        node(1, 100, 100) + phenylAbbreviation("Charge=\"0\" Isotope=\" 0 \" EnhancedStereoType=\"Unspecified\"") +
        bond(1, 10)));
    EXPECT_EQ(result.status, core::ResultStatus::Ok) << result.message;
}

TEST(CdxmlAbbreviations, NestedAbbreviationsExpandFromTheInsideOut)
{
    // "Bn" (node 60) holds a carbon bonded to a "Ph" abbreviation of its own.
    const std::string benzyl =
        node(60, 114.4, 100, "NodeType=\"Nickname\"",
             label("Bn") + fragment(node(11, 0, 0) + node(12, -10, 0, "NodeType=\"ExternalConnectionPoint\"") +
                                    bond(12, 11) + phenylAbbreviation() + bond(11, 10)));
    // Outer carbon 1, carbon 11 and six ring atoms make eight atoms. The bonds from 1 to 11 and
    // from 11 to the ring, plus six ring bonds, make eight bonds.
    const core::ImportResult result =
        formats_cdxml::readCdxml(oneFragment(node(1, 100, 100) + benzyl + bond(1, 60)));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.structures.front().atoms.size(), 8u);
    EXPECT_EQ(result.structures.front().bonds.size(), 8u);
}

}  // namespace
