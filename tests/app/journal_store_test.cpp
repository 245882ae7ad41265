/*
 * Tests the recovery-journal store. It checks how new journals are placed and named, how a
 * creation time is read back from a name, and the order journals are listed in. It also checks the
 * lock file that marks a journal in use, and the sweep, scan and discard operations over the
 * recovery folder. The fixture tests run under a temporary data home, so each one starts with a
 * fresh recovery folder, while the plain tests only work on path text. Locks are owned handles: a
 * journal stays locked while the returned pointer lives, and resetting the pointer removes the
 * lock file.
 */
#include "app/journal_store.h"
#include "core/document/journal_replay.h"
#include "app/native_path.h"

#include "tests/test_support/temporary_data_home.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using JournalStore = test_support::TemporaryDataHome;

// Writes the bytes exactly; an empty string leaves a zero-length file, which the sweep and scan
// tests treat as an empty journal.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Reduces paths to bare file names, so order checks do not depend on where the temporary folder
// lives.
std::vector<std::string> fileNames(const std::vector<fs::path>& paths)
{
    std::vector<std::string> names;
    for (const fs::path& path : paths)
        names.push_back(path.filename().string());
    return names;
}

TEST_F(JournalStore, NewJournalIsNamedByCreationTimeAndUuidInTheRecoveryFolder)
{
    // Clock reads before and after the call bracket the millisecond time embedded in the name.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const fs::path journal = app::newJournalPath();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    EXPECT_EQ(journal.parent_path(), expectedRecoveryFolder());
    EXPECT_TRUE(fs::is_directory(expectedRecoveryFolder()));
    // Thirteen decimal digits of milliseconds, a hyphen, then a lower-case hex UUID and the
    // ".journal" extension.
    const QRegularExpression shape(
        QStringLiteral("^\\d{13}-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.journal$"));
    EXPECT_TRUE(shape.match(app::qstringFromPath(journal.filename())).hasMatch()) << journal;
    const auto timestamp = app::journalTimestamp(journal);
    ASSERT_TRUE(timestamp.has_value());
    EXPECT_GE(*timestamp, before);
    EXPECT_LE(*timestamp, after);
    // The lock path appends ".lock" to the full journal name rather than replacing its extension.
    EXPECT_EQ(app::journalLockPath(journal).string(), journal.string() + ".lock");
    // The UUID part keeps two journals created one after another from sharing a name.
    EXPECT_NE(app::newJournalPath(), journal);
}

TEST_F(JournalStore, NoDataFolderMeansNoJournals)
{
    // A data home below a regular file can never be created.
    const fs::path blocker = homePath() / "blocker";
    writeFile(blocker, "x");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((blocker / "data").string()));

    // With no creatable recovery folder, every entry point gives back an empty path, an empty list
    // or a null lock instead of failing, and the sweep simply returns.
    EXPECT_TRUE(app::recoveryDirectory().empty());
    EXPECT_TRUE(app::newJournalPath().empty());
    EXPECT_TRUE(app::scanRecoverableJournals().empty());
    app::sweepEmptyJournals();
    EXPECT_EQ(app::lockJournal({}), nullptr);
}

TEST(JournalTimestamp, IsReadOnlyFromNamesOfTheRightShape)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> timestamp;
    };
    // Only a name of exactly thirteen digits, a hyphen and a non-empty rest yields a time; leading
    // zeros are accepted, so "0000000000042-x" gives 42.
    const Case cases[] = {
        {"1702390000123-6f1c2a34-0000-4000-8000-000000000000.journal", 1702390000123},
        {"0000000000042-x.journal", 42},
        {"0000000000042-.journal", std::nullopt},    // stem of 14 characters
        {"00000000000421-x.journal", std::nullopt},  // no hyphen after 13 digits
        {"abcdefghijklm-x.journal", std::nullopt},
        {"notes.journal", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent folder plays no part; only the file name is parsed.
        EXPECT_EQ(app::journalTimestamp(fs::path("/r") / c.name), c.timestamp);
    }
}

