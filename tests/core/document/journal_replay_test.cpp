#include "core/document/journal_replay.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/document_limits.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using core::BondType;
using test_support::readFile;
using test_support::writeFile;

const std::string kSourceFile = "KESTRAVIN_NATIVE 2\nATOM_COUNT 2\nATOM 1 C 0 0 _ _ _ _\nATOM 2 O 70 0 _ _ _ _\n"
                                "BOND_COUNT 1\nBOND 1 1 2 SINGLE\nMETADATA_COUNT 0\n";

struct Replayed {
    core::Document document;
    core::JournalReplayResult result;
};

std::unique_ptr<Replayed> replay(const std::filesystem::path& journal)
{
    auto replayed = std::make_unique<Replayed>();
    replayed->result = replayed->document.replayJournal(journal);
    return replayed;
}

TEST(JournalReplay, AnEmptyJournalIsReopened)
{
    test_support::TempDir dir;
    writeFile(dir.file("a.journal"), "");
    const auto r = replay(dir.file("a.journal"));
    EXPECT_TRUE(r->result.opened);
    EXPECT_EQ(r->result.recordsReplayed, 0u);
    EXPECT_FALSE(r->result.tailDropped);
    EXPECT_TRUE(r->result.journalReopened);
    EXPECT_TRUE(r->result.sourcePath.empty());
    EXPECT_NE(r->document.journal, nullptr);
}

TEST(JournalReplay, AMissingJournalLeavesTheDocumentEmpty)
{
    test_support::TempDir dir;
    const auto r = replay(dir.file("none.journal"));
    EXPECT_FALSE(r->result.opened);
    EXPECT_FALSE(r->result.journalReopened);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.journal")));
}

TEST(JournalReplay, RebuildsTheHistoryIncludingWhatWasUndone)
{
    test_support::TempDir dir;
    writeFile(dir.file("a.journal"),
              "PLACE_ATOM C 0 0 1\nPLACE_ATOM O 70 0 2\nPLACE_BOND 1 2 DOUBLE\nMOVE_ATOM 2 0.5 -1e-04\n"
              "UNDO\nCOMPOSITE 2\nRELABEL_ATOM 1 N\nSET_ATOM_PROPERTIES 1 1 _ 2\nUNDO\nREDO\nUNDO\n");
    const auto r = replay(dir.file("a.journal"));
    EXPECT_EQ(r->result.recordsReplayed, 9u);
    EXPECT_FALSE(r->result.tailDropped);
    const auto& structure = r->document.structure;
    EXPECT_EQ(*structure.findAtom(1), (core::AtomRecord{1, "C", 0, 0, {}}));
    EXPECT_EQ(*structure.findAtom(2), (core::AtomRecord{2, "O", 70, 0, {}}));
    EXPECT_EQ(*structure.findBond(1), (core::BondRecord{1, 1, 2, BondType::Double}));
    EXPECT_EQ(r->document.undoStack.size(), 3u);
    EXPECT_EQ(r->document.redoStack.size(), 1u);

    r->document.redo();
    EXPECT_EQ(structure.findAtom(1)->symbol, "N");
    EXPECT_EQ(structure.findAtom(1)->overrides.implicitHCount, 2u);
    // New steps are appended to the same journal.
    EXPECT_EQ(readFile(dir.file("a.journal")).substr(readFile(dir.file("a.journal")).size() - 10), "UNDO\nREDO\n");
}

TEST(JournalReplay, AnEmptySourceLineLoadsNothing)
{
    test_support::TempDir dir;
    writeFile(dir.file("a.journal"), "NATIVE_SOURCE \nPLACE_ATOM C 1 2\n");
    const auto r = replay(dir.file("a.journal"));
    EXPECT_TRUE(r->result.sourcePath.empty());
    EXPECT_FALSE(r->result.sourceLoadFailed);
    EXPECT_EQ(r->result.recordsReplayed, 1u);
    EXPECT_EQ(r->document.structure.atoms.size(), 1u);
}

