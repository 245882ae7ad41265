// A recovery journal must bring back exactly what the user had, whenever the
// program stopped: after every whole record, never a mix of states.

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/journal_replay.h"
#include "tests/test_support/scripted_session.h"
#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned kSeed = 20261212;
constexpr int kSessionSteps = 300;
constexpr std::size_t kCutRecords = 3;  // the records whose every byte offset is tried

// A journalled session and what the document held after each of its records.
struct RecordedSession {
    std::vector<core::NativeFileContent> stateAfterRecords;  // [k]: after k records
    std::vector<std::uint64_t> recordEnds;                   // [k]: journal size after k records
};

class SessionRecorder {
public:
    SessionRecorder(core::Document& document, std::filesystem::path journal)
        : document_(document), journal_(std::move(journal))
    {
        // Takes the state and journal size before any record, so index k always means k records;
        // openJournal must run first, since std::filesystem::file_size throws on a missing file.
        noteRecord();
    }

    // The flag says whether the last action appended a record; a refused scripted step appends
    // none and must not add an entry.
    void step(bool recorded)
    {
        if (recorded)
            noteRecord();
    }

    const RecordedSession& session() const { return session_; }

private:
    void noteRecord()
    {
        // The state and the end offset are pushed together, so both vectors keep the same length.
        session_.stateAfterRecords.push_back(document_.nativeContent());
        session_.recordEnds.push_back(std::filesystem::file_size(journal_));
    }

    core::Document& document_;
    std::filesystem::path journal_;
    RecordedSession session_;
};

// Ends a session with three short records, a grown bond (a composite of two
// lines), a move and an undo, so that cutting each of their bytes stays quick.
void finishWithShortRecords(core::Document& document, SessionRecorder& recorder)
{
    core::Structure* s = &document.structure;
    const core::AtomId from = document.structure.atoms.begin()->first;
    auto grow = std::make_unique<core::CompositeCommand>(s);
    auto placed = std::make_unique<core::PlaceAtomCommand>(s, "N", 12.5, -3.25);
    // The bond names the atom through the placement command, whose atom id exists only once the
    // composite runs.
    auto bond = std::make_unique<core::PlaceBondCommand>(s, from, placed.get(), core::BondType::Double);
    // Kept before the move into the composite, which then owns the command, so placedAtomId can be
    // read after execute.
    const core::PlaceAtomCommand* placement = placed.get();
    grow->add(std::move(placed));
    grow->add(std::move(bond));
    document.execute(std::move(grow));
    recorder.step(true);
    document.execute(std::make_unique<core::MoveAtomCommand>(s, placement->placedAtomId, 0.1, 7));
    recorder.step(true);
    // The undo appends its own record, the third short one.
    document.undo();
    recorder.step(true);
}

core::JournalReplayResult replayInto(core::Document& document, const std::filesystem::path& journal)
{
    // EXPECT rather than ASSERT lets each caller go on to compare states even when opening fails.
    auto result = document.replayJournal(journal);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.sourceLoadFailed);
    return result;
}

TEST(JournalCrash, EveryCutOfTheLastRecordsReplaysToAStateTheSessionHad)
{
    test_support::TempDir dir;
    const auto journal = dir.file("live.journal");
    core::Document live;
    ASSERT_TRUE(live.openJournal(journal, {}));
    SessionRecorder recorder(live, journal);
    test_support::ScriptedSession script(live, kSeed);
    for (int i = 0; i < kSessionSteps; ++i)
        recorder.step(script.step());
    finishWithShortRecords(live, recorder);
    // Closing the journal before reading it makes the file text match the last recorded end.
    live.journal.reset();
    const RecordedSession& session = recorder.session();
    const std::string text = test_support::readFile(journal);
    // More than a hundred records means that the three cut records come after many whole ones.
    ASSERT_GT(session.recordEnds.size(), kCutRecords + 100);
    // The journal holds nothing past the last noted record, so every byte belongs to a known
    // record.
    ASSERT_EQ(session.recordEnds.back(), text.size());

    {
        core::Document restored;
        const auto result = replayInto(restored, journal);
        EXPECT_FALSE(result.tailDropped);
        // Entry 0 is the empty start, so a full replay runs one record fewer than there are
        // entries.
        EXPECT_EQ(result.recordsReplayed, session.recordEnds.size() - 1);
        EXPECT_EQ(restored.nativeContent(), live.nativeContent());
    }

    // With entries 0..N, entry N-3 ends the last scripted record; cuts run from there through the
    // full length, so every byte boundary of the three short records is tried, both ends included.
    const std::uint64_t firstCut = session.recordEnds[session.recordEnds.size() - 1 - kCutRecords];
    for (std::uint64_t cut = firstCut; cut <= text.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        const auto copy = dir.file("cut.journal");
        test_support::writeFile(copy, std::string_view(text).substr(0, cut));
        core::Document restored;
        const auto result = replayInto(restored, copy);
        // Whole records before the cut are kept, the torn one is dropped.
        const auto whole =
            static_cast<std::size_t>(std::upper_bound(session.recordEnds.begin(), session.recordEnds.end(), cut) -
                                     session.recordEnds.begin() - 1);
        // upper_bound finds the first end past the cut. With ends {0,10,25}, a cut at 17 gives
        // index 2, so 1 whole record; a cut at 25 gives index 3, so 2 records.
        ASSERT_EQ(result.recordsReplayed, whole);
        // A cut exactly on a record end leaves no torn tail to drop.
        EXPECT_EQ(result.tailDropped, cut != session.recordEnds[whole]);
        // Replay truncates the cut copy back to the end of the last whole record.
        EXPECT_EQ(std::filesystem::file_size(copy), session.recordEnds[whole]);
        ASSERT_EQ(restored.nativeContent(), session.stateAfterRecords[whole]);
    }
}

