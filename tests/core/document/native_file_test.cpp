/*
 * Tests the native text format end to end: formatNativeFile writes content as a magic line
 * followed by counted atom, bond and metadata sections, and readNativeStream parses that text back
 * into a NativeReadResult. The result's status tells bad magic, unsupported version, malformed
 * text and content refused by validateNativeContent apart. Most tests start from one known good
 * file and change a single line, so each failure points to one rule. Other tests go through
 * Document and writeNativeFile on disk, where a save passes through a .part file and leaves the
 * old target untouched when it fails.
 */
#include "core/document/native_file.h"

#include "core/document/document.h"
#include "core/document/document_limits.h"

#include "tests/test_support/cage_drawings.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using core::NativeReadStatus;

// Reads from a string stream, so each case reads exactly the given bytes and the file system plays
// no part.
core::NativeReadResult readText(const std::string& text)
{
    std::istringstream in(text);
    return core::readNativeStream(in);
}

// A valid version 2 file with two atoms, one bond and one metadata line; tests
// replace one line of it to show one fault.
std::string sampleFile(const std::string& atom1 = "ATOM 1 C 0 0 _ _ _ _",
                       const std::string& atom2 = "ATOM 2 O 1.5 -2 -1 _ 0 17",
                       const std::string& bond = "BOND 1 1 2 DOUBLE")
{
    // After the coordinates, an atom line holds charge, radicals, implicit hydrogens and isotope,
    // with _ for unset, matching the field order in sampleContent. The metadata line keeps its
    // leading, inner and trailing spaces, so the reader must not trim it.
    return "KESTRAVIN_NATIVE 2\nATOM_COUNT 2\n" + atom1 + "\n" + atom2 + "\nBOND_COUNT 1\n" + bond +
           "\nMETADATA_COUNT 1\n  kept  as is \n";
}

core::NativeFileContent sampleContent()
{
    core::NativeFileContent content;
    // The empty braces leave every override unset, which formats as four _ fields.
    content.atoms.push_back({1, "C", 0.0, 0.0, {}});
    // A hydrogen count of 0 is a stated value, distinct from unset, so it is written as 0 and not
    // as _.
    content.atoms.push_back({2, "O", 1.5, -2.0, {-1, std::nullopt, 0u, 17u}});
    content.bonds.push_back({1, 1, 2, core::BondType::Double});
    content.metadata.push_back("  kept  as is ");
    return content;
}

TEST(NativeFile, WritesTheDocumentedText)
{
    // The comparison is byte for byte, so the number forms 0, 1.5 and -2 and the final line end
    // must all match sampleFile exactly.
    EXPECT_EQ(core::formatNativeFile(sampleContent()), sampleFile());
    // Empty content still writes all three count lines with 0, so the reader always finds every
    // section.
    EXPECT_EQ(core::formatNativeFile({}), "KESTRAVIN_NATIVE 2\nATOM_COUNT 0\nBOND_COUNT 0\nMETADATA_COUNT 0\n");
}

TEST(NativeFile, ReadsWhatItWrites)
{
    const auto result = readText(sampleFile());
    ASSERT_EQ(result.status, NativeReadStatus::Ok);
    EXPECT_EQ(result.content, sampleContent());
}

TEST(NativeFile, CrLfAndExtraWhitespaceReadLikeLf)
{
    // Adds a tab, a double space and trailing spaces to the first atom line. Fields split on any
    // run of whitespace.
    std::string text = sampleFile("ATOM\t1  C 0 0 _ _ _ _   ");
    std::string crlf;
    // Turns every LF into CRLF, including the one after the metadata line. The metadata still
    // compares equal, so the CR is taken as part of the line end and the trailing spaces before it
    // are kept.
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto result = readText(crlf);
    ASSERT_EQ(result.status, NativeReadStatus::Ok);
    EXPECT_EQ(result.content, sampleContent());
}

