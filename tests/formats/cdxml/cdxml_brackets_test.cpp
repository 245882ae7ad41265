/*
 * Tests how readCdxml handles bracketed groups. A MultipleGroup bracket with a whole RepeatCount
 * is expanded into copies of the bracketed atoms, laid out along the chain or beside the group;
 * other bracket usages are dropped with a note. Files are built from the cdxml_test helpers plus
 * bracket, propane and chainFragment, and sortedX reads the resulting layout. The tests cover
 * where copies are bonded and placed, the shapes and counts that are refused with a message, the
 * atom limit checked against the expanded size, and the note and message for brackets kept as
 * drawn.
 */
#include "formats/cdxml/cdxml_reader.h"
#include "tests/test_support/cdxml_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace cdxml_test;

std::string bracket(const std::string& usage, const std::string& objectIds, const std::string& extra = "")
{
    // BracketedObjectIDs is a space-separated list of node ids; extra carries further attributes
    // such as RepeatCount, and the element is self-closing.
    return "<bracketedgroup BracketUsage=\"" + usage + "\" BracketedObjectIDs=\"" + objectIds + "\" " + extra +
           "/>";
}

// Propane drawn along x: carbons 1, 2, 3 at 100, 114.4, 128.8.
std::string propane()
{
    // The carbons are 14.4 file units apart, which come out as 1.5 in parsed coordinates, as the
    // expected positions below show.
    return node(1, 100, 100) + node(2, 114.4, 100) + node(3, 128.8, 100) + bond(1, 2) + bond(2, 3);
}

// A chain of carbons with ids first..first+count-1, in a fragment of its own.
std::string chainFragment(int first, int count)
{
    std::string content;
    for (int i = 0; i < count; ++i) {
        // Each chain's y is 300 + first, so chains that start at different ids lie on different
        // rows.
        content += node(first + i, 14.4 * i, 300 + first);
        if (i > 0) {
            content += bond(first + i - 1, first + i);
        }
    }
    return fragment(content);
}

std::vector<double> sortedX(const core::ParsedStructure& structure)
{
    std::vector<double> xs;
    for (const core::ParsedAtom& atom : structure.atoms) {
        // Positions are taken relative to the first atom and then sorted, so the check holds
        // whatever order the copies are added in.
        xs.push_back(atom.x - structure.atoms.front().x);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

TEST(CdxmlBrackets, RepeatOfThreeExpandsIntoThreeUnitsInARow)
{
    const core::ImportResult result = formats_cdxml::readCdxml(
        document(fragment(propane()) + bracket("MultipleGroup", "2", "RepeatCount=\"3\"")));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << result.details;
    // An empty message: expanding a repeat adds no report.
    EXPECT_EQ(result.message, "");
    const core::ParsedStructure& pentane = result.structures.front();
    // A count of 3 on atom 2 adds two copies, at indices 3 and 4, giving 5 atoms and 4 bonds.
    ASSERT_EQ(pentane.atoms.size(), 5u);
    ASSERT_EQ(pentane.bonds.size(), 4u);
    // Atoms 1, 2, 3 then the two copies of 2: one chain, each copy one step further
    // along, and atom 3 moved on by two steps.
    const std::vector<core::ParsedBond> chain{{0, 1, core::BondType::Single},
                                              {4, 2, core::BondType::Single},
                                              {1, 3, core::BondType::Single},
                                              {3, 4, core::BondType::Single}};
    // Bond 1-2 stays, 2 now goes to the first copy, the copies join each other, and the bond to
    // atom 3 (index 2) moves to the last copy (index 4).
    EXPECT_EQ(pentane.bonds, chain);
    const std::vector<double> expectedX{0.0, 1.5, 3.0, 4.5, 6.0};
    const std::vector<double> xs = sortedX(pentane);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], expectedX[i], 1e-6);
    }
    // Atom 3 started at 3.0 and now lies at 6.0, two steps further on.
    EXPECT_NEAR(pentane.atoms[2].x - pentane.atoms[0].x, 6.0, 1e-6);
}