TEST(JournalCrash, RestoreAfterSavingTheOpenedFileEqualsTheLiveDocument)
{
    test_support::TempDir dir;
    const auto source = dir.file("drawing.tsfm");
    {
        core::Document earlier;
        test_support::ScriptedSession script(earlier, kSeed + 1);
        for (int i = 0; i < 60; ++i)
            script.step();
        // The scope closes the earlier document before live loads the file it saved.
        ASSERT_TRUE(earlier.saveNativeFile(source));
    }

    core::Document live;
    ASSERT_EQ(live.loadNativeFile(source), core::NativeReadStatus::Ok);
    const auto journal = dir.file("live.journal");
    ASSERT_TRUE(live.openJournal(journal, source));
    test_support::ScriptedSession script(live, kSeed + 2);
    for (int i = 0; i < 80; ++i)
        script.step();
    // The save in the middle overwrites the source that the journal names; the replay below must
    // still equal the live document.
    ASSERT_TRUE(live.saveNativeFile(source));
    for (int i = 0; i < 80; ++i)
        script.step();
    live.journal.reset();

    core::Document restored;
    const auto result = replayInto(restored, journal);
    EXPECT_EQ(result.sourcePath, source);
    EXPECT_FALSE(result.tailDropped);
    EXPECT_EQ(restored.nativeContent(), live.nativeContent());
    // The id counters are compared separately, so that placements after a restore get the ids the
    // live session would give.
    EXPECT_EQ(restored.structure.nextAtomId, live.structure.nextAtomId);
    EXPECT_EQ(restored.structure.nextBondId, live.structure.nextBondId);
}

TEST(JournalCrash, AKilledSessionReplaysToItsLastFlushedCommand)
{
    test_support::TempDir dir;
    const auto journal = dir.file("killed.journal");
    constexpr int kStepsBeforeSignal = 150;
    // The pipe tells the parent that the child has finished 150 steps, so the kill lands after at
    // least that many.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        core::Document document;
        if (!document.openJournal(journal, {}))
            _exit(1);
        test_support::ScriptedSession script(document, kSeed);
        // Keeps editing until killed; the bound only guards against a lost kill.
        for (int i = 0; i < 100 * kSessionSteps; ++i) {
            script.step();
            if (i + 1 == kStepsBeforeSignal) {
                const char byte = 'x';
                if (write(ready[1], &byte, 1) != 1)
                    _exit(1);
            }
        }
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // SIGKILL gives the child no chance to flush or close the journal.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // This confirms that the child died by the kill, not by finishing or by failing to open or
    // write.
    ASSERT_TRUE(WIFSIGNALED(status));

    core::Document restored;
    const auto result = replayInto(restored, journal);

    // The same seed runs the same session here, so its states are known.
    core::Document reference;
    test_support::ScriptedSession script(reference, kSeed);
    // Holds the empty start for the case where zero records come back.
    core::NativeFileContent stateAtReplayedCount = reference.nativeContent();
    std::uint64_t records = 0;
    std::uint64_t recordsAtSignal = 0;
    // The loop runs at least to the signal step and on until the reference has made as many
    // records as were replayed; the ASSERT bounds it if that count is never reached.
    for (int i = 0; i < kStepsBeforeSignal || records < result.recordsReplayed; ++i) {
        ASSERT_LT(i, 100 * kSessionSteps);
        // Because of the &&, records grows only on steps that appended a record.
        if (script.step() && ++records == result.recordsReplayed)
            stateAtReplayedCount = reference.nativeContent();
        if (i + 1 == kStepsBeforeSignal)
            recordsAtSignal = records;
    }
    // Every record written before the signal must come back; more may, since the child kept
    // editing until the kill.
    EXPECT_GE(result.recordsReplayed, recordsAtSignal);
    // A zero count would make the check above pass on any replay.
    EXPECT_GT(recordsAtSignal, 0u);
    EXPECT_EQ(restored.nativeContent(), stateAtReplayedCount);
}

}  // namespace
