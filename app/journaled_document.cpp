#include "app/journaled_document.h"

#include "app/journal_store.h"

namespace app {

namespace {

// Takes the lock before the journal exists, so no other instance ever sees the new
// journal unlocked. A journal that cannot be opened leaves the document's failure
// flag set for the autosave warning.
std::unique_ptr<QLockFile> startJournal(core::Document& document, const std::filesystem::path& source)
{
    const std::filesystem::path journal = newJournalPath();
    if (journal.empty())
        return nullptr;
    auto lock = lockJournal(journal);
    if (!lock || !document.openJournal(journal, source))
        return nullptr;
    return lock;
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

}  // namespace app
