/*
 * Tests the tab manager's import and export against real files in a temporary folder. They check
 * which files are refused and the title and text of each notice. They also check that an import is
 * one undo step, that an export leaves no partial file and no changed target on failure, and that
 * a busy tab does neither. The fixture replaces the import dialog hook with a function returning a
 * preset path and restores the real dialog in TearDown. It also closes any notices left open, so
 * one test's notices never reach the next test's checks.
 */
#include "app/file_dialogs.h"
#include "app/native_path.h"
#include "app/tab_manager.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"

#include "tests/test_support/tab_test_support.h"

#include "core/document/file_io.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// The path the replaced dialog hook returns. SetUp clears it before each test.
QString importPathAnswer;

// Ignores the parent widget and returns the preset path without showing a dialog.
QString answerImport(QWidget*)
{
    return importPathAnswer;
}

class FormatFileFlows : public test_support::TabManagerFixture {
protected:
    void SetUp() override
    {
        test_support::TabManagerFixture::SetUp();
        // Without the temporary folder, no file in these tests can be made.
        ASSERT_TRUE(files.isValid());
        app::askImportStructurePath = &answerImport;
        importPathAnswer.clear();
    }

    void TearDown() override
    {
        // Restores the real dialog before the base fixture tears down.
        app::askImportStructurePath = &app::importStructureDialog;
        closeNotices();
        test_support::TabManagerFixture::TearDown();
    }

    static void closeNotices()
    {
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
    }

    // An empty name gives the folder itself, which the directory listing below relies on.
    std::filesystem::path filePath(const std::string& name) const
    {
        return app::toNativePath(files.path()) / name;
    }

