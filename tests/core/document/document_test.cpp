/*
 * Tests Document, which wraps a structure with undo and redo stacks, a sequence number for each
 * step, an optional journal file, and loading and saving of native files. Each executed step takes
 * the next sequence number, which is kept beside it in undoSequenceNumbers and moves with it to
 * the redo side. isModified follows which number is on top, compared with the one at the last save
 * or load. Execute, undo and redo each append a line to the journal as they happen. A null, no-op
 * or throwing command, or an undo that throws, leaves the stacks, the numbers and the journal as
 * they were. The files are written to a temporary directory and read back as text.
 */
#include "core/document/document.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/journal_replay.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using core::BondType;
using core::NativeReadStatus;
using test_support::readFile;

// Builds a placement at (x, 0) without running it.
std::unique_ptr<core::Command> place(core::Document& document, double x = 0, const char* symbol = "C")
{
    return std::make_unique<core::PlaceAtomCommand>(&document.structure, symbol, x, 0);
}

// A command whose undo fails, as an undo that meets a changed structure would.
class StubbornCommand : public core::Command {
public:
    void execute() override {}
    void undo() override { throw std::invalid_argument("StubbornCommand::undo: refused"); }
    core::JournalRecord journalRecord() const override { return {}; }
};

TEST(Document, NullAndNoOpCommandsChangeNothing)
{
    test_support::TempDir dir;
    core::Document document;
    ASSERT_TRUE(document.openJournal(dir.file("a.journal"), {}));
    // After this execute and undo there is one step on the redo stack and two journal lines, which
    // the commands below must leave in place.
    document.execute(place(document));
    document.undo();
    const std::string journalBefore = readFile(dir.file("a.journal"));

    document.execute(nullptr);
    document.execute(std::make_unique<core::CompositeCommand>(&document.structure));
    // Atom 5 is absent, and the document ignores this relabel like the empty composite.
    document.execute(std::make_unique<core::RelabelAtomCommand>(&document.structure, 5, "N"));
    EXPECT_TRUE(document.undoStack.empty());
    EXPECT_EQ(document.redoStack.size(), 1u);
    // Only the first placement took a number.
    EXPECT_EQ(document.nextSequenceNumber, 2u);
    EXPECT_EQ(readFile(dir.file("a.journal")), journalBefore);
}

TEST(Document, ModifiedFollowsTheSequenceNumberOnTop)
{
    test_support::TempDir dir;
    core::Document document;
    EXPECT_FALSE(document.isModified());
    document.execute(place(document));
    document.execute(place(document, 70));
    document.undo();
    document.undo();
    // Two undos return to the empty start, which counts as unmodified.
    EXPECT_FALSE(document.isModified());
    document.redo();
    // Step 1 is on top again, and that differs from the empty load point.
    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.saveNativeFile(dir.file("saved.tsfm")));
    // Saving makes step 1 the saved point.
    EXPECT_FALSE(document.isModified());
    document.undo();
    // Undoing leaves nothing on top, which differs from the saved step 1. Redoing returns to it.
    EXPECT_TRUE(document.isModified());
    document.redo();
    EXPECT_FALSE(document.isModified());
}

TEST(Document, ANewCommandDropsTheRedoStackAndItsNumbers)
{
    core::Document document;
    document.execute(place(document));
    document.undo();
    document.execute(place(document, 70));
    EXPECT_TRUE(document.redoStack.empty());
    EXPECT_TRUE(document.redoSequenceNumbers.empty());
    // Number 1 was dropped with the redo stack, and the new step takes 2, so numbers are never
    // handed out twice.
    EXPECT_EQ(document.undoSequenceNumbers, (std::vector<std::uint64_t>{2}));
    // The undone placement's atom id is not handed out again either.
    EXPECT_EQ(document.structure.atoms.begin()->first, 2u);
}

TEST(Document, ACommandThatRaisesLeavesHistoryAndJournalAlone)
{
    test_support::TempDir dir;
    core::Document document;
    ASSERT_TRUE(document.openJournal(dir.file("a.journal"), {}));
    document.execute(place(document));
    // Atom 9 does not exist, so the move throws before any history or journal entry is made.
    EXPECT_THROW(document.execute(std::make_unique<core::MoveAtomCommand>(&document.structure, 9, 1, 1)),
                 std::invalid_argument);
    EXPECT_EQ(document.undoStack.size(), 1u);
    EXPECT_EQ(document.nextSequenceNumber, 2u);
    // A placement is journaled as its symbol, its coordinates and the id it was given.
    EXPECT_EQ(readFile(dir.file("a.journal")), "PLACE_ATOM C 0 0 1\n");
}

