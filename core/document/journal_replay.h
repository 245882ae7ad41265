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
    // journal, counted as the edits the user made: a composite is one edit, also
    // when it was cut short. A last line cut off before its line end, which is
    // what a crash leaves of the record it was writing, is dropped, not counted.
    std::uint64_t recordsNotReplayed = 0;
    // They were moved to the file that journalUnreplayedPath names.
    bool unreplayedKeptAside = false;
    // The journal still holds records that were not replayed, since they could not
    // be moved aside or it could not be cut. It is not reopened: an edit appended
    // behind a record that cannot be replayed would be lost to the next restore.
    // The document goes on in a fresh journal (Document::continueJournal).
    bool journalLeftWhole = false;
    // Bytes at the start of the journal that hold what was replayed.
    std::uint64_t replayedBytes = 0;
};

// How replay runs perception: as the live session did, after every record but
// with the runs that would change nothing put off and made up for in one (the
// program's way), or after every record, the plain way that tests hold the other
// against.
enum class ReplayPerception {
    PutOffWhereUnchanged,
    AfterEveryRecord,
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