    void writeFile(const std::filesystem::path& path, const std::string& bytes) const
    {
        // The temporary stream truncates the file, writes the bytes and closes at the end of the
        // statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads every byte of the file, with no newline translation.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Ethanol's heavy atoms, drawn as a chain.
    void drawEthanol()
    {
        // Executes the commands straight on the document, bypassing the UI. The atoms get ids 1 to
        // 3, which the import test's id check relies on.
        core::Structure* structure = &document(0).structure;
        document(0).execute(std::make_unique<core::PlaceAtomCommand>(structure, "C", 0.0, 0.0));
        document(0).execute(std::make_unique<core::PlaceAtomCommand>(structure, "C", 70.0, 0.0));
        document(0).execute(std::make_unique<core::PlaceAtomCommand>(structure, "O", 140.0, 0.0));
        document(0).execute(std::make_unique<core::PlaceBondCommand>(structure, 1, 2, core::BondType::Single));
        document(0).execute(std::make_unique<core::PlaceBondCommand>(structure, 2, 3, core::BondType::Single));
    }

    QTemporaryDir files;
};

// A pipe named x.smi held the window forever and /dev/zero filled the memory:
// only regular files of bounded size are read.
TEST_F(FormatFileFlows, ImportReadsOnlyRegularFilesOfBoundedSize)
{
    // A pipe with a chemistry extension: the extension alone must not get it read.
    ASSERT_EQ(::mkfifo(filePath("x.smi").c_str(), 0600), 0);
    writeFile(filePath("big.sdf"), "");
    // Grows the file one byte past the read limit without writing its contents.
    std::filesystem::resize_file(filePath("big.sdf"), core::kLargestReadableFile + 1);
    struct Case {
        std::filesystem::path path;
        QString text;
    };
    const Case cases[] = {
        {filePath("x.smi"),
         "This is not a file with contents Tessaform can read but a folder, a device or a pipe, "
         "so nothing was imported."},
        {"/dev/zero", "This is not a file with contents Tessaform can read but a folder, a device or a pipe, so "
                      "nothing was imported."},
        {filePath("big.sdf"), "This file is larger than 64 MB, far larger than any chemistry file, so none of it "
                              "was imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Each case fails with exactly one notice, which is then closed before the next case.
        EXPECT_FALSE(manager->importFileReportingErrors(c.path));
        EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Import"});
        EXPECT_EQ(test_support::noticeTexts(), QStringList{c.text});
        closeNotices();
    }
    // None of the refusals placed an atom.
    EXPECT_TRUE(document(0).structure.atoms.empty());
}

TEST_F(FormatFileFlows, ImportPlacesBesideTheDrawingAsOneUndoStep)
{
    drawEthanol();
    const std::size_t stackBefore = document(0).undoStack.size();
    writeFile(filePath("benzene.smi"), "c1ccccc1\n");
    importPathAnswer = app::qstringFromPath(filePath("benzene.smi"));

    // The action asks the replaced hook for its path, so no dialog opens.
    window->importAction->trigger();

    const core::Structure& structure = document(0).structure;
    // The 3 drawn atoms plus benzene's 6 ring atoms give 9, added in one step.
    ASSERT_EQ(structure.atoms.size(), 9u);
    EXPECT_EQ(document(0).undoStack.size(), stackBefore + 1);
    for (const auto& [id, atom] : structure.atoms) {
        // Ids above 3 belong to the imported ring. Each must lie right of x = 140, the drawing's
        // rightmost atom.
        if (id > 3) {
            EXPECT_GT(atom.x, 140.0) << "imported atom " << id << " lies right of the drawing";
        }
    }
    EXPECT_EQ(test_support::drawnAtomLabels(*session(0).canvas).size(), 9u);
    // The import marks the untitled tab as modified.
    EXPECT_EQ(tabTexts(), QStringList{"Untitled*"});

    // One undo removes the whole import.
    manager->undo();
    EXPECT_EQ(document(0).structure.atoms.size(), 3u);
}

TEST_F(FormatFileFlows, ImportRefusalsCarryTheirTitles)
{
    // The explicit length of 12 keeps every byte of the literal in the string.
    const std::string chemDrawHeader("VjCD0100\x04\x03\x02\x01", 12);
    struct Case {
        std::string name;
        std::string bytes;  // empty name part: the file is not written
        QString title;
        QString textStart;
    };
    // An empty textStart accepts any text, since every string starts with the empty string. The
    // next check still demands a non-empty text. The upper-case extension in the reaction case is
    // still recognised.
    const Case cases[] = {
        {"drawing.cdxml", chemDrawHeader + "binary", "Format Not Supported",
         "This is a binary ChemDraw file (.cdx)"},
        {"short.cdxml", chemDrawHeader.substr(0, 11), "Could Not Import", ""},
        {"notes.txt", "CCO", "Format Not Supported", "Tessaform cannot read this kind of file"},
        {"reaction.RXN", "$RXN", "Format Not Supported", "This is a reaction file (.rxn)"},
        {"broken.smi", "C1CC(", "Could Not Import", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(filePath(c.name), c.bytes);
        EXPECT_FALSE(manager->importFileReportingErrors(filePath(c.name)));
        ASSERT_EQ(test_support::noticeTitles(), QStringList{c.title});
        EXPECT_TRUE(test_support::noticeTexts().front().startsWith(c.textStart));
        EXPECT_FALSE(test_support::noticeTexts().front().isEmpty());
        closeNotices();
    }
    // No refusal left an atom or an undo step.
    EXPECT_TRUE(document(0).structure.atoms.empty());
    EXPECT_TRUE(document(0).undoStack.empty());

    // A path that does not exist gets its own title and text.
    EXPECT_FALSE(manager->importFileReportingErrors(filePath("missing.smi")));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Open"});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{"This file could not be read. It may have been moved, or you may "
                          "not have permission to open it."});
}

// Notes of different kinds from one file each come under their own title: the
// fresh 2D layout of a 3D file is a change, not an unplaced electron.
TEST_F(FormatFileFlows, ImportNotesComeUnderTheTitleOfTheirKind)
{
    // A shared sentence ending. Each case's text puts its own subject in front of it.
    const std::string freshLayout =
        "gives 3D coordinates, so it was laid out afresh in 2D with the stereochemistry its geometry shows.";
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::pair<QString, QString>> notices;  // title, text
    };
    // Two atom records with 3D coordinates and no bond records.
    const std::string pdbAtoms =
        "ATOM      1  C1  LIG A   1       0.000   0.000   0.000  1.00  0.00           C\n"
        "ATOM      2  C2  LIG A   1       1.500   0.000   0.500  1.00  0.00           C\n";
    const Case cases[] = {
        {"radical.cml",
         "<cml><molecule spinMultiplicity=\"3\"><atomArray>"
         "<atom id=\"a1\" elementType=\"C\" x3=\"0\" y3=\"0\" z3=\"0\"/>"
         "<atom id=\"a2\" elementType=\"C\" x3=\"1.5\" y3=\"0\" z3=\"0.5\"/></atomArray>"
         "<bondArray><bond atomRefs2=\"a1 a2\" order=\"1\"/></bondArray></molecule></cml>",
         {{"Unpaired Electrons Not Placed",
           "This file says it carries unpaired electrons but not on which atom, so "
           "the structure was imported without them."},
          {"The Import Changed This Structure", QString::fromStdString("This file " + freshLayout)}}},
        {"models.pdb",
         "MODEL 1\n" + pdbAtoms + "ENDMDL\nMODEL 2\n" + pdbAtoms + "ENDMDL\nEND\n",
         {{"Part of This File Was Left Out",
           "This file holds 2 models of the same molecule. The first was imported; the other was left out."},
          {"The Import Changed This Structure",
           QString::fromStdString("Record 1 of this file gives no double or aromatic bonds, so every bond was "
                                  "drawn single. Record 1 of this file " +
                                  freshLayout)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(filePath(c.name), c.bytes);
        // These imports succeed but raise notices. The notices' order is not fixed, so both lists
        // are sorted before comparing.
        EXPECT_TRUE(manager->importFileReportingErrors(filePath(c.name)));
        std::vector<std::pair<QString, QString>> shown;
        for (QWidget* notice : test_support::visibleNotices())
            shown.emplace_back(notice->windowTitle(), notice->accessibleDescription());
        std::sort(shown.begin(), shown.end());
        std::vector<std::pair<QString, QString>> expected = c.notices;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        closeNotices();
    }
}

TEST_F(FormatFileFlows, AFileWhoseReadFailsIsNotReadToTheEnd)
{
    // The kernel's view of this process's memory opens like a file, and its first
    // read fails: address 0 is never mapped.
    EXPECT_FALSE(manager->importFileReportingErrors("/proc/self/mem"));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Open"});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{"This file could not be read to the end. It may have been disconnected or damaged "
                          "while it was being read."});
    // The failed read left no atom behind.
    EXPECT_TRUE(document(0).structure.atoms.empty());
}

TEST_F(FormatFileFlows, ExportWritesThePlugInsTextEndingInALineFeed)
{
    drawEthanol();
    const QStringList tabsBefore = tabTexts();
    ASSERT_TRUE(manager->exportFileReportingErrors(filePath("ethanol.smi")));
    // The plug-in's text for the chain, ending in a line feed.
    EXPECT_EQ(readFile(filePath("ethanol.smi")), "CCO\n");
    // No leftover partial file remains beside the target after a successful export.
    EXPECT_FALSE(std::filesystem::exists(filePath("ethanol.smi.part")));
    // An export is no save: the tab's unsaved marker stays as it was.
    EXPECT_EQ(tabTexts(), tabsBefore);
    EXPECT_TRUE(document(0).isModified());
    closeNotices();

    // exportFile writes without reporting. The upper-case extension still selects the MOL writer.
    ASSERT_TRUE(manager->exportFile(filePath("ethanol.MOL")));
    const std::string mol = readFile(filePath("ethanol.MOL"));
    EXPECT_NE(mol.find("V3000"), std::string::npos);
    // The text ends in exactly one line feed: the last character is one and the one before it is
    // not.
    EXPECT_EQ(mol.back(), '\n');
    EXPECT_NE(mol.substr(0, mol.size() - 1).back(), '\n');
}

TEST_F(FormatFileFlows, ExportRefusalsWriteNothing)
{
    drawEthanol();
    // The refusal names a format that can be written instead and creates no file.
    EXPECT_FALSE(manager->exportFileReportingErrors(filePath("out.mol2")));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Format Not Supported"});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{"Tessaform cannot write Tripos Mol2 files (.mol2), so nothing was "
                          "saved. Save as MOL or SDF instead."});
    EXPECT_FALSE(std::filesystem::exists(filePath("out.mol2")));
    closeNotices();

    // An extension with no writer gets the generic refusal text.
    EXPECT_FALSE(manager->exportFileReportingErrors(filePath("out.tsfm")));
    EXPECT_TRUE(test_support::noticeTexts().front().startsWith("Tessaform cannot write this kind of file"));
}

