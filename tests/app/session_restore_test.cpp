/*
 * Tests how journals left by earlier runs are brought back into a tab manager, discarded or kept.
 * Fixture helpers make journals the way an earlier run leaves them: either a new journaled
 * document edited and then dropped, or a native file opened, journalled and edited.
 * applySessionRestoreChoice is driven with each choice and returns counts of what was restored,
 * discarded and failed. restoreJournal restores one journal, and offerSessionRestore adds the
 * prompt, which MessageBoxAnswer answers. The checks cover tab names and order, replayed contents,
 * who holds each journal's lock, the notices shown, and which files remain in the recovery folder.
 */
#include "app/journal_store.h"
#include "core/document/journal_replay.h"
#include "app/journaled_document.h"
#include "app/native_path.h"
#include "app/session_restore.h"
#include "app/startup.h"
#include "app/tab_manager.h"

#include "core/commands/atom_commands.h"
#include "tests/test_support/edit_script.h"
#include "tests/test_support/modal_answer.h"
#include "tests/test_support/tab_test_support.h"
#include "tests/test_support/test_files.h"

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The tests rely on the inherited manager, window and home, and on the document, session and
// tab-name accessors the fixture provides.
class SessionRestore : public test_support::TabManagerFixture {
protected:
    // A journal as an earlier run leaves it: written, then unlocked at exit.
    fs::path leaveJournal(void (*draw)(core::Document&))
    {
        // The journal path is read before the journaled document is destroyed at the end of the
        // function, so the journal is left behind as an earlier run would leave it.
        app::JournaledDocument earlier = app::newDocumentWithJournal();
        draw(*earlier.document);
        return earlier.document->journalPath;
    }

    // A journal of a document that was loaded from a native file and then edited.
    fs::path leaveJournalOfFile(const fs::path& nativeFile)
    {
        auto document = std::make_unique<core::Document>();
        EXPECT_EQ(document->loadNativeFile(nativeFile), core::NativeReadStatus::Ok);
        // A null lock would mean no journal was created for the opened file.
        auto lock = app::createJournalForOpenedFile(*document, nativeFile);
        EXPECT_NE(lock, nullptr);
        // One edit after opening, so the journal holds a record beyond its source.
        placeOxygen(*document);
        return document->journalPath;
    }

    fs::path saveSampleFile(const std::string& name)
    {
        core::Document document;
        test_support::drawSampleSession(document);
        // Saved under the test home so that every file a test creates goes away with it.
        const fs::path file = homePath() / name;
        EXPECT_TRUE(document.saveNativeFile(file));
        return file;
    }

    static void placeOxygen(core::Document& document)
    {
        // A single oxygen at (500, 0). It serves both as a whole journal's drawing and as a later
        // edit appended to a restored journal.
        document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "O", 500.0, 0.0));
    }
};

TEST_F(SessionRestore, DismissingKeepsEveryJournalForTheNextStart)
{
    const std::vector<fs::path> journals = {leaveJournal(test_support::drawSampleSession),
                                            leaveJournal(placeOxygen)};

    const auto counts = app::applySessionRestoreChoice(*manager, journals, ui_qt::SessionRestoreChoice::Dismissed);

    // Dismissing neither restores nor deletes anything, and both journals are still found on the
    // next scan.
    EXPECT_EQ(counts.restored + counts.discarded + counts.discardFailed + counts.restoreFailed, 0);
    EXPECT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_EQ(app::scanRecoverableJournals().size(), 2u);
}

TEST_F(SessionRestore, DiscardDeletesJournalsAndCountsTheOnesInUse)
{
    const std::vector<fs::path> journals = {leaveJournal(test_support::drawSampleSession),
                                            leaveJournal(placeOxygen)};
    // Holding this lock stands for another instance using journal 1. It must stay alive across the
    // call so that deleting that journal fails.
    const auto inUse = app::lockJournal(journals[1]);

    const auto counts = app::applySessionRestoreChoice(*manager, journals, ui_qt::SessionRestoreChoice::Discard);

    EXPECT_EQ(counts.discarded, 1);
    EXPECT_EQ(counts.discardFailed, 1);
    // The free journal is deleted; the locked one is counted as a failure and stays on disk.
    EXPECT_FALSE(fs::exists(journals[0]));
    EXPECT_TRUE(fs::exists(journals[1]));
}

