#include "app/journaled_document.h"

#include "app/journal_store.h"

namespace app {

namespace {

// Takes the lock before the journal exists, so no other instance ever sees the new
// journal unlocked. Whatever keeps the journal from starting (no usable recovery
// folder, a lock file that cannot be made under a fresh name, a journal that cannot
// be opened) leaves the document's failure flag set, so the user is told that the
// work is not being autosaved.
template <typename OpenJournal>
std::unique_ptr<QLockFile> startJournal(core::Document& document, OpenJournal open)
{
    const std::filesystem::path journal = newJournalPath();
    auto lock = lockJournal(journal);
    if (!lock || !open(journal)) {
        document.journalFailed = true;
        return nullptr;
    }
    return lock;
}

std::unique_ptr<QLockFile> startJournal(core::Document& document, const std::filesystem::path& source)
{
    return startJournal(
        document, [&](const std::filesystem::path& journal) { return document.openJournal(journal, source); });
}

}  // namespace

JournaledDocument newDocumentWithJournal()
{
    JournaledDocument result;
    result.document = std::make_unique<core::Document>();
    result.journalLock = startJournal(*result.document, {});
    return result;
}

std::unique_ptr<QLockFile> createJournalForOpenedFile(core::Document& document,
                                                      const std::filesystem::path& nativeFile)
{
    return startJournal(document, nativeFile);
}

std::unique_ptr<QLockFile> continueInFreshJournal(core::Document& document,
                                                  const std::filesystem::path& replayedJournal,
                                                  std::uint64_t replayedBytes)
{
    return startJournal(document, [&](const std::filesystem::path& journal) {
        return document.continueJournal(journal, replayedJournal, replayedBytes);
    });
}

}  // namespace app
