#pragma once

#include "core/document/document.h"

#include <QLockFile>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace app {

// A document and the held lock of its recovery journal; the lock is null when the
// document has no journal. The lock is released before the document goes.
struct JournaledDocument {
    std::unique_ptr<core::Document> document;
    std::unique_ptr<QLockFile> journalLock;
};

// A new, empty document writing to a fresh journal in the recovery folder. When the
// journal cannot be started the document has none and its journal-failed flag is set.
JournaledDocument newDocumentWithJournal();

// Starts a fresh journal for a document just loaded from a native file; the
// journal names the file. Returns the held lock, or null.
std::unique_ptr<QLockFile> createJournalForOpenedFile(core::Document& document,
                                                      const std::filesystem::path& nativeFile);

// After a replay that left its journal whole, holding records it could not replay:
// the document goes on in a fresh journal that begins with what was replayed, so
// that no edit is ever appended behind a record that cannot be replayed. Returns
// the held lock, or null, with the document's journal-failed flag set.
std::unique_ptr<QLockFile> continueInFreshJournal(core::Document& document,
                                                  const std::filesystem::path& replayedJournal,
                                                  std::uint64_t replayedBytes);

}  // namespace app
