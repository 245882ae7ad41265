#pragma once

#include <filesystem>
#include <string_view>

namespace core {

// Whether a file was replaced, and if not, why, told apart as far as the user can
// do something different about it.
enum class FileReplaceOutcome {
    Replaced,
    NameTooLong,         // the name, or the whole path, is longer than the system allows
    FolderMissing,       // the folder it was to go in does not exist
    PathThroughFile,     // a part of the path that should be a folder is a file
    NotPermitted,        // the user may not write in the folder
    ReadOnlyDisk,        // the disk or folder is mounted read-only
    NotAFile,            // a folder, pipe or device is in the target's place
    DiskFull,            // no room left, or the user's quota is used up
    NotWrittenComplete,  // writing the bytes failed for another reason
    NotWritten,          // making or moving the file failed for another reason
};

// What replaceFile came to; true when the file was replaced.
struct FileReplaceResult {
    FileReplaceOutcome outcome = FileReplaceOutcome::Replaced;
    explicit operator bool() const { return outcome == FileReplaceOutcome::Replaced; }
};

// Writes the bytes to a fresh temporary file beside the target, forces them to
// the disk, then moves that file over the target. The target is thus either the
// whole old file or the whole new one, also after a power cut. A target that is
// a symbolic link is written through to the file it names, and a file that is
// replaced keeps its permissions. Only a regular file or a name not taken yet is
// replaced: a pipe or a device in the target's place (also behind a link) would
// otherwise become a plain file. On failure the temporary file is removed and the
// target is untouched.
FileReplaceResult replaceFile(const std::filesystem::path& target, std::string_view bytes);
bool replaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes);

}  // namespace core