TEST(NativeFile, VersionOneAtomsHaveNoIsotope)
{
    // In version 1 an atom line has only charge, radicals and hydrogens after its coordinates,
    // here with radicals set to 2, and no isotope field.
    const std::string atoms = "ATOM_COUNT 1\nATOM 4 C 1 2 _ 2 _\nBOND_COUNT 0\nMETADATA_COUNT 0\n";
    const auto v1 = readText("KESTRAVIN_NATIVE 1\n" + atoms);
    ASSERT_EQ(v1.status, NativeReadStatus::Ok);
    ASSERT_EQ(v1.content.atoms.size(), 1u);
    EXPECT_EQ(v1.content.atoms[0].overrides,
              (core::AtomPropertyOverrides{std::nullopt, 2, std::nullopt, std::nullopt}));
    // Under version 2 the same seven-field line lacks its isotope and is malformed, so the
    // expected field count depends on the version.
    EXPECT_EQ(readText("KESTRAVIN_NATIVE 2\n" + atoms).status, NativeReadStatus::Malformed);
}

TEST(NativeFile, ReportsEachOutcome)
{
    struct Case {
        const char* name;
        std::string text;
        NativeReadStatus status;
    };
    const std::string tail = "ATOM_COUNT 0\nBOND_COUNT 0\nMETADATA_COUNT 0\n";
    // The statuses follow the reading stages. A first line other than the magic word and one
    // integer is BadMagic, and a version such as 3 or -1 is UnsupportedVersion. Broken syntax,
    // including a signed id, ? or inf as a coordinate, or a lower-case bond type, is Malformed.
    // Well-formed values that break a rule, such as id 0, a duplicate id, an unknown element or an
    // out-of-range count, give ValidationFailed.
    const Case cases[] = {
        {"empty file", "", NativeReadStatus::BadMagic},
        {"other magic", "KESTRAVIN 2\n" + tail, NativeReadStatus::BadMagic},
        {"version word", "KESTRAVIN_NATIVE two\n" + tail, NativeReadStatus::BadMagic},
        {"magic with extra token", "KESTRAVIN_NATIVE 2 x\n" + tail, NativeReadStatus::BadMagic},
        {"version 3", "KESTRAVIN_NATIVE 3\n" + tail, NativeReadStatus::UnsupportedVersion},
        {"version -1", "KESTRAVIN_NATIVE -1\n" + tail, NativeReadStatus::UnsupportedVersion},
        {"missing count", "KESTRAVIN_NATIVE 2\n", NativeReadStatus::Malformed},
        {"count promises more atoms", "KESTRAVIN_NATIVE 2\nATOM_COUNT 3\nATOM 1 C 0 0 _ _ _ _\n",
         NativeReadStatus::Malformed},
        {"missing metadata line", "KESTRAVIN_NATIVE 2\nATOM_COUNT 0\nBOND_COUNT 0\nMETADATA_COUNT 1\n",
         NativeReadStatus::Malformed},
        {"signed atom id", sampleFile("ATOM +1 C 0 0 _ _ _ _"), NativeReadStatus::Malformed},
        {"lower-case bond type",
         sampleFile("ATOM 1 C 0 0 _ _ _ _", "ATOM 2 O 1.5 -2 -1 _ 0 17", "BOND 1 1 2 double"),
         NativeReadStatus::Malformed},
        {"non-finite coordinate written as ?", sampleFile("ATOM 1 C ? 0 _ _ _ _"), NativeReadStatus::Malformed},
        {"infinite coordinate", sampleFile("ATOM 1 C inf 0 _ _ _ _"), NativeReadStatus::Malformed},
        {"atom id 0", sampleFile("ATOM 0 C 0 0 _ _ _ _"), NativeReadStatus::ValidationFailed},
        {"duplicate atom id", sampleFile("ATOM 2 C 0 0 _ _ _ _"), NativeReadStatus::ValidationFailed},
        {"unknown element", sampleFile("ATOM 1 Xx 0 0 _ _ _ _"), NativeReadStatus::ValidationFailed},
        {"charge 128", sampleFile("ATOM 1 C 0 0 128 _ _ _"), NativeReadStatus::ValidationFailed},
        {"radicals -1", sampleFile("ATOM 1 C 0 0 _ -1 _ _"), NativeReadStatus::ValidationFailed},
        {"hydrogens 256", sampleFile("ATOM 1 C 0 0 _ _ 256 _"), NativeReadStatus::ValidationFailed},
        {"isotope 0", sampleFile("ATOM 1 C 0 0 _ _ _ 0"), NativeReadStatus::ValidationFailed},
        {"bond to itself", sampleFile("ATOM 1 C 0 0 _ _ _ _", "ATOM 2 O 1.5 -2 -1 _ 0 17", "BOND 1 2 2 SINGLE"),
         NativeReadStatus::ValidationFailed},
        {"bond to unknown atom",
         sampleFile("ATOM 1 C 0 0 _ _ _ _", "ATOM 2 O 1.5 -2 -1 _ 0 17", "BOND 1 1 9 SINGLE"),
         NativeReadStatus::ValidationFailed},
        {"bond id 0", sampleFile("ATOM 1 C 0 0 _ _ _ _", "ATOM 2 O 1.5 -2 -1 _ 0 17", "BOND 0 1 2 SINGLE"),
         NativeReadStatus::ValidationFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readText(c.text);
        EXPECT_EQ(result.status, c.status);
        // A failed read returns empty content, never the records read before the fault.
        if (result.status != NativeReadStatus::Ok) {
            EXPECT_EQ(result.content, core::NativeFileContent{});
        }
    }
}

TEST(NativeFile, RefusesASecondBondBetweenTheSameAtomsInEitherDirection)
{
    auto content = sampleContent();
    // The endpoints are reversed, and the pair still counts as the same as bond 1.
    content.bonds.push_back({2, 2, 1, core::BondType::Single});
    EXPECT_FALSE(core::validateNativeContent(content));
    content.bonds.back() = {2, 1, 2, core::BondType::Single};
    EXPECT_FALSE(core::validateNativeContent(content));
    // Atom and bond ids are separate spaces.
    content.bonds.pop_back();
    // Bond id 2 is also an atom's id, and the content is still valid.
    content.bonds[0].id = 2;
    EXPECT_TRUE(core::validateNativeContent(content));
}

// A native file is as hostile as any import: an atom bonded to more others than
// any molecule bonds one, or a part far denser in rings than any cage, would hold
// ring perception for minutes once loaded.
TEST(NativeFile, RefusesBondGraphsNoMoleculeHas)
{
    // Atom 1 bonded to atoms 2 through 21 has 20 bonds and is accepted. The bond from atom 22
    // makes it 21 and is refused.
    core::NativeFileContent star;
    for (core::AtomId i = 1; i <= 22; ++i)
        star.atoms.push_back({i, "C", 70.0 * static_cast<double>(i), 0.0, {}});
    for (core::AtomId i = 2; i <= 21; ++i)
        star.bonds.push_back({i, 1, i, core::BondType::Single});
    EXPECT_TRUE(core::validateNativeContent(star));
    star.bonds.push_back({22, 22, 1, core::BondType::Single});
    EXPECT_FALSE(core::validateNativeContent(star));
    // The reader applies the same check, so a file cannot load a graph that validation refuses.
    EXPECT_EQ(readText(core::formatNativeFile(star)).status, NativeReadStatus::ValidationFailed);

    // 67 atoms each bonded to the next five round a ring: 202 rings beyond them.
    core::NativeFileContent band;
    for (core::AtomId i = 1; i <= 67; ++i)
        band.atoms.push_back({i, "C", 70.0 * static_cast<double>(i), 0.0, {}});
    // Atom i+1 is bonded to the next five atoms modulo 67, so atom 67 joins atoms 1 through 5.
    // That gives 335 bonds with ids 1 to 335, and every atom has 10 neighbours, far below the
    // star's limit, so only ring density can fail here.
    for (core::AtomId i = 0; i < 67; ++i) {
        for (core::AtomId step = 1; step <= 5; ++step)
            band.bonds.push_back({band.bonds.size() + 1, i + 1, (i + step) % 67 + 1, core::BondType::Single});
    }
    EXPECT_EQ(readText(core::formatNativeFile(band)).status, NativeReadStatus::ValidationFailed);
}

// Cages with more rings than atoms are drawn like any structure, so they are saved
// and opened again like any.
TEST(NativeFile, SavedCagesOpenAgain)
{
    struct Case {
        const char* name;
        core::ParsedStructure cage;
    };
    const Case cases[] = {
        {"five carbons each bonded to the other four", test_support::completeGraphOfFiveCarbons()},
        {"the B12 icosahedron", test_support::boronIcosahedron()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        // Lays the cage out as a Document at canvas scale. The assert that follows checks that no
        // bond was lost, so the save really holds every ring.
        const auto drawn = test_support::documentFromParsed({c.cage}, test_support::kAtCanvasScale);
        ASSERT_EQ(drawn->structure.bonds.size(), c.cage.bonds.size());
        ASSERT_TRUE(drawn->saveNativeFile(dir.file("cage.tsfm")));

        core::Document reopened;
        ASSERT_EQ(reopened.loadNativeFile(dir.file("cage.tsfm")), NativeReadStatus::Ok);
        // Atoms and bonds must compare equal after the reopen, not just match in number.
        EXPECT_EQ(reopened.structure.atoms, drawn->structure.atoms);
        EXPECT_EQ(reopened.structure.bonds, drawn->structure.bonds);
    }
}

// A count above what a document may hold is refused at its count line, before a
// line it announces is read or a record is built, whether or not the lines follow.
TEST(NativeFile, RefusesCountsAboveTheDocumentLimitsAtTheirCountLine)
{
    struct Case {
        const char* name;
        std::string text;
        NativeReadStatus status;
    };
    const std::string magic = "KESTRAVIN_NATIVE 2\n";
    const std::string noAtoms = magic + "ATOM_COUNT 0\n";
    // Builds one count line, such as "BOND_COUNT 5\n".
    const auto count = [](const char* keyword, std::uint64_t n) {
        return std::string(keyword) + " " + std::to_string(n) + "\n";
    };
    // None of these texts has the announced lines, so ValidationFailed shows the count alone was
    // judged. The last case, exactly at the limit, passes its count line and then fails only for
    // the missing lines, as Malformed.
    const Case cases[] = {
        {"atoms", magic + count("ATOM_COUNT", core::kMostDocumentAtoms + 1), NativeReadStatus::ValidationFailed},
        {"bonds", noAtoms + count("BOND_COUNT", core::kMostDocumentBonds + 1), NativeReadStatus::ValidationFailed},
        {"metadata lines",
         noAtoms + "BOND_COUNT 0\n" + count("METADATA_COUNT", core::kMostNativeMetadataLines + 1),
         NativeReadStatus::ValidationFailed},
        {"largest count a 64-bit id holds", magic + "ATOM_COUNT 18446744073709551615\n",
         NativeReadStatus::ValidationFailed},
        {"atoms at the limit, lines missing", magic + count("ATOM_COUNT", core::kMostDocumentAtoms),
         NativeReadStatus::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readText(c.text).status, c.status);
    }
}

TEST(NativeFile, ReadsAFileOfAsManyAtomsAsADocumentHolds)
{
    core::NativeFileContent content;
    // x cycles through 1000 columns and y moves up one row every 1000 atoms, on a 70-unit grid.
    for (core::AtomId id = 1; id <= core::kMostDocumentAtoms; ++id)
        content.atoms.push_back(
            {id, "C", 70.0 * static_cast<double>(id % 1000), 70.0 * static_cast<double>(id / 1000), {}});
    const std::string atLimit = core::formatNativeFile(content);
    EXPECT_EQ(readText(atLimit).status, NativeReadStatus::Ok);

    // One atom past the limit fails validation even though every one of its lines is present.
    content.atoms.push_back({core::kMostDocumentAtoms + 1, "C", -70.0, 0.0, {}});
    EXPECT_EQ(readText(core::formatNativeFile(content)).status, NativeReadStatus::ValidationFailed);
}

// Every line ends with a line end, so a file cut anywhere, even inside its last
// metadata line, is refused rather than read as a shorter whole.
TEST(NativeFile, RefusesEveryCutOfAWholeFile)
{
    for (const std::string& whole : {sampleFile(), core::formatNativeFile({})}) {
        // Every proper prefix, from empty to one character short, must fail. The trace shows any
        // prefix that was read as Ok.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(whole.substr(0, length));
            EXPECT_NE(readText(whole.substr(0, length)).status, NativeReadStatus::Ok);
        }
        EXPECT_EQ(readText(whole).status, NativeReadStatus::Ok);
    }
    // Replaces the final LF with a CR. A lone CR does not end a line, so the last metadata line
    // counts as cut.
    const std::string cutAfterCarriageReturn = sampleFile().substr(0, sampleFile().size() - 1) + "\r";
    EXPECT_EQ(readText(cutAfterCarriageReturn).status, NativeReadStatus::Malformed);
    // Text after a complete file, even without a line end, is never read and cannot make the file
    // fail.
    EXPECT_EQ(readText(sampleFile() + "a line the reader never needs").status, NativeReadStatus::Ok);
}

TEST(NativeFile, IgnoresLinesAfterTheMetadata)
{
    const auto result = readText(sampleFile() + "anything at all\n");
    EXPECT_EQ(result.status, NativeReadStatus::Ok);
}

TEST(NativeFile, SavesAndOpensBackThroughTheFileSystem)
{
    test_support::TempDir dir;
    const auto path = dir.file("ring \xc3\xa9.tsfm");
    // A successful save leaves no sibling file named with .part appended.
    ASSERT_TRUE(core::writeNativeFile(path, sampleContent()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ring \xc3\xa9.tsfm.part")));
    core::Document opened;
    ASSERT_EQ(opened.loadNativeFile(path), NativeReadStatus::Ok);
    EXPECT_EQ(opened.nativeContent(), sampleContent());
    // A missing path and a directory both give CannotOpen, before any magic is checked.
    EXPECT_EQ(core::Document().loadNativeFile(dir.file("missing.tsfm")), NativeReadStatus::CannotOpen);
    EXPECT_EQ(core::Document().loadNativeFile(dir.path()), NativeReadStatus::CannotOpen);
}

TEST(NativeFile, RefusesToSaveANonFiniteCoordinateAndKeepsTheOldFile)
{
    test_support::TempDir dir;
    const auto path = dir.file("kept.tsfm");
    test_support::writeFile(path, "old contents\n");
    // Infinity and NaN are each refused. The old bytes stay as they were, and no .part file is
    // left behind.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        auto content = sampleContent();
        content.atoms[1].y = bad;
        EXPECT_FALSE(core::writeNativeFile(path, content));
        EXPECT_EQ(test_support::readFile(path), "old contents\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("kept.tsfm.part")));
    }
}

TEST(NativeFile, AFailedMoveKeepsTheTargetAndRemovesThePartFile)
{
    test_support::TempDir dir;
    // A folder is never replaced by a file.
    const auto target = dir.file("occupied.tsfm");
    std::filesystem::create_directories(target / "inside");
    // The result converts to bool, as the earlier ASSERT_TRUE shows, and also carries an outcome.
    // NotAFile marks a target that exists as a directory.
    EXPECT_EQ(core::writeNativeFile(target, sampleContent()).outcome, core::FileReplaceOutcome::NotAFile);
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("occupied.tsfm.part")));
}

}  // namespace
