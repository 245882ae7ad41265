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
};

// Beside a journal that names a native file lies a byte copy of that file as it
// was loaded; replay starts from it, since saving changes the named file while the
// journal still holds every edit made since the load.
std::filesystem::path journalSourceCopyPath(const std::filesystem::path& journalPath);

}  // namespace core