TEST(CdxmlBrackets, GroupWithNoBondOutIsCopiedSideBySide)
{
    // Ethane inside an abbreviation with no attachment point; the bracket names the
    // abbreviation, so it covers both of its atoms.
    const std::string ethaneGroup = node(10, 100, 100, "NodeType=\"Nickname\"",
                                         fragment(node(11, 100, 100) + node(12, 114.4, 100) + bond(11, 12)));
    const core::ImportResult result = formats_cdxml::readCdxml(
        document(fragment(ethaneGroup) + bracket("MultipleGroup", "10", "RepeatCount=\"2\"")));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << result.details;
    const core::ParsedStructure& twoEthanes = result.structures.front();
    // With no bond out, the copy joins nothing: four atoms and only the two inner bonds.
    ASSERT_EQ(twoEthanes.atoms.size(), 4u);
    EXPECT_EQ(twoEthanes.bonds.size(), 2u);
    // The copy stands the group's width plus 30 units to the right: (14.4 + 30) / 14.4 bond lengths.
    EXPECT_NEAR(twoEthanes.atoms[2].x - twoEthanes.atoms[0].x, 1.5 * 44.4 / 14.4, 1e-6);
}

TEST(CdxmlBrackets, RepeatOfOneChangesNothing)
{
    // Counts of 1 and 1.0 are both taken as whole numbers. A count-1 bracket over the unknown id
    // 404 is accepted, unlike the 404 brackets below with no count or a count of 2.
    const core::ImportResult result = formats_cdxml::readCdxml(
        document(fragment(propane()) + bracket("MultipleGroup", "2", "RepeatCount=\"1\"") +
                 bracket("MultipleGroup", "404", "RepeatCount=\"1.0\"")));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.structures.front().atoms.size(), 3u);
}

TEST(CdxmlBrackets, RepeatsThatCannotBeFollowedAreRefused)
{
    const std::string cannotFollow =
        "This file repeats a group in brackets in a way Tessaform cannot follow, so none of it was imported.";
    std::string ring;
    for (int i = 0; i < 6; ++i) {
        // Alternate atoms are raised by 10, and (i + 1) % 6 closes the ring with the bond from 6
        // to 1, so the bracketed atom 3 has its two bonds out inside the ring.
        ring += node(1 + i, 100 + 14.4 * i, 100 + (i % 2) * 10) + bond(1 + i, 1 + (i + 1) % 6);
    }
    // One bond out (terminal atom 3) and three bonds out (atom 2 with branch 4) are refused, while
    // none and two are expanded in the tests above. A missing count, a count of 0 and 2.5 share a
    // message, but a missing count over no atom gets the general one. A bond from atom 1 in the
    // first fragment to node 7 in the second is reported as a bond between structures.
    expectRefusals({
        {"one bond out of the group",
         document(fragment(propane()) + bracket("MultipleGroup", "3", "RepeatCount=\"2\"")), cannotFollow},
        {"three bonds out of the group",
         document(fragment(propane() + node(4, 114.4, 114.4) + bond(2, 4)) +
                  bracket("MultipleGroup", "2", "RepeatCount=\"2\"")),
         cannotFollow},
        {"group that falls apart",
         document(fragment(propane()) + bracket("MultipleGroup", "1 3", "RepeatCount=\"2\"")), cannotFollow},
        {"an atom repeated by two brackets",
         document(fragment(propane()) + bracket("MultipleGroup", "2", "RepeatCount=\"2\"") +
                  bracket("MultipleGroup", "2", "RepeatCount=\"2\"")),
         cannotFollow},
        {"inside a ring", document(fragment(ring) + bracket("MultipleGroup", "3", "RepeatCount=\"2\"")),
         "This file repeats a group in brackets inside a ring, which Tessaform cannot lay out, so none of it was "
         "imported."},
        {"no repeat count", document(fragment(propane()) + bracket("MultipleGroup", "2")),
         "This file repeats a group in brackets without saying a whole number of times, so none of it was imported."},
        {"repeat count of zero",
         document(fragment(propane()) + bracket("MultipleGroup", "2", "RepeatCount=\"0\"")),
         "This file repeats a group in brackets without saying a whole number of times, so none of it was imported."},
        {"repeat count with a fraction",
         document(fragment(propane()) + bracket("MultipleGroup", "2", "RepeatCount=\"2.5\"")),
         "This file repeats a group in brackets without saying a whole number of times, so none of it was imported."},
        {"no repeat count, covering no atom", document(fragment(propane()) + bracket("MultipleGroup", "404")),
         cannotFollow},
        {"repeat of two covering no atom",
         document(fragment(propane()) + bracket("MultipleGroup", "404", "RepeatCount=\"2\"")), cannotFollow},
        {"bond out to another structure",
         document(fragment(propane() + bond(7, 1)) + fragment(node(7, 0, 200)) +
                  bracket("MultipleGroup", "1 2", "RepeatCount=\"2\"")),
         "Structure 1 of this file has a bond to the atom with id 7, which is not an atom of the same structure, so "
         "none of it was imported."},
    });
}