TEST(Document, PlacementsPastTheLastIdAreRefusedAndTheDrawingStillSaves)
{
    test_support::TempDir dir;
    // One atom and the bond carry a large id in this file. After loading it, the test expects both
    // a new atom and a new bond to be refused.
    const std::string lastIds = "KESTRAVIN_NATIVE 2\nATOM_COUNT 3\nATOM 18446744073709551614 C 0 0 _ _ _ _\n"
                                "ATOM 1 C 70 0 _ _ _ _\nATOM 2 C 140 0 _ _ _ _\n"
                                "BOND_COUNT 1\nBOND 18446744073709551614 1 18446744073709551614 SINGLE\n"
                                "METADATA_COUNT 0\n";
    test_support::writeFile(dir.file("last.tsfm"), lastIds);
    core::Document document;
    ASSERT_EQ(document.loadNativeFile(dir.file("last.tsfm")), NativeReadStatus::Ok);

    EXPECT_THROW(document.execute(place(document, 210)), std::invalid_argument);
    EXPECT_THROW(
        document.execute(std::make_unique<core::PlaceBondCommand>(&document.structure, 1, 2, BondType::Single)),
        std::invalid_argument);

    EXPECT_EQ(document.structure.atoms.size(), 3u);
    EXPECT_EQ(document.structure.bonds.size(), 1u);
    EXPECT_TRUE(document.undoStack.empty());
    // The refusals left the structure in a state that still saves and reads back.
    ASSERT_TRUE(document.saveNativeFile(dir.file("saved.tsfm")));
    core::Document reopened;
    EXPECT_EQ(reopened.loadNativeFile(dir.file("saved.tsfm")), NativeReadStatus::Ok);
}