TEST(JournalOrder, ForeignNamesFirstThenOldestFirstThenByPathText)
{
    std::vector<fs::path> journals = {
        "/r/0000000000300-b.journal",
        "/r/0000000000300-a.journal",
        "/r/zz.journal",
        "/r/0000000000020-z.journal",
        "/r/aa.journal",
    };
    // Names without a time come first, sorted by text; timed names follow, oldest first; equal
    // times fall back to path text, so "300-a" comes before "300-b".
    std::sort(journals.begin(), journals.end(), app::journalOrderLess);
    EXPECT_EQ(fileNames(journals),
              (std::vector<std::string>{"aa.journal", "zz.journal", "0000000000020-z.journal",
                                        "0000000000300-a.journal", "0000000000300-b.journal"}));
    // The comparison is irreflexive, as std::sort requires of a strict weak ordering.
    EXPECT_FALSE(app::journalOrderLess("/r/aa.journal", "/r/aa.journal"));
}

TEST_F(JournalStore, LockIsHeldUntilReleased)
{
    const fs::path journal = app::newJournalPath();
    auto held = app::lockJournal(journal);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(fs::exists(app::journalLockPath(journal)));
    // A second lock on a held journal fails even within the same process, so the lock is exclusive
    // and not counted.
    EXPECT_EQ(app::lockJournal(journal), nullptr);

    // Dropping the handle releases the lock and removes its lock file, after which the journal can
    // be locked again.
    held.reset();
    EXPECT_FALSE(fs::exists(app::journalLockPath(journal)));
    EXPECT_NE(app::lockJournal(journal), nullptr);
}

TEST_F(JournalStore, SweepDeletesOnlyUnlockedEmptyJournals)
{
    const fs::path folder = app::recoveryDirectory();
    // Expected sweep: the empty journal goes, together with its ".source" copy. The edited one,
    // the one with an upper-case extension, the held one with its lock, and a folder named like a
    // journal all stay.
    writeFile(folder / "0000000000001-empty.journal", "");
    writeFile(folder / "0000000000001-empty.journal.source", "native copy");
    writeFile(folder / "0000000000002-edited.journal", "REMOVE_ATOM 1\n");
    writeFile(folder / "0000000000003-upper.JOURNAL", "");
    writeFile(folder / "0000000000004-held.journal", "");
    fs::create_directory(folder / "0000000000005-folder.journal");
    const auto held = app::lockJournal(folder / "0000000000004-held.journal");

    app::sweepEmptyJournals();

    EXPECT_FALSE(fs::exists(folder / "0000000000001-empty.journal"));
    EXPECT_FALSE(fs::exists(folder / "0000000000001-empty.journal.source"));
    EXPECT_FALSE(fs::exists(folder / "0000000000001-empty.journal.lock"));
    EXPECT_TRUE(fs::exists(folder / "0000000000002-edited.journal"));
    EXPECT_TRUE(fs::exists(folder / "0000000000003-upper.JOURNAL"));
    EXPECT_TRUE(fs::exists(folder / "0000000000004-held.journal"));
    EXPECT_TRUE(fs::exists(folder / "0000000000004-held.journal.lock"));
    EXPECT_TRUE(fs::is_directory(folder / "0000000000005-folder.journal"));
}

TEST_F(JournalStore, ScanOffersUnlockedNonEmptyJournalsOldestFirstAndLeavesThemUnlocked)
{
    const fs::path folder = app::recoveryDirectory();
    // Expected scan: "renamed.journal" (no time) first, then times 100 and 900. The empty,
    // upper-case and held journals are left out, and ".source" copies are not listed.
    writeFile(folder / "0000000000900-newer.journal", "REMOVE_ATOM 1\n");
    writeFile(folder / "0000000000100-older.journal", "REMOVE_ATOM 1\n");
    writeFile(folder / "0000000000100-older.journal.source", "native copy");
    writeFile(folder / "renamed.journal", "REMOVE_ATOM 1\n");
    writeFile(folder / "0000000000050-empty.journal", "");
    writeFile(folder / "0000000000060-upper.JOURNAL", "REMOVE_ATOM 1\n");
    writeFile(folder / "0000000000070-held.journal", "REMOVE_ATOM 1\n");
    const auto held = app::lockJournal(folder / "0000000000070-held.journal");

    const auto journals = app::scanRecoverableJournals();

    EXPECT_EQ(fileNames(journals), (std::vector<std::string>{"renamed.journal", "0000000000100-older.journal",
                                                             "0000000000900-newer.journal"}));
    // The returned journals carry no lock file afterwards, so a caller that wants to use one still
    // has to lock it.
    for (const fs::path& journal : journals)
        EXPECT_FALSE(fs::exists(app::journalLockPath(journal))) << journal;
}