TEST(JournalReplay, CutsTheJournalAtTheFirstRecordThatCannotBeReadOrRun)
{
    // Only a last line cut off before its line end is a record torn by a crash
    // and is dropped; every other tail is records the user made, which this
    // version may not read, moved beside the journal.
    struct Case {
        const char* name;
        std::string tail;
        std::uint64_t recordsKeptAside;
    };
    const Case cases[] = {
        {"unreadable line", "PLACE_ATOM C +1 2\nPLACE_ATOM C 3 4\n", 2},
        {"torn last line", "REMOVE_ATOM 12", 0},
        {"torn line of a placement", "PLACE_ATOM C 1 2 1", 0},
        {"blank last line", "\n", 1},
        {"unreadable last line", "PLACE_ATOM C 1\n", 1},
        {"last record of a later version", "SET_BOND_STEREO 1 EITHER\n", 1},
        {"unknown atom", "MOVE_ATOM 9 1 1\nPLACE_ATOM C 3 4\n", 2},
        {"drifted atom id", "PLACE_ATOM C 1 2 7\nPLACE_ATOM C 3 4\n", 2},
        {"unknown element on the last line", "PLACE_ATOM Xx 1 2\n", 1},
        {"composite with a failing child", "COMPOSITE 2\nPLACE_ATOM N 5 5\nREMOVE_ATOM 40\n", 1},
        {"unreadable line before a torn one", "PLACE_ATOM C\nREMOVE_ATOM 1", 2},
        {"source line after the first", "NATIVE_SOURCE /x.tsfm\n", 1},
    };
    const std::string kept = "PLACE_ATOM C 0 0 1\nPLACE_ATOM O 70 0\nPLACE_BOND 1 2 SINGLE\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        writeFile(dir.file("a.journal"), kept + c.tail);
        const auto r = replay(dir.file("a.journal"));
        EXPECT_EQ(r->result.recordsReplayed, 3u);
        EXPECT_TRUE(r->result.tailDropped);
        EXPECT_TRUE(r->result.journalReopened);
        EXPECT_EQ(readFile(dir.file("a.journal")), kept);
        EXPECT_EQ(r->result.recordsNotReplayed, c.recordsKeptAside);
        const auto aside = core::journalUnreplayedPath(dir.file("a.journal"));
        EXPECT_EQ(std::filesystem::exists(aside), c.recordsKeptAside > 0);
        if (c.recordsKeptAside > 0) {
            EXPECT_EQ(readFile(aside), c.tail);
        }
        EXPECT_EQ(r->document.structure.atoms.size(), 2u);
        EXPECT_EQ(r->document.structure.bonds.size(), 1u);
        EXPECT_TRUE(r->document.redoStack.empty());
        // The next placement gets the id the journal will give it on the next replay.
        EXPECT_EQ(r->document.structure.nextAtomId, 3u);
    }
}

// One changed byte in the second of two hundred records: the first comes back,
// and the other 199 are kept, byte for byte, in the file beside the journal.
TEST(JournalReplay, KeepsTheRecordsAfterADamagedOneBesideTheJournal)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 200; ++i)
        lines.push_back("PLACE_ATOM C " + std::to_string(70 * i) + " 0 " + std::to_string(i) + "\n");
    lines[1][0] = 'Q';
    std::string tail;
    for (std::size_t i = 1; i < lines.size(); ++i)
        tail += lines[i];
    test_support::TempDir dir;
    const auto journal = dir.file("a.journal");
    writeFile(journal, lines[0] + tail);

    const auto r = replay(journal);

    EXPECT_EQ(r->result.recordsReplayed, 1u);
    EXPECT_EQ(r->result.recordsNotReplayed, 199u);
    EXPECT_EQ(r->document.structure.atoms.size(), 1u);
    EXPECT_EQ(readFile(journal), lines[0]);
    EXPECT_EQ(readFile(core::journalUnreplayedPath(journal)), tail);

    // Damaged again after more work: the new tail goes after the first one.
    r->document.execute(std::make_unique<core::PlaceAtomCommand>(&r->document.structure, "N", 0, 70));
    r->document.journal.reset();
    std::ofstream(journal, std::ios::app) << "MOVE_ATOM 99 1 1\n";
    const auto again = replay(journal);
    EXPECT_EQ(again->result.recordsReplayed, 2u);
    EXPECT_EQ(again->result.recordsNotReplayed, 1u);
    EXPECT_EQ(readFile(core::journalUnreplayedPath(journal)), tail + "MOVE_ATOM 99 1 1\n");
}

