#pragma once

#include <cstdint>
#include <filesystem>

namespace core {

// What a replay of a recovery journal did.
struct JournalReplayResult {
    bool opened = false;
    std::uint64_t recordsReplayed = 0;
    bool tailDropped = false;  // the journal was cut at a record that could not be read or run
    bool journalReopened = false;
    std::filesystem::path sourcePath;  // the native file the journal names, if any
    bool sourceLoadFailed = false;
    // Records from the first one that could not be read or run to the end of the
    // journal, counted as replay reads them; they were moved to the file that
    // journalUnreplayedPath names. A last line cut off by a crash is dropped, not
    // counted.
    std::uint64_t recordsNotReplayed = 0;
};

// Beside a journal that names a native file lies a byte copy of that file as it
// was loaded; replay starts from it, since saving changes the named file while the
// journal still holds every edit made since the load.
std::filesystem::path journalSourceCopyPath(const std::filesystem::path& journalPath);

// Records that a replay could not run are appended to this file beside the
// journal, before the journal is cut, so that nothing the user made is deleted.
// Its extension keeps the journal store from taking it for a journal.
std::filesystem::path journalUnreplayedPath(const std::filesystem::path& journalPath);

}  // namespace core
