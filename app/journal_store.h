#pragma once

#include <QLockFile>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// Where recovery journals live: the recovery folder, the names of new journals,
// the lock file that marks a journal as in use by a running instance, and the
// start-up sweep and scan of what an earlier run left behind.
namespace app {

// "crash-recovery" under the per-user application data folder, created when
// missing; empty when there is no such folder and none can be made.
std::filesystem::path recoveryDirectory();

// A fresh "<13-digit milliseconds>-<uuid>.journal" path in the recovery folder;
// empty when there is no folder.
std::filesystem::path newJournalPath();

std::filesystem::path journalLockPath(const std::filesystem::path& journal);

// The held lock of a journal, or null when another running instance holds it
// (or the path is empty). Never waits.
std::unique_ptr<QLockFile> lockJournal(const std::filesystem::path& journal);

// The creation time encoded in a journal's name, absent for names of another shape.
std::optional<std::int64_t> journalTimestamp(const std::filesystem::path& journal);

// Journals of foreign names first, then our own oldest first, then by path text.
bool journalOrderLess(const std::filesystem::path& a, const std::filesystem::path& b);

// Deletes the empty journals that no running instance holds.
void sweepEmptyJournals();

// The non-empty journals that no running instance holds, in offering order.
std::vector<std::filesystem::path> scanRecoverableJournals();

// Deletes a journal, its source copy and its lock file while holding its lock.
// False when the lock cannot be taken or the journal cannot be removed.
bool discardJournal(const std::filesystem::path& journal);

// The same for a journal whose lock the caller already holds; releasing the lock
// at the end removes the lock file.
bool discardLockedJournal(const std::filesystem::path& journal, std::unique_ptr<QLockFile> lock);

}  // namespace app
