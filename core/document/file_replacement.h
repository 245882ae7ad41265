#pragma once

#include <filesystem>
#include <string_view>

namespace core {

// Which step of replacing a file failed, if any.
enum class FileReplaceOutcome {
    Replaced,
    FolderMissing,
    PartFileNotCreated,
    PartFileNotWritten,
    NotMoved,
};

// Writes the bytes to a fresh temporary file beside the target, forces them to
// the disk, then moves that file over the target. The target is thus either the
// whole old file or the whole new one, also after a power cut. A target that is
// a symbolic link is written through to the file it names, and a file that is
// replaced keeps its permissions. On failure the temporary file is removed and
// the target is untouched.
FileReplaceOutcome replaceFile(const std::filesystem::path& target, std::string_view bytes);
bool replaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes);

}  // namespace core
