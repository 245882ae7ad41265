/*
 * Tests how a document is paired with a recovery journal. A new document gets a fresh, empty,
 * locked journal, and each command it executes is appended to it as a line of text. Without a
 * recovery folder, the document has no journal path and journalFailed is set. A document opened
 * from a native file starts a journal whose first line names that file, with a byte copy of the
 * file kept beside it.
 */
#include "app/journal_store.h"
#include "app/journaled_document.h"

#include "core/commands/atom_commands.h"
#include "core/document/journal_replay.h"
#include "tests/test_support/temporary_data_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using JournaledDocument = test_support::TemporaryDataHome;

std::string readFile(const fs::path& path)
{
    // Reads the whole file in binary mode, so the comparisons see the exact bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(JournaledDocument, NewDocumentWritesToAFreshLockedJournal)
{
    app::JournaledDocument journaled = app::newDocumentWithJournal();

    ASSERT_NE(journaled.journalLock, nullptr);
    const fs::path journal = journaled.document->journalPath;
    EXPECT_EQ(journal.parent_path(), expectedRecoveryFolder());
    EXPECT_EQ(fs::file_size(journal), 0u);
    EXPECT_TRUE(fs::exists(app::journalLockPath(journal)));

    core::Document& document = *journaled.document;
    document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "N", 1.0, 2.0));
    // The command is in the journal as soon as it executes, with no save in between; the
    // coordinates 1.0 and 2.0 appear as "1 2".
    EXPECT_EQ(readFile(journal), "PLACE_ATOM N 1 2 1\n");

    // Replacing the pair destroys the lock handle, which removes the lock file.
    journaled = {};
    EXPECT_FALSE(fs::exists(app::journalLockPath(journal)));
}

TEST_F(JournaledDocument, WithoutARecoveryFolderTheDocumentHasNoJournalAndSaysSo)
{
    std::ofstream(homePath() / "blocker") << "x";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((homePath() / "blocker" / "data").string()));

    const app::JournaledDocument journaled = app::newDocumentWithJournal();

    ASSERT_NE(journaled.document, nullptr);
    EXPECT_EQ(journaled.journalLock, nullptr);
    EXPECT_TRUE(journaled.document->journalPath.empty());
    EXPECT_TRUE(journaled.document->journalFailed) << "work that is not autosaved must be told";
}

TEST_F(JournaledDocument, AnOpenedFileStartsAJournalThatNamesItAndKeepsItsBytes)
{
    // A non-ASCII file name checks that the path text reaches the journal line unchanged.
    const fs::path file = homePath() / "\u00e9thanol.tsfm";
    {
        core::Document original;
        original.execute(std::make_unique<core::PlaceAtomCommand>(&original.structure, "O", 0.0, 0.0));
        ASSERT_TRUE(original.saveNativeFile(file));
    }
    core::Document opened;
    ASSERT_EQ(opened.loadNativeFile(file), core::NativeReadStatus::Ok);

    const auto lock = app::createJournalForOpenedFile(opened, file);

    ASSERT_NE(lock, nullptr);
    // The journal's only line names the opened file, and the source copy holds the same bytes as
    // the file.
    EXPECT_EQ(readFile(opened.journalPath), "NATIVE_SOURCE " + file.string() + "\n");
    EXPECT_EQ(readFile(core::journalSourceCopyPath(opened.journalPath)), readFile(file));
}

}  // namespace