TEST_F(SessionRestore, RestoreReplaysJournalsIntoTabsOldestFirstAndDropsTheBlankTab)
{
    const std::vector<fs::path> journals = {leaveJournal(test_support::drawSampleSession),
                                            leaveJournal(placeOxygen)};
    core::Document expected;
    test_support::drawSampleSession(expected);

    const auto counts = app::applySessionRestoreChoice(*manager, journals, ui_qt::SessionRestoreChoice::Restore);

    EXPECT_EQ(counts.restored, 2);
    EXPECT_EQ(counts.restoreFailed, 0);
    ASSERT_EQ(manager->tabSessions().size(), 2u);
    // The initial blank "Untitled" tab is dropped. Restored tabs take the next untitled numbers
    // and carry '*' because their replayed edits were never saved.
    EXPECT_EQ(tabTexts(), (QStringList{"Untitled 2*", "Untitled 3*"})) << "a replayed history is unsaved";
    // The last restored tab becomes current.
    EXPECT_EQ(window->tabs->currentIndex(), 1);
    EXPECT_EQ(document(0).structure.atoms, expected.structure.atoms);
    EXPECT_EQ(document(0).structure.bonds, expected.structure.bonds);
    EXPECT_EQ(test_support::drawnAtomLabels(*session(0).canvas),
              test_support::expectedAtomLabels(expected.structure));
    // The tab adopts the journal's own path rather than starting a new one.
    EXPECT_EQ(document(0).journalPath, journals[0]);
    EXPECT_NE(session(0).journalLock, nullptr);
    // The tab holds the lock, so a second lock attempt on that journal gets nothing.
    EXPECT_EQ(app::lockJournal(journals[0]), nullptr) << "a restored journal belongs to its tab";
    EXPECT_TRUE(document(0).undoStack.size() > 0) << "the history comes back with the drawing";
}

TEST_F(SessionRestore, RestoredTabsGoOnAppendingToTheirJournal)
{
    const fs::path journal = leaveJournal(placeOxygen);
    // A direct restoreJournal leaves the initial tab at index 0, so the restored one is
    // document(1).
    ASSERT_TRUE(manager->restoreJournal(journal));
    const auto before = fs::file_size(journal);

    placeOxygen(document(1));

    // The edit made after the restore is appended to the same journal, so its size grows.
    EXPECT_GT(fs::file_size(journal), before);
}

TEST_F(SessionRestore, FailedRestoresAreCountedAndKeepTheInitialTab)
{
    const fs::path file = saveSampleFile("deleted-later.tsfm");
    // The journal names the saved file as its source. Removing both that file and the journal's
    // copy of the source leaves nothing to replay against.
    const fs::path orphan = leaveJournalOfFile(file);
    fs::remove(file);
    fs::remove(core::journalSourceCopyPath(orphan));
    const fs::path inUse = leaveJournal(placeOxygen);
    // This lock makes the second journal unavailable, so its restore fails as well.
    const auto otherInstance = app::lockJournal(inUse);

    const auto counts =
        app::applySessionRestoreChoice(*manager, {orphan, inUse}, ui_qt::SessionRestoreChoice::Restore);

    EXPECT_EQ(counts.restored, 0);
    EXPECT_EQ(counts.restoreFailed, 2);
    // With nothing restored, the blank tab is kept.
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Untitled")});
    // A journal that failed to restore is not deleted, so it can be offered again.
    EXPECT_TRUE(fs::exists(orphan));
}

TEST_F(SessionRestore, ATabRestoredFromAFileIsNamedAfterItAndSavesBackToIt)
{
    const fs::path file = saveSampleFile("caffeine.tsfm");
    const fs::path journal = leaveJournalOfFile(file);

    ASSERT_TRUE(manager->restoreJournal(journal));

    // The tab takes the file name without its extension and saves back to that file.
    EXPECT_EQ(window->tabName(1), QStringLiteral("caffeine"));
    EXPECT_EQ(session(1).filePath, std::optional<fs::path>(file));
}