TEST_F(JournalStore, LockFileLeftByAnEarlierRunUnderThisProcessIdIsTakenOver)
{
    const fs::path journal = app::recoveryDirectory() / "0000000000100-reused-pid.journal";
    writeFile(journal, "REMOVE_ATOM 1\n");
    // A lock file exactly as this process would write it, but held by nobody: what a
    // crashed run leaves behind when its process id comes round again.
    QByteArray lockBytes;
    {
        // The real lock's bytes are read inside a block, so the lock is released at the block's
        // end before the same bytes are written back as an unheld lock file.
        auto lock = app::lockJournal(journal);
        ASSERT_NE(lock, nullptr);
        QFile lockFile(app::qstringFromPath(app::journalLockPath(journal)));
        ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
        lockBytes = lockFile.readAll();
    }
    writeFile(app::journalLockPath(journal), lockBytes.toStdString());

    // The stale lock neither hides the journal from the scan nor stops a new lock from being
    // taken.
    EXPECT_EQ(fileNames(app::scanRecoverableJournals()), std::vector<std::string>{journal.filename().string()});
    EXPECT_NE(app::lockJournal(journal), nullptr);
}

TEST_F(JournalStore, DiscardRemovesJournalWithItsCopyAndLock)
{
    const fs::path journal = app::recoveryDirectory() / "0000000000100-a.journal";
    writeFile(journal, "REMOVE_ATOM 1\n");
    // The source copy sits at the path given by journalSourceCopyPath, which discard removes along
    // with the journal.
    writeFile(core::journalSourceCopyPath(journal), "native copy");

    EXPECT_TRUE(app::discardJournal(journal));

    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(core::journalSourceCopyPath(journal)));
    EXPECT_FALSE(fs::exists(app::journalLockPath(journal)));
    EXPECT_TRUE(app::discardJournal(journal)) << "a journal already gone counts as discarded";
}

TEST_F(JournalStore, DiscardRefusesAJournalInUse)
{
    const fs::path journal = app::recoveryDirectory() / "0000000000100-a.journal";
    writeFile(journal, "REMOVE_ATOM 1\n");
    writeFile(core::journalSourceCopyPath(journal), "native copy");
    const auto held = app::lockJournal(journal);

    // A held journal is refused, and nothing is removed: not the journal, not its copy and not the
    // holder's lock file.
    EXPECT_FALSE(app::discardJournal(journal));

    EXPECT_TRUE(fs::exists(journal));
    EXPECT_TRUE(fs::exists(core::journalSourceCopyPath(journal)));
    EXPECT_TRUE(fs::exists(app::journalLockPath(journal)));
}

TEST_F(JournalStore, DiscardKeepsTheSourceCopyOfAJournalThatCannotBeRemoved)
{
    // A non-empty folder by the journal's name cannot be removed like a file.
    const fs::path journal = app::recoveryDirectory() / "0000000000100-a.journal";
    fs::create_directories(journal / "inside");
    writeFile(core::journalSourceCopyPath(journal), "native copy");

    // Discard reports failure when the journal itself cannot be removed; its source copy is then
    // kept and no lock file is left behind.
    EXPECT_FALSE(app::discardJournal(journal));

    EXPECT_TRUE(fs::exists(core::journalSourceCopyPath(journal)));
    EXPECT_FALSE(fs::exists(app::journalLockPath(journal)));
}

}  // namespace