// The notice counts what the user did: a composite cut short by a full disk, or
// one with a damaged child, is one edit, however many lines it left.
TEST(JournalReplay, CountsTheEditsThatCouldNotBeReplayedAsTheUserMadeThem)
{
    struct Case {
        const char* name;
        std::string tail;
        std::uint64_t edits;
    };
    const Case cases[] = {
        {"import cut short by a full disk", "COMPOSITE 3\nPLACE_ATOM C 0 0\nPLACE_ATOM C 70 0\nPLACE_A", 1},
        {"composite with a damaged child, then an undo",
         "COMPOSITE 2\nPLACE_ATOM C +1 0\nPLACE_ATOM C 1 1\nUNDO\n", 2},
        {"nested composites cut short", "COMPOSITE 2\nCOMPOSITE 2\nPLACE_ATOM C 0 0\nPLACE_ATOM Q 0 0\nPLACE_A",
         1},
        {"damaged lines, each an edit", "PLACE_ATOM C\nREMOVE_ATOM\nREDO\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const auto journal = dir.file("a.journal");
        writeFile(journal, "PLACE_ATOM N 0 0 1\n" + c.tail);
        const auto r = replay(journal);
        EXPECT_EQ(r->result.recordsReplayed, 1u);
        EXPECT_EQ(r->result.recordsNotReplayed, c.edits);
        EXPECT_EQ(readFile(core::journalUnreplayedPath(journal)), c.tail);
    }
}

// When the file beside the journal cannot take the records (a folder or a pipe
// in its place), the journal keeps them: it is neither cut nor appended to, so no
// new edit lands behind a record that cannot be replayed. A pipe is never opened
// for writing, so it cannot hold the restore.
TEST(JournalReplay, RecordsThatCannotBeKeptAsideStayInTheJournalWhichIsLeftWhole)
{
    const std::string replayed = "PLACE_ATOM C 0 0 1\n";
    const std::string text = replayed + "SET_BOND_STEREO 1 EITHER\nPLACE_ATOM O 70 0 2\n";
    const std::vector<std::pair<const char*, void (*)(const std::filesystem::path&)>> blockers = {
        {"folder", [](const std::filesystem::path& aside) { std::filesystem::create_directory(aside); }},
        {"pipe", [](const std::filesystem::path& aside) { ASSERT_EQ(::mkfifo(aside.c_str(), 0600), 0); }},
    };
    for (const auto& [name, block] : blockers) {
        SCOPED_TRACE(name);
        test_support::TempDir dir;
        const auto journal = dir.file("a.journal");
        writeFile(journal, text);
        block(core::journalUnreplayedPath(journal));

        const auto r = replay(journal);

        EXPECT_EQ(r->result.recordsReplayed, 1u);
        EXPECT_EQ(r->result.recordsNotReplayed, 2u);
        EXPECT_FALSE(r->result.unreplayedKeptAside);
        EXPECT_TRUE(r->result.journalLeftWhole);
        EXPECT_EQ(r->result.replayedBytes, replayed.size());
        EXPECT_FALSE(r->result.journalReopened);
        EXPECT_EQ(r->document.journal, nullptr);
        EXPECT_TRUE(r->document.journalFailed);
        // Closing the tab must not delete the only copy of the records.
        EXPECT_TRUE(r->document.journalPath.empty());
        r->document.execute(std::make_unique<core::PlaceAtomCommand>(&r->document.structure, "N", 0, 70));
        EXPECT_EQ(readFile(journal), text);
    }
}

// A fresh journal that starts with what was replayed brings back the document
// and every edit made after the restore; the old journal stays as it was.
TEST(JournalReplay, AFreshJournalGoesOnFromWhatWasReplayed)
{
    test_support::TempDir dir;
    writeFile(dir.file("in.tsfm"), kSourceFile);
    const auto journal = dir.file("a.journal");
    const std::string replayed = "NATIVE_SOURCE " + dir.file("in.tsfm").string() + "\nMOVE_ATOM 2 0 5\n";
    const std::string text = replayed + "SET_BOND_STEREO 1 EITHER\n";
    writeFile(journal, text);
    std::filesystem::create_directory(core::journalUnreplayedPath(journal));
    const auto r = replay(journal);
    ASSERT_TRUE(r->result.journalLeftWhole);
    // The source copy is what a restore starts from, even once the file is saved over.
    writeFile(core::journalSourceCopyPath(journal), kSourceFile);
    writeFile(dir.file("in.tsfm"), "saved over");

    ASSERT_TRUE(r->document.continueJournal(dir.file("b.journal"), journal, r->result.replayedBytes));
    EXPECT_FALSE(r->document.journalFailed);
    EXPECT_EQ(r->document.journalPath, dir.file("b.journal"));
    r->document.execute(std::make_unique<core::PlaceAtomCommand>(&r->document.structure, "N", 0, 70));
    r->document.journal.reset();

    EXPECT_EQ(readFile(journal), text);
    EXPECT_EQ(readFile(dir.file("b.journal")), replayed + "PLACE_ATOM N 0 70 3\n");
    const auto again = replay(dir.file("b.journal"));
    EXPECT_FALSE(again->result.tailDropped);
    EXPECT_EQ(again->document.nativeContent(), r->document.nativeContent());
}

// Each limit is counted before the record that would pass it is built or run;
// that record and the rest are kept aside like damaged ones, never deleted.
TEST(JournalReplay, StopsAtTheDocumentLimitsAndKeepsTheRestAside)
{
    const auto repeated = [](const std::string& line, std::uint64_t times) {
        std::string text;
        text.reserve(line.size() * times);
        for (std::uint64_t i = 0; i < times; ++i)
            text += line;
        return text;
    };
    const std::string after = "PLACE_ATOM N 0 70\n";
    struct Case {
        const char* name;
        std::string replayed;
        std::string keptAside;
        std::uint64_t recordsReplayed;
        std::uint64_t recordsNotReplayed;
    };
    const Case cases[] = {
        // Undoing an empty history does nothing, so only the count of lines stops it.
        {"more lines than a replay runs", repeated("UNDO\n", core::kMostJournalSteps), after,
         core::kMostJournalSteps, 1},
        {"one composite placing more atoms than a document holds", "",
         "COMPOSITE " + std::to_string(core::kMostDocumentAtoms + 1) + "\n" +
             repeated("PLACE_ATOM C 0 0\n", core::kMostDocumentAtoms + 1) + after,
         0, 2},
        // The undo would run the composite's lines once more, past the limit.
        {"undo of a command too large to run again",
         "PLACE_ATOM C 0 0 1\nCOMPOSITE " + std::to_string(core::kMostJournalSteps / 2 - 1) + "\n" +
             repeated("MOVE_ATOM 1 1 1\n", core::kMostJournalSteps / 2 - 1),
         "UNDO\n" + after, 2, 2},
        {"line longer than a journal line may be", "PLACE_ATOM C 0 0 1\n",
         "PLACE_ATOM C 0 0" + std::string(core::kLongestJournalLine, ' ') + "\n" + after, 1, 2},
        {"line as long as a journal line may be",
         "PLACE_ATOM C 0 0" + std::string(core::kLongestJournalLine - 17, ' ') + "\n" + after, "", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const auto journal = dir.file("a.journal");
        writeFile(journal, c.replayed + c.keptAside);
        const auto r = replay(journal);
        EXPECT_EQ(r->result.recordsReplayed, c.recordsReplayed);
        EXPECT_EQ(r->result.recordsNotReplayed, c.recordsNotReplayed);
        EXPECT_EQ(r->result.tailDropped, !c.keptAside.empty());
        // Compared whole but reported short: the texts run to megabytes.
        EXPECT_TRUE(readFile(journal) == c.replayed);
        if (!c.keptAside.empty()) {
            EXPECT_TRUE(readFile(core::journalUnreplayedPath(journal)) == c.keptAside);
        }
    }
}

TEST(JournalReplay, APlacementWithoutARecordedIdIsNotCompared)
{
    test_support::TempDir dir;
    writeFile(dir.file("a.journal"), "PLACE_ATOM C 0 0 1\nPLACE_ATOM C 1 2\n");
    const auto r = replay(dir.file("a.journal"));
    EXPECT_EQ(r->result.recordsReplayed, 2u);
    EXPECT_FALSE(r->result.tailDropped);
}

TEST(JournalReplay, ASourceThatCannotBeLoadedStopsBeforeAnyRecord)
{
    test_support::TempDir dir;
    const std::string text = "NATIVE_SOURCE " + dir.file("gone.tsfm").string() + "\nPLACE_ATOM C 0 0 1\n";
    writeFile(dir.file("a.journal"), text);
    const auto r = replay(dir.file("a.journal"));
    EXPECT_TRUE(r->result.sourceLoadFailed);
    EXPECT_EQ(r->result.sourcePath, dir.file("gone.tsfm"));
    EXPECT_EQ(r->result.recordsReplayed, 0u);
    EXPECT_FALSE(r->result.journalReopened);
    EXPECT_EQ(readFile(dir.file("a.journal")), text);
}

// Neither a source that never ends nor a pipe in the journal's place holds the
// restore: both are refused before a byte is read.
TEST(JournalReplay, ASourceOrJournalThatIsNoRegularFileIsNotRead)
{
    test_support::TempDir dir;
    writeFile(dir.file("a.journal"), "NATIVE_SOURCE /dev/zero\nPLACE_ATOM C 0 0 1\n");
    const auto fromDevice = replay(dir.file("a.journal"));
    EXPECT_TRUE(fromDevice->result.sourceLoadFailed);
    EXPECT_EQ(fromDevice->result.recordsReplayed, 0u);

    ASSERT_EQ(::mkfifo(dir.file("b.journal").c_str(), 0600), 0);
    const auto fromPipe = replay(dir.file("b.journal"));
    EXPECT_FALSE(fromPipe->result.opened);
    EXPECT_TRUE(fromPipe->document.structure.atoms.empty());
}

TEST(JournalReplay, ASourcePathThatIsNotUtf8Raises)
{
    test_support::TempDir dir;
    writeFile(dir.file("a.journal"), "NATIVE_SOURCE /tmp/\xff.tsfm\n");
    core::Document document;
    EXPECT_THROW(document.replayJournal(dir.file("a.journal")), std::invalid_argument);
}

TEST(JournalReplay, FallsBackToTheNamedFileWithoutASourceCopy)
{
    test_support::TempDir dir;
    writeFile(dir.file("in.tsfm"), kSourceFile);
    writeFile(dir.file("a.journal"), "NATIVE_SOURCE " + dir.file("in.tsfm").string() + "\r\nMOVE_ATOM 2 0 5\r\n");
    const auto r = replay(dir.file("a.journal"));
    EXPECT_EQ(r->result.sourcePath, dir.file("in.tsfm"));
    EXPECT_EQ(r->result.recordsReplayed, 1u);
    EXPECT_EQ(r->document.structure.findAtom(2)->y, 5);
}

TEST(JournalReplay, RestoreAfterASaveAppliesEachEditOnce)
{
    test_support::TempDir dir;
    const auto source = dir.file("in.tsfm");
    const auto journal = dir.file("a.journal");
    writeFile(source, kSourceFile);

    core::Document live;
    ASSERT_EQ(live.loadNativeFile(source), core::NativeReadStatus::Ok);
    ASSERT_TRUE(live.openJournal(journal, source));
    live.execute(std::make_unique<core::MoveAtomCommand>(&live.structure, 2, 10, 0));
    live.execute(std::make_unique<core::PlaceAtomCommand>(&live.structure, "N", -70, 0));
    ASSERT_TRUE(live.saveNativeFile(source));
    live.execute(std::make_unique<core::MoveAtomCommand>(&live.structure, 2, 10, 0));
    live.execute(std::make_unique<core::PlaceBondCommand>(&live.structure, 1, 3, BondType::Triple));
    live.execute(std::make_unique<core::PlaceAtomCommand>(&live.structure, "S", 0, 70));
    live.journal.reset();  // the session ends without a goodbye

    const auto r = replay(journal);
    EXPECT_EQ(r->result.sourcePath, source);
    EXPECT_FALSE(r->result.tailDropped);
    EXPECT_EQ(r->result.recordsReplayed, 5u);
    EXPECT_EQ(r->document.nativeContent(), live.nativeContent());
    EXPECT_EQ(r->document.structure.nextAtomId, live.structure.nextAtomId);
    // The saved file is the saved state, not the one the journal starts from.
    EXPECT_NE(readFile(source), kSourceFile);
}

}  // namespace