TEST_F(SessionRestore, ASecondJournalOfTheSameFileComesBackUntitled)
{
    const fs::path file = saveSampleFile("shared.tsfm");
    // Two journals from the same source file.
    const std::vector<fs::path> journals = {leaveJournalOfFile(file), leaveJournalOfFile(file)};

    const auto counts = app::applySessionRestoreChoice(*manager, journals, ui_qt::SessionRestoreChoice::Restore);

    EXPECT_EQ(counts.restored, 2);
    ASSERT_EQ(manager->tabSessions().size(), 2u);
    EXPECT_EQ(window->tabName(0), QStringLiteral("shared"));
    // The first tab claims the file. The second comes back untitled with no path, so the two tabs
    // never save over one file, though it holds the same drawing.
    EXPECT_EQ(window->tabName(1), QStringLiteral("Untitled 2"));
    EXPECT_EQ(session(0).filePath, std::optional<fs::path>(file));
    EXPECT_EQ(session(1).filePath, std::nullopt);
    EXPECT_EQ(document(1).structure.atoms, document(0).structure.atoms);
}

TEST_F(SessionRestore, TheOfferAsksOnlyWhenThereIsSomethingToRestore)
{
    // An empty list shows no prompt and leaves the single tab as it was.
    app::offerSessionRestore(window.get(), *manager, {});
    EXPECT_EQ(manager->tabSessions().size(), 1u);

    const fs::path file = saveSampleFile("gone.tsfm");
    const fs::path orphan = leaveJournalOfFile(file);
    fs::remove(file);
    fs::remove(core::journalSourceCopyPath(orphan));
    // One journal that can be restored and one orphan that cannot.
    const std::vector<fs::path> journals = {leaveJournal(placeOxygen), orphan};

    // While alive, this answers the next prompt with the Restore button.
    const test_support::MessageBoxAnswer restore(QStringLiteral("Restore"));
    app::offerSessionRestore(window.get(), *manager, journals);

    // One tab was restored and the blank tab was dropped, so the count stays at one.
    EXPECT_EQ(manager->tabSessions().size(), 1u) << "the blank tab gave way to the restored one";
    // The orphan's failure is reported once, counted in the notice text.
    EXPECT_EQ(test_support::noticeTitles(), QStringList{QStringLiteral("Could Not Restore")});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{QStringLiteral("1 of the previous session's structures could not be restored.")});
}

TEST_F(SessionRestore, ClosingThePromptWithoutAnAnswerKeepsTheJournals)
{
    const std::vector<fs::path> journals = {leaveJournal(placeOxygen)};

    // An empty answer closes the prompt without choosing a button; that is treated as dismissing,
    // so the journal stays and no notice appears.
    const test_support::MessageBoxAnswer dismiss{QString()};
    app::offerSessionRestore(window.get(), *manager, journals);

    EXPECT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_TRUE(fs::exists(journals[0]));
    EXPECT_TRUE(test_support::noticeTitles().isEmpty());
}

