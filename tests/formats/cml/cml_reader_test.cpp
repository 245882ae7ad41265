/*
 * Tests the CML plug-in's importStructure on whole documents. It covers which molecule elements
 * become structures, the array form and namespace prefixes, notes on unpaired electrons, and
 * refusals whose messages must match word for word. Every test uses the one shared plug-in, and
 * the helpers only build CML text. expectRefusals runs each refusal case under its name, so a
 * failure shows which case failed.
 */
#include "formats/cml/cml_format_plugin.h"

#include "tests/test_support/cml_text.h"
#include "tests/test_support/import_expectations.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

const formats_cml::CmlFormatPlugin kPlugin;

struct RefusalCase {
    const char* name;
    std::string text;
    std::string message;
};

void expectRefusals(const std::vector<RefusalCase>& cases)
{
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectImportRefused(kPlugin.importStructure(c.text), c.message);
    }
}

std::string carbons(int count, int firstId)
{
    // For example, carbons(2, 1) gives a1 at x 0 and a2 at x 1.5, all on y 0.
    std::string atoms;
    for (int i = 0; i < count; ++i) {
        atoms += cmlAtom("a" + std::to_string(firstId + i), "C", 1.5 * i, 0.0);
    }
    return atoms;
}

TEST(CmlReader, ReadsEveryMoleculeWithAnAtomArray)
{
    // Three molecule elements: the middle one has no atom array and is skipped, so two structures
    // come back. Comments before and between atoms are ignored.
    const std::string text =
        cmlDocument("<!-- two molecules -->\n" +
                    cmlMolecule(cmlAtom("a1", "C", 0.0, 0.0) + "<!-- between -->\n" + cmlAtom("a2", "O", 1.5, 0.0),
                                cmlBond("a1", "a2", "2")) +
                    "<molecule id=\"no-array\"/>\n" + cmlMolecule(cmlAtom("b1", "N", 0.0, 0.0)));
    const core::ImportResult result = kPlugin.importStructure(text);
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    // An ordinary read leaves no message.
    EXPECT_TRUE(result.message.empty());
    ASSERT_EQ(result.structures.size(), 2u);
    const core::ParsedStructure& formaldehyde = result.structures[0];
    ASSERT_EQ(formaldehyde.atoms.size(), 2u);
    EXPECT_EQ(formaldehyde.atoms[1].symbol, "O");
    ASSERT_EQ(formaldehyde.bonds.size(), 1u);
    EXPECT_EQ(formaldehyde.bonds[0].kind, core::BondType::Double);
    EXPECT_EQ(result.structures[1].atoms[0].symbol, "N");
}

TEST(CmlReader, ArrayFormAndPrefixesReadLikeElements)
{
    // Every element and attribute carries the cml: prefix. The atom array gives a1 and a2 as
    // space-separated columns plus a child atom a3. The bond array gives one bond in columns, with
    // order "T", and one child bond.
    const std::string prefixed =
        "<cml:cml xmlns:cml=\"http://www.xml-cml.org/schema\"><cml:molecule>"
        "<cml:atomArray cml:atomID=\"a1 a2\" cml:elementType=\"C N\" cml:x2=\"0 1.5\" cml:y2=\"0 0\">"
        "<cml:atom cml:id=\"a3\" cml:elementType=\"O\" cml:x2=\"3\" cml:y2=\"0\"/></cml:atomArray>"
        "<cml:bondArray cml:atomRef1=\"a1\" cml:atomRef2=\"a2\" cml:order=\"T\">"
        "<cml:bond cml:atomRefs2=\"a1 a3\" cml:order=\"1\"/></cml:bondArray></cml:molecule></cml:cml>";
    const core::ImportResult result = kPlugin.importStructure(prefixed);
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    ASSERT_EQ(result.structures.size(), 1u);
    const core::ParsedStructure& parsed = result.structures[0];
    // The column atoms come first, then the child atom.
    ASSERT_EQ(parsed.atoms.size(), 3u);
    EXPECT_EQ(parsed.atoms[0].symbol, "C");
    EXPECT_EQ(parsed.atoms[1].symbol, "N");
    EXPECT_EQ(parsed.atoms[2].symbol, "O");
    ASSERT_EQ(parsed.bonds.size(), 2u);
    // The column bond comes first, and the upper-case "T" reads as triple.
    EXPECT_EQ(parsed.bonds[0].kind, core::BondType::Triple);
    EXPECT_EQ(parsed.bonds[1].kind, core::BondType::Single);
}