TEST(Document, AnUndoThatRaisesKeepsTheCommandOnTop)
{
    test_support::TempDir dir;
    core::Document document;
    ASSERT_TRUE(document.openJournal(dir.file("a.journal"), {}));
    document.execute(std::make_unique<StubbornCommand>());
    const std::string journalBefore = readFile(dir.file("a.journal"));
    // The command stays on top with its number, nothing moves to redo, and no undo line is
    // written.
    EXPECT_THROW(document.undo(), std::invalid_argument);
    EXPECT_EQ(document.undoStack.size(), 1u);
    EXPECT_EQ(document.undoSequenceNumbers, (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(document.redoStack.empty());
    EXPECT_EQ(readFile(dir.file("a.journal")), journalBefore);
}

TEST(Document, JournalsEveryStepAsItHappens)
{
    test_support::TempDir dir;
    core::Document document;
    ASSERT_TRUE(document.openJournal(dir.file("a.journal"), {}));
    document.execute(place(document, 0.5));
    document.execute(place(document, -70, "O"));
    document.execute(std::make_unique<core::PlaceBondCommand>(&document.structure, 1, 2, BondType::Double));
    document.undo();
    document.redo();
    document.undo();
    document.undo();
    // Each undo and redo wrote one line, in the order they happened.
    EXPECT_EQ(readFile(dir.file("a.journal")),
              "PLACE_ATOM C 0.5 0 1\nPLACE_ATOM O -70 0 2\nPLACE_BOND 1 2 DOUBLE\nUNDO\nREDO\nUNDO\nUNDO\n");
    // This undo takes the stack back past the first placement, and the three redos each write a
    // line.
    document.undo();
    document.redo();
    document.redo();
    document.redo();
    const std::string expected = "PLACE_ATOM C 0.5 0 1\nPLACE_ATOM O -70 0 2\nPLACE_BOND 1 2 DOUBLE\nUNDO\nREDO\n"
                                 "UNDO\nUNDO\nUNDO\nREDO\nREDO\nREDO\n";
    EXPECT_EQ(readFile(dir.file("a.journal")), expected);
    // A redo with nothing to redo writes nothing.
    document.redo();
    EXPECT_EQ(readFile(dir.file("a.journal")), expected);
}

TEST(Document, AJournalThatCannotBeWrittenIsDroppedAndEditingGoesOn)
{
    core::Document document;
    // Every write to /dev/full fails for lack of space.
    ASSERT_TRUE(document.openJournal("/dev/full", {}));
    // The first write fails, so the document drops the journal and flags the failure.
    document.execute(place(document));
    EXPECT_EQ(document.journal, nullptr);
    EXPECT_TRUE(document.journalFailed);
    document.execute(place(document, 70));
    document.undo();
    // Editing goes on without a journal: two placements and one undo leave one atom.
    EXPECT_EQ(document.structure.atoms.size(), 1u);
}

TEST(Document, AJournalThatCannotBeOpenedIsReported)
{
    test_support::TempDir dir;
    core::Document document;
    // The directory does not exist, so opening fails and is flagged.
    EXPECT_FALSE(document.openJournal(dir.file("missing/a.journal"), {}));
    EXPECT_TRUE(document.journalFailed);
    EXPECT_EQ(document.journal, nullptr);
    // A later successful open clears the flag.
    ASSERT_TRUE(document.openJournal(dir.file("a.journal"), {}));
    EXPECT_FALSE(document.journalFailed);
}

TEST(Document, AJournalIsOpenedOnlyForASourceThatReplayCanReadBack)
{
    struct Case {
        std::string name;
        bool opens;
    };
    // The journal names its source on one line, as a later test shows, and names with a line break
    // are refused. The first two names differ in their bytes, and only the first is expected to
    // open.
    const Case cases[] = {
        {"caf\xc3\xa9.tsfm", true},
        {"caf\xe9.tsfm", false},
        {"two\nlines.tsfm", false},
        {"carriage\r", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        core::Document saved;
        saved.execute(place(saved));
        ASSERT_TRUE(saved.saveNativeFile(dir.file(c.name)));
        core::Document document;
        ASSERT_EQ(document.loadNativeFile(dir.file(c.name)), NativeReadStatus::Ok);

        EXPECT_EQ(document.openJournal(dir.file("a.journal"), dir.file(c.name)), c.opens);
        EXPECT_EQ(document.journalFailed, !c.opens);
        if (!c.opens)
            continue;
        document.execute(place(document, 70));
        core::Document restored;
        // Replay reloads the source and applies the one journaled placement, which gives two
        // atoms.
        const core::JournalReplayResult replay = restored.replayJournal(dir.file("a.journal"));
        EXPECT_FALSE(replay.sourceLoadFailed);
        EXPECT_EQ(restored.structure.atoms.size(), 2u);
    }
}

TEST(Document, SavesRecordsInAscendingIdOrderWithTheMetadata)
{
    test_support::TempDir dir;
    core::Document document;
    // The double space is kept exactly as written.
    document.metadata = {"title  kept"};
    for (int i = 0; i < 3; ++i)
        document.execute(place(document, 70.0 * i));
    document.execute(std::make_unique<core::PlaceBondCommand>(&document.structure, 3, 1, BondType::Hash));
    document.execute(std::make_unique<core::PlaceBondCommand>(&document.structure, 1, 2, BondType::Single));
    // The override fields appear in the atom line as "1 _ 0 13", with an underscore for each unset
    // field.
    document.execute(std::make_unique<core::SetAtomPropertiesCommand>(
        &document.structure, 2, core::AtomPropertyOverrides{1, std::nullopt, 0u, 13u}));
    ASSERT_TRUE(document.saveNativeFile(dir.file("out.tsfm")));
    // Atoms and bonds are written in ascending id order, and bond 1 keeps its direction from atom
    // 3 to atom 1.
    EXPECT_EQ(readFile(dir.file("out.tsfm")),
              "KESTRAVIN_NATIVE 2\nATOM_COUNT 3\nATOM 1 C 0 0 _ _ _ _\nATOM 2 C 70 0 1 _ 0 13\n"
              "ATOM 3 C 140 0 _ _ _ _\nBOND_COUNT 2\nBOND 1 3 1 HASH\nBOND 2 1 2 SINGLE\n"
              "METADATA_COUNT 1\ntitle  kept\n");
}

TEST(Document, AFailedSaveKeepsTheSavedPoint)
{
    test_support::TempDir dir;
    core::Document document;
    document.execute(place(document));
    // The directory is missing, so saving fails, and the saved point stays at the empty start.
    EXPECT_FALSE(document.saveNativeFile(dir.file("missing/out.tsfm")));
    EXPECT_TRUE(document.isModified());
}

TEST(Document, LoadsANativeFileAsAnUnmodifiedDocument)
{
    test_support::TempDir dir;
    // The ids in the file are not consecutive.
    test_support::writeFile(dir.file("in.tsfm"),
                            "KESTRAVIN_NATIVE 2\nATOM_COUNT 2\nATOM 41 C 0 0 _ _ _ _\nATOM 3 O 70 0 _ _ _ _\n"
                            "BOND_COUNT 1\nBOND 7 41 3 DOUBLE\nMETADATA_COUNT 1\nnote\n");
    core::Document document;
    ASSERT_EQ(document.loadNativeFile(dir.file("in.tsfm")), NativeReadStatus::Ok);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.metadata, std::vector<std::string>{"note"});
    EXPECT_EQ(*document.structure.findBond(7), (core::BondRecord{7, 41, 3, BondType::Double}));
    document.execute(place(document, 140));
    EXPECT_NE(document.structure.findAtom(42), nullptr);
    // Loading kept the file's ids, so the next atom takes 42, one past the largest id, and the
    // next bond id is 8.
    EXPECT_EQ(document.structure.nextBondId, 8u);
}

TEST(Document, LoadReportsTheReaderStatusOrAStructureThatIsNotEmpty)
{
    test_support::TempDir dir;
    test_support::writeFile(dir.file("in.tsfm"),
                            "KESTRAVIN_NATIVE 2\nATOM_COUNT 0\nBOND_COUNT 0\nMETADATA_COUNT 0\n");
    core::Document used;
    used.execute(place(used));
    // The file is valid, but a document that already holds an atom refuses to load it.
    EXPECT_EQ(used.loadNativeFile(dir.file("in.tsfm")), NativeReadStatus::ValidationFailed);

    core::Document fresh;
    EXPECT_EQ(fresh.loadNativeFile(dir.file("none.tsfm")), NativeReadStatus::CannotOpen);
    test_support::writeFile(dir.file("bad.tsfm"), "KESTRAVIN_NATIVE 3\n");
    EXPECT_EQ(fresh.loadNativeFile(dir.file("bad.tsfm")), NativeReadStatus::UnsupportedVersion);
    // None of the failed loads put anything into the structure.
    EXPECT_TRUE(fresh.structure.atoms.empty());
}

TEST(Document, AJournalForANativeFileNamesItAndKeepsItsBytesAsLoaded)
{
    test_support::TempDir dir;
    const auto source = dir.file("r\xc3\xa9sum\xc3\xa9.tsfm");
    const std::string original =
        "KESTRAVIN_NATIVE 2\nATOM_COUNT 1\nATOM 1 C 0 0 _ _ _ _\nBOND_COUNT 0\nMETADATA_COUNT 0\n";
    test_support::writeFile(source, original);
    core::Document document;
    ASSERT_EQ(document.loadNativeFile(source), NativeReadStatus::Ok);
    // The source is overwritten after loading, and the copy must hold the bytes as they were
    // loaded, not the bytes now on disk.
    test_support::writeFile(source, "changed on disk since\n");
    const auto journal = dir.file("a.journal");
    ASSERT_TRUE(document.openJournal(journal, source));
    EXPECT_EQ(readFile(journal), "NATIVE_SOURCE " + dir.path().string() + "/r\xc3\xa9sum\xc3\xa9.tsfm\n");
    EXPECT_EQ(readFile(core::journalSourceCopyPath(journal)), original);

    // A journal started again without a source leaves no stale copy behind.
    ASSERT_TRUE(document.openJournal(journal, {}));
    EXPECT_EQ(readFile(journal), "");
    EXPECT_FALSE(std::filesystem::exists(core::journalSourceCopyPath(journal)));
}

TEST(Document, ALoadThatPerceptionRetypesCountsAsModified)
{
    struct Case {
        const char* name;
        const char* bondType;
        const char* lastBondType;
        bool modified;
    };
    const Case cases[] = {
        {"Kekule benzene becomes aromatic", "SINGLE", "DOUBLE", true},
        {"aromatic benzene stays aromatic", "AROMATIC", "AROMATIC", false},
        {"cyclohexane stays as drawn", "SINGLE", "SINGLE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "KESTRAVIN_NATIVE 2\nATOM_COUNT 6\n";
        for (int i = 1; i <= 6; ++i)
            text += "ATOM " + std::to_string(i) + " C " + std::to_string(i * 10) + " " + std::to_string(i % 2) +
                    " _ _ _ _\n";
        text += "BOND_COUNT 6\n";
        for (int i = 1; i <= 6; ++i) {
            // Odd bonds take bondType and even bonds take lastBondType, so the Kekulé case
            // alternates single and double. Bond i joins atom i to atom i % 6 + 1, so bond 6
            // closes the ring at atom 1.
            const char* type = i % 2 == 1 ? c.bondType : c.lastBondType;
            text += "BOND " + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i % 6 + 1) + " " +
                    type + "\n";
        }
        text += "METADATA_COUNT 0\n";
        test_support::TempDir dir;
        test_support::writeFile(dir.file("ring.tsfm"), text);
        core::Document document;
        ASSERT_EQ(document.loadNativeFile(dir.file("ring.tsfm")), NativeReadStatus::Ok);
        // Only the Kekulé ring is retyped by perception, so only that load starts out modified.
        EXPECT_EQ(document.isModified(), c.modified);
        // Loading is no step of the history.
        EXPECT_TRUE(document.undoStack.empty());
    }
}

}  // namespace