// Journals build up over many runs; start-up brings every one back, each into its
// own tab, oldest first, whatever order the folder lists them in.
TEST_F(SessionRestore, ManyJournalsComeBackAsOneTabEachOldestFirst)
{
    constexpr int kJournals = 60;
    constexpr int kEveryNthNamesAFile = 7;
    // Added to each creation index to form the leading number of a journal's name, which is what
    // orders journals by age.
    constexpr qint64 kFirstCreation = 1700000000000;
    const fs::path folder = app::recoveryDirectory();
    QStringList expectedNames;
    int untitled = 1;
    for (int age = 0; age < kJournals; ++age) {
        // Written in an order unlike their age, as a folder may list them.
        const int created = (age * 37) % kJournals;
        std::string text;
        // Indices 0, 7, 14 and so on up to 56 start with a NATIVE_SOURCE record naming an empty
        // saved file, so their tabs are named after that file.
        if (created % kEveryNthNamesAFile == 0) {
            const fs::path file = homePath() / ("file-" + std::to_string(created) + ".tsfm");
            EXPECT_TRUE(core::Document().saveNativeFile(file));
            text = "NATIVE_SOURCE " + file.string() + "\n";
        }
        const std::string x = std::to_string(created);
        // The carbon's x equals the creation index, so each tab's atom 1 shows which journal it
        // holds.
        text += "PLACE_ATOM C " + x + " 0\nPLACE_ATOM O " + x + " 70\nPLACE_BOND 1 2 SINGLE\n";
        const QString name = QStringLiteral("%1-%2.journal")
                                 .arg(kFirstCreation + created)
                                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
        std::ofstream(folder / name.toStdString(), std::ios::binary) << text;
    }
    // Untitled numbering starts at 2 and skips the file-named tabs. For example, index 1 gives
    // Untitled 2, index 6 gives Untitled 7, index 7 gives file-7, and index 8 gives Untitled 8.
    for (int created = 0; created < kJournals; ++created)
        expectedNames << (created % kEveryNthNamesAFile == 0 ? QStringLiteral("file-%1").arg(created)
                                                             : QStringLiteral("Untitled %1").arg(++untitled));
    window->show();

    const auto counts = app::applySessionRestoreChoice(*manager, app::collectRecoverableJournals(),
                                                       ui_qt::SessionRestoreChoice::Restore);

    EXPECT_EQ(counts.restored, kJournals);
    EXPECT_EQ(counts.restoreFailed, 0);
    ASSERT_EQ(manager->tabSessions().size(), static_cast<std::size_t>(kJournals));
    QStringList names;
    for (int i = 0; i < kJournals; ++i) {
        names << window->tabName(i);
        // Atom 1 is the carbon from the first PLACE_ATOM. Its x matches the tab index only if the
        // tabs were opened in creation order.
        const core::AtomRecord* carbon = document(static_cast<std::size_t>(i)).structure.findAtom(1);
        ASSERT_NE(carbon, nullptr);
        EXPECT_EQ(carbon->x, static_cast<double>(i)) << "tab " << i << " holds another journal's drawing";
        EXPECT_EQ(document(static_cast<std::size_t>(i)).structure.bonds.size(), 1u);
    }
    EXPECT_EQ(names, expectedNames);
    // The last restored tab, the newest journal, is current.
    EXPECT_EQ(window->tabs->currentIndex(), kJournals - 1) << "the newest is current";
}

// Records after a damaged one are not lost: the tab shows what came before them,
// one notice says how many were left out, and they wait beside the journal in a
// file that no later start takes for a journal or sweeps away.
TEST_F(SessionRestore, RecordsThatCouldNotBeReplayedAreCountedAndKeptAside)
{
    // The element Q makes the first record fail to replay. The valid record after it is not
    // replayed either, which makes the count 2.
    const std::string damaged = "PLACE_ATOM Q 0 0\nPLACE_ATOM C 70 0\n";
    const fs::path journal = leaveJournal(placeOxygen);
    std::ofstream(journal, std::ios::app | std::ios::binary) << damaged;
    // The name of the file that sits beside the journal for records that could not be replayed.
    const fs::path aside = core::journalUnreplayedPath(journal);

    ASSERT_TRUE(manager->restoreJournal(journal));

    // Only the oxygen from before the damaged records is shown.
    EXPECT_EQ(document(1).structure.atoms.size(), 1u);
    EXPECT_EQ(test_support::noticeTitles(), QStringList{QStringLiteral("Some Edits Not Restored")});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{QStringLiteral("2 of this structure's recorded edits could not be restored, so it is "
                                         "shown as it was before them. The edits that were not restored are kept "
                                         "beside its autosave file.")});
    std::ifstream in(aside, std::ios::binary);
    // The aside file holds exactly the unreplayed text, byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    // Releasing the locks lets the scan and sweep below treat the journal as left over from a
    // finished run.
    manager->releaseJournals();
    // An empty file with the aside suffix must neither be swept as an empty journal nor be listed
    // as one.
    std::ofstream(app::recoveryDirectory() / "empty.journal.unreplayed");
    app::sweepEmptyJournals();
    EXPECT_EQ(app::scanRecoverableJournals(), std::vector<fs::path>{journal});
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(app::recoveryDirectory() / "empty.journal.unreplayed"));
}