TEST(CmlReader, UnplacedUnpairedElectronsAreNoted)
{
    struct Case {
        std::string atomExtra;
        std::string message;
    };
    // The molecule's spin multiplicity of 3 means 2 unpaired electrons. With no atom multiplicity,
    // neither electron is placed. An atom multiplicity of 2 places 1 and leaves 1 over.
    // Multiplicity 3 on the atom places both, so there is no message.
    const Case cases[] = {
        {"", "This file says it carries unpaired electrons but not on which atom, so the structure was imported "
             "without them."},
        {" spinMultiplicity=\"2\"",
         "This file says it carries 2 unpaired electrons but places only 1 on its atoms, "
         "so the structure was imported without the others."},
        {" spinMultiplicity=\"3\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atomExtra);
        const std::string text =
            cmlDocument(cmlMolecule(cmlAtom("a1", "C", 0.0, 0.0, c.atomExtra) + cmlAtom("a2", "C", 1.5, 0.0),
                                    cmlBond("a1", "a2"), " spinMultiplicity=\"3\""));
        const core::ImportResult result = kPlugin.importStructure(text);
        // Unplaced electrons give a note, not a refusal: the status stays Ok and the structure is
        // kept.
        EXPECT_EQ(result.status, core::ResultStatus::Ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.structures.size(), 1u);
        if (!c.message.empty()) {
            const std::vector<core::ImportNote> notes = {
                {core::ImportNoteKind::UnpairedElectronsNotPlaced, c.message}};
            EXPECT_EQ(result.notes, notes);
        }
    }
}

TEST(CmlReader, RefusesWhatItCannotRead)
{
    const std::string halfFile = cmlFile(carbons(3, 1));
    // A +1 nitrogen bonded to five carbons, more bonds than it can form.
    std::string fiveBonds = cmlAtom("a1", "N", 0.0, 0.0, " formalCharge=\"+1\"");
    std::string fiveBondLines;
    for (int i = 2; i <= 6; ++i) {
        fiveBonds += cmlAtom("a" + std::to_string(i), "C", i, 1.0);
        fiveBondLines += cmlBond("a1", "a" + std::to_string(i));
    }
    // Each molecule has 400 atoms, under the limit, but together the 1200 atoms exceed 1000, so
    // the limit counts the whole file. The ids run a1–a400, a401–a800 and a801–a1200.
    const std::string threeMolecules = cmlDocument(cmlMolecule(carbons(400, 1)) + cmlMolecule(carbons(400, 401)) +
                                                   cmlMolecule(carbons(400, 801)));
    // In the short-column case there are three ids but two x2 values. In the bond-array case there
    // are two first atoms, two second atoms and no orders. In the second-molecule case, the empty
    // atom array of molecule 2 refuses the whole file even though molecule 1 is fine. The UTF-16
    // string is given an explicit length of 12 because it holds NUL bytes, which would otherwise
    // end it early. The size case adds 64 MiB of spaces to a small file.
    expectRefusals({
        {"reaction", cmlDocument(cmlMolecule(carbons(1, 1)) + "<reactionList/>\n"),
         "This file describes a reaction, and Tessaform draws structures, not reactions, so none of it was "
         "imported."},
        {"CML 1 builtins", cmlFile("<atom id=\"a1\"><string builtin=\"elementType\">C</string></atom>\n"),
         "This file is written in CML 1's older form (properties given as \"builtin\" children), which Tessaform "
         "does not read, so none of it was imported."},
        {"array without ids", cmlDocument("<molecule><atomArray elementType=\"C C\"/></molecule>"),
         "This file's atom array lists its atoms' properties but not their ids (\"atomID\"), so its bonds cannot "
         "say which atom they join and none of it was imported."},
        {"short column",
         cmlDocument("<molecule><atomArray atomID=\"a1 a2 a3\" elementType=\"C C C\" x2=\"0 1\"/></molecule>"),
         "This file's atom array lists 3 atoms but 2 values for \"x2\", so it cannot say which value belongs to "
         "which atom and none of it was imported."},
        {"bond array without orders",
         cmlDocument("<molecule><atomArray atomID=\"a1 a2\" elementType=\"C C\"/>"
                     "<bondArray atomRef1=\"a1 a2\" atomRef2=\"a2 a1\"/></molecule>"),
         "This file's bond array lists different numbers of first atoms, second atoms and bond orders, so it "
         "cannot say which bond is which and none of it was imported."},
        {"bond naming one atom", cmlFile(carbons(2, 1), "<bond atomRefs2=\"a1\" order=\"1\"/>\n"),
         "A bond in this file does not name exactly two atoms, so none of it was imported."},
        {"no atom arrays", cmlDocument("<molecule id=\"m1\"/>"),
         "This file contains no structures, so nothing was imported."},
        {"too many atoms", threeMolecules,
         "This file describes 1200 atoms. Tessaform draws structures of up to 1000 atoms, so none of it was "
         "imported."},
        {"chemistry failure", cmlFile(fiveBonds, fiveBondLines),
         "This file gives atom \"a1\" more bonds than a nitrogen with a charge of +1 can form, so none of it was "
         "imported."},
        {"second molecule", cmlDocument(cmlMolecule(carbons(1, 1)) + "<molecule><atomArray/></molecule>"),
         "Molecule 2 of this file contains no atoms, so none of it was imported."},
        {"truncated", halfFile.substr(0, halfFile.size() / 2),
         "This file is not well-formed XML: its markup breaks on line 5, so none of it was imported."},
        {"UTF-16 bytes", std::string("\xff\xfe<\0c\0m\0l\0>\0", 12),
         "This file is not well-formed XML: its markup breaks on line 1, so none of it was imported."},
        {"larger than any chemistry file", cmlFile(carbons(1, 1)) + std::string(64u * 1024u * 1024u, ' '),
         "This file is larger than 64 MB, far larger than any chemistry file, so none of it was imported."},
    });
}

TEST(CmlReader, ChemistryFailureKeepsTheLibrarysWordsAsDetails)
{
    // Five bonds on an uncharged carbon.
    std::string atoms = cmlAtom("a1", "C", 0.0, 0.0);
    std::string bonds;
    for (int i = 2; i <= 6; ++i) {
        atoms += cmlAtom("a" + std::to_string(i), "C", i, 1.0);
        bonds += cmlBond("a1", "a" + std::to_string(i));
    }
    const core::ImportResult result = kPlugin.importStructure(cmlFile(atoms, bonds));
    EXPECT_EQ(result.message,
              "This file gives atom \"a1\" more bonds than an uncharged carbon can form, so none of "
              "it was imported.");
    // The message is the plug-in's own sentence, while the library's error text, which mentions
    // valence, is kept as the details.
    EXPECT_NE(result.details.find("valence"), std::string::npos) << result.details;
}

TEST(CmlReader, NestingFarBeyondAnyChemistryFileIsRefusedWithoutACrash)
{
    std::string abyss = "<cml>";
    // 100000 molecule elements nested under the root, none of them closed, make 100001 levels.
    for (int i = 0; i < 100000; ++i) {
        abyss += "<molecule>";
    }
    const core::ImportResult result = kPlugin.importStructure(abyss);
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    // The refusal names the depth rather than the unclosed markup, and it leaves no details.
    EXPECT_EQ(result.message, "This file nests its elements 100001 levels deep, far more than any chemistry file "
                              "needs, so none of it was imported.");
    EXPECT_TRUE(result.details.empty());
}

TEST(CmlReader, EntitiesAreNeverExpanded)
{
    std::string entities = "<!DOCTYPE cml [\n<!ENTITY lol \"lol\">\n";
    // Each of the nine levels refers ten times to the level below, so expanding lol9 would take
    // 10^9 copies of "lol".
    for (int level = 1; level <= 9; ++level) {
        entities += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            entities += "&lol" + (level == 1 ? std::string() : std::to_string(level - 1)) + ";";
        }
        entities += "\">\n";
    }
    entities += "]>\n";
    const std::string text = "<?xml version=\"1.0\"?>\n" + entities +
                             "<cml><molecule><atomArray><atom id=\"a1\" elementType=\"&lol9;\"/></atomArray>"
                             "</molecule></cml>\n";
    const core::ImportResult result = kPlugin.importStructure(text);
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    // Read literally: the reference is the element's name, not a billion "lol"s.
    EXPECT_EQ(result.message,
              "This file uses \"&lol9;\" for atom \"a1\", which is not an element Tessaform can draw, "
              "so none of it was imported.");
}

TEST(CmlReader, BytesThatAreNotUtf8AreRefusedWithASentence)
{
    // The element type holds bytes that are not valid UTF-8.
    const std::string text = cmlFile(cmlAtom("a1", "C\xff\xc3", 0.0, 0.0));
    const core::ImportResult result = kPlugin.importStructure(text);
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    // The bytes are quoted back unchanged, in the same sentence used for any unknown element
    // symbol.
    EXPECT_EQ(result.message,
              "This file uses \"C\xff\xc3\" for atom \"a1\", which is not an element Tessaform can "
              "draw, so none of it was imported.");
}

}  // namespace