TEST(CdxmlBrackets, ExpansionPastTheAtomLimitGivesTheTrueSum)
{
    struct Case {
        const char* repeatCount;
        const char* message;
    };
    // Ten atoms are repeated next to a separate chain of 40, so the total is 40 + 10 × count: 1040
    // for 100, and 10000000040 for 1000000000, stated exactly in the message.
    const Case cases[] = {
        {"100",
         "This file describes 1040 atoms. Tessaform draws structures of up to 1000 atoms, so none of it was "
         "imported."},
        // (n - 1) times the group size is past any 32-bit count.
        {"1000000000",
         "This file describes 10000000040 atoms. Tessaform draws structures of up to 1000 atoms, so none "
         "of it was imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeatCount);
        std::string objectIds;
        for (int id = 1; id <= 10; ++id) {
            // Ids 1 to 10 cover the whole first chain; the list keeps its trailing space.
            objectIds += std::to_string(id) + " ";
        }
        const std::string file =
            document(chainFragment(1, 10) + chainFragment(100, 40) +
                     bracket("MultipleGroup", objectIds, "RepeatCount=\"" + std::string(c.repeatCount) + "\""));
        EXPECT_EQ(formats_cdxml::readCdxml(file).message, c.message);
    }
}

TEST(CdxmlBrackets, OtherBracketsAreDroppedWithANote)
{
    const std::string once =
        ", which Tessaform cannot draw, so it was imported once, as drawn, without the brackets.";
    const std::string each =
        " in brackets, which Tessaform cannot draw, so each was imported once, as drawn, without "
        "the brackets.";
    // A single bracket gets the "once" wording and several in one structure get a counted "each".
    // An SRU label is quoted trimmed, so " n " shows as "n". Mixed kinds are called parts of a
    // structure, and brackets in different structures give one sentence per numbered structure.
    const FileCase cases[] = {
        {"one labelled repeating unit", document(fragment(propane()) + bracket("SRU", "2", "SRULabel=\" n \"")),
         "This file draws a repeating unit in brackets (\"n\")" + once},
        {"one unlabelled repeating unit", document(fragment(propane()) + bracket("SRU", "2")),
         "This file draws a repeating unit in brackets" + once},
        {"one other bracket", document(fragment(propane()) + bracket("Copolymer", "1 2")),
         "This file draws part of a structure in brackets" + once},
        {"two repeating units", document(fragment(propane()) + bracket("SRU", "1") + bracket("SRU", "3")),
         "This file draws 2 repeating units" + each},
        {"a repeating unit and another bracket",
         document(fragment(propane()) + bracket("SRU", "1") + bracket("Generic", "3")),
         "This file draws 2 parts of a structure" + each},
        {"one note per structure",
         document(fragment(propane()) + fragment(node(7, 0, 200)) + bracket("SRU", "1") + bracket("SRU", "7")),
         "Structure 1 of this file draws a repeating unit in brackets" + once +
             " Structure 2 of this file draws a repeating unit in brackets" + once},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = formats_cdxml::readCdxml(c.file);
        // These usages are not refused. Each note is of the repeating-unit kind, nothing is listed
        // as dropped formatting, and the first structure keeps its three drawn atoms.
        EXPECT_EQ(result.status, core::ResultStatus::Ok);
        EXPECT_EQ(result.message, c.message);
        ASSERT_FALSE(result.notes.empty());
        for (const core::ImportNote& note : result.notes) {
            EXPECT_EQ(note.kind, core::ImportNoteKind::RepeatingUnitImportedOnce);
        }
        EXPECT_TRUE(result.droppedFormatting.empty());
        EXPECT_EQ(result.structures.front().atoms.size(), 3u) << "imported as drawn";
    }
}

}  // namespace