// When the file beside the journal cannot be written (a folder in its place), the
// journal keeps the records and is left as it was: the notice says so, and the tab
// goes on in a fresh journal, so work done after the restore is never appended
// behind a record that cannot be replayed. Both journals come back at the next start.
TEST_F(SessionRestore, RecordsThatCannotBeKeptAsideLeaveTheJournalWholeAndTheTabGoesOnInAFreshOne)
{
    const fs::path journal = leaveJournal(placeOxygen);
    // Only an oxygen exists, so this appended record cannot be replayed.
    std::ofstream(journal, std::ios::app | std::ios::binary) << "SET_BOND_STEREO 1 EITHER\n";
    const std::string written = test_support::readFile(journal);
    // A directory at the aside path makes writing the aside file fail.
    fs::create_directory(core::journalUnreplayedPath(journal));

    ASSERT_TRUE(manager->restoreJournal(journal));

    EXPECT_EQ(test_support::noticeTitles(), QStringList{QStringLiteral("Some Edits Not Restored")});
    EXPECT_EQ(
        test_support::noticeTexts(),
        QStringList{QStringLiteral("1 of this structure's recorded edits could not be restored, so it is "
                                   "shown as it was before them. The edits that were not restored could not "
                                   "be set aside, so its autosave file is kept as it was and will be offered "
                                   "again next time.")});
    core::Document& restored = document(1);
    const fs::path fresh = restored.journalPath;
    // The tab moves to a new journal instead of appending after the record that cannot be
    // replayed.
    EXPECT_NE(fresh, journal);
    EXPECT_FALSE(restored.journalFailed);
    restored.execute(std::make_unique<core::PlaceAtomCommand>(&restored.structure, "N", 0.0, 70.0));
    // The edit went to the fresh journal; the original one is byte-for-byte unchanged.
    EXPECT_EQ(test_support::readFile(journal), written);

    manager->releaseJournals();
    auto journals = app::scanRecoverableJournals();
    // Both lists are sorted because the order of the scan is not what is being checked.
    std::sort(journals.begin(), journals.end());
    auto expected = std::vector<fs::path>{journal, fresh};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(journals, expected);
    core::Document again;
    // Replaying the fresh journal alone rebuilds the tab's content with no dropped tail, so it
    // begins from the restored state.
    const core::JournalReplayResult replay = again.replayJournal(fresh);
    EXPECT_FALSE(replay.tailDropped);
    EXPECT_EQ(again.nativeContent(), restored.nativeContent());
}

TEST_F(SessionRestore, ARecordTornByACrashIsDroppedWithoutANotice)
{
    const fs::path journal = leaveJournal(placeOxygen);
    // A last record with no newline stands for a write cut short by a crash. It is dropped without
    // a notice and without an aside file.
    std::ofstream(journal, std::ios::app | std::ios::binary) << "PLACE_ATOM C 7";

    ASSERT_TRUE(manager->restoreJournal(journal));

    EXPECT_EQ(document(1).structure.atoms.size(), 1u);
    EXPECT_TRUE(test_support::noticeTitles().isEmpty());
    EXPECT_FALSE(fs::exists(core::journalUnreplayedPath(journal)));
}

// A process that draws into a journalled document and is then killed outright
// leaves a journal that comes back as the same drawing.
TEST_F(SessionRestore, AJournalLeftByAKilledProcessRestoresWhatItHadDrawn)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child writes its journal under the test's home, in the same recovery folder this test
    // scans.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(TESSAFORM_JOURNAL_CRASH_CHILD), {});
    ASSERT_TRUE(child.waitForStarted());
    // Waits up to ten seconds for the child's first output line, which is its journal path; on
    // timeout, the child's stderr is printed.
    ASSERT_TRUE(child.waitForReadyRead(10000)) << child.readAllStandardError().toStdString();
    const fs::path journal = app::toNativePath(QString::fromUtf8(child.readLine()).trimmed());
    // Killing the child gives it no orderly close, and CrashExit confirms that below.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const auto journals = app::scanRecoverableJournals();
    // The killed child's journal is the only one found, still recoverable even though it was never
    // closed.
    ASSERT_EQ(journals, std::vector<fs::path>{journal});
    ASSERT_TRUE(manager->restoreJournal(journal));

    core::Document expected;
    test_support::drawSampleSession(expected);
    // The child drew the sample session, so the restored tab must match it.
    EXPECT_EQ(document(1).structure.atoms, expected.structure.atoms);
    EXPECT_EQ(document(1).structure.bonds, expected.structure.bonds);
    EXPECT_EQ(test_support::drawnAtomLabels(*session(1).canvas),
              test_support::expectedAtomLabels(expected.structure));
}

}  // namespace