// Each failure says what happened and what to do; none leaves a file behind.
TEST_F(FormatFileFlows, AFailedExportSaysWhyAndLeavesTheTargetAndNoPartFile)
{
    struct Case {
        const char* what;
        std::string target;
        QString text;
    };
    const Case cases[] = {
        {"a name of 256 bytes", std::string(252, 'n') + ".smi",
         "This file could not be written. Its name is longer than the disk allows. Choose a shorter name."},
        {"a missing folder", "no-such-folder/out.smi",
         "This file could not be written. The folder it was to go in does not exist. Choose a folder that exists."},
        {"a path through a file", "plain/out.smi",
         "This file could not be written. Part of the path it was to go in is a file, not a folder. Choose a "
         "folder that exists."},
        {"a folder in the target's place", "taken.smi",
         "This file could not be written. That name belongs to a folder, a device or a pipe, not to a file. "
         "Choose another name."},
        {"a pipe in the target's place", "pipe.smi",
         "This file could not be written. That name belongs to a folder, a device or a pipe, not to a file. "
         "Choose another name."},
        {"a link to /dev/null", "null.smi",
         "This file could not be written. That name belongs to a folder, a device or a pipe, not to a file. "
         "Choose another name."},
    };
    drawEthanol();
    // A regular file, so a path going through it as if it were a folder fails.
    writeFile(filePath("plain"), "kept");
    std::filesystem::create_directory(filePath("taken.smi"));
    // A file inside the folder lets the test check that the folder's contents are untouched.
    writeFile(filePath("taken.smi") / "inside", "kept");
    ASSERT_EQ(::mkfifo(filePath("pipe.smi").c_str(), 0644), 0);
    // Nothing is written through the link when the system's own device is already gone.
    ASSERT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
    std::filesystem::create_symlink("/dev/null", filePath("null.smi"));
    // Sorted names of every entry in the folder. Comparing them before and after each case shows
    // that no file, partial or final, was left.
    const auto entries = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(filePath("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing first leaves only this case's notice to check.
        closeNotices();
        EXPECT_FALSE(manager->exportFileReportingErrors(filePath(c.target)));
        EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Export"});
        EXPECT_EQ(test_support::noticeTexts(), QStringList{c.text});
        EXPECT_EQ(entries(), before);
    }
    // Every existing target is unchanged after its failed export.
    EXPECT_EQ(readFile(filePath("plain")), "kept");
    EXPECT_EQ(readFile(filePath("taken.smi") / "inside"), "kept");
    EXPECT_EQ(std::filesystem::status(filePath("pipe.smi")).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);

    // A link to a regular file still writes that file.
    writeFile(filePath("real.smi"), "old");
    std::filesystem::create_symlink("real.smi", filePath("link.smi"));
    // The export writes through the link to the regular file, and the link stays a link.
    ASSERT_TRUE(manager->exportFileReportingErrors(filePath("link.smi")));
    EXPECT_EQ(readFile(filePath("real.smi")), "CCO\n");
    EXPECT_TRUE(std::filesystem::is_symlink(filePath("link.smi")));
}

// An InChI export of a charged structure tells of two things; both notices show,
// neither over the other, and the next export's notices replace them.
TEST_F(FormatFileFlows, NoticesOfOneExportShowOneBelowAnotherAndGiveWayToTheNextExport)
{
    drawEthanol();
    core::AtomPropertyOverrides oxonium;
    oxonium.charge = 1;
    // Charges atom 3, the oxygen, by +1.
    document(0).execute(std::make_unique<core::SetAtomPropertiesCommand>(&document(0).structure, 3, oxonium));

    ASSERT_TRUE(manager->exportFileReportingErrors(filePath("first.inchi")));
    const QList<QWidget*> first = test_support::visibleNotices();
    // Notices from one export must not overlap: each pair of frames is checked.
    ASSERT_GE(first.size(), 2);
    for (int i = 0; i < first.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            EXPECT_FALSE(first[i]->frameGeometry().intersects(first[j]->frameGeometry()));
        }
    }
    // Lets queued events run before the next export.
    QCoreApplication::processEvents();

    ASSERT_TRUE(manager->exportFileReportingErrors(filePath("second.inchi")));
    QCoreApplication::processEvents();
    // The second export's notices replace the first ones rather than adding to them, so the count
    // stays the same.
    EXPECT_EQ(test_support::visibleNotices().size(), first.size());
}

TEST_F(FormatFileFlows, ABusyTabNeitherImportsNorExports)
{
    drawEthanol();
    writeFile(filePath("benzene.smi"), "c1ccccc1");
    session(0).busy = true;

    // A busy tab refuses both quietly: no notice, no atom, no file.
    EXPECT_FALSE(manager->importFileReportingErrors(filePath("benzene.smi")));
    EXPECT_FALSE(manager->exportFileReportingErrors(filePath("out.smi")));

    EXPECT_EQ(document(0).structure.atoms.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(filePath("out.smi")));
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
    // Clears the flag before the fixture tears down.
    session(0).busy = false;
}

}  // namespace
