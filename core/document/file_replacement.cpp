#include "core/document/file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace core {

namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kMaxLinkHops = 40;
// Fresh names are random, so a clash means someone else's file: try others.
constexpr int kTemporaryNameTries = 100;

// What a failed system call on the way says about why the file was not replaced;
// failures that tell the user nothing to act on come out as the given fallback.
FileReplaceOutcome outcomeOfError(int error, FileReplaceOutcome fallback)
{
    switch (error) {
    case ENAMETOOLONG:
        return FileReplaceOutcome::NameTooLong;
    case ENOENT:
        return FileReplaceOutcome::FolderMissing;
    case ENOTDIR:
        return FileReplaceOutcome::PathThroughFile;
    case EACCES:
    case EPERM:
        return FileReplaceOutcome::NotPermitted;
    case EROFS:
        return FileReplaceOutcome::ReadOnlyDisk;
    case EISDIR:
        return FileReplaceOutcome::NotAFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileReplaceOutcome::DiskFull;
    default:
        return fallback;
    }
}

// The file a save really replaces: the target, or the file its chain of
// symbolic links names (which need not exist yet).
struct Destination {
    std::filesystem::path path;
    FileReplaceOutcome outcome = FileReplaceOutcome::Replaced;
};

Destination followLinks(std::filesystem::path path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            // A name not taken yet is what a new file is written under.
            if (errno == ENOENT)
                return {path};
            return {path, outcomeOfError(errno, FileReplaceOutcome::NotWritten)};
        }
        if (!S_ISLNK(status.st_mode))
            return {path};
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error)
            return {path, FileReplaceOutcome::NotWritten};
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    // A loop of links names no file.
    return {path, FileReplaceOutcome::NotWritten};
}

// Why the folder a new file is to go in cannot take it, if it cannot.
std::optional<FileReplaceOutcome> folderProblem(const std::filesystem::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return outcomeOfError(errno, FileReplaceOutcome::NotWritten);
    if (!S_ISDIR(status.st_mode))
        return FileReplaceOutcome::PathThroughFile;
    return std::nullopt;
}

struct TemporaryFile {
    std::filesystem::path path;
    int descriptor = -1;
    FileReplaceOutcome outcome = FileReplaceOutcome::Replaced;
};

// A new file under a short random name in the folder, created exclusively so
// that nothing already there (a stale file, a planted link) is ever opened; the
// short name also leaves room for a target whose own name is as long as allowed.
TemporaryFile createTemporaryFile(const std::filesystem::path& folder)
{
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> digits;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".tsfm-%016llx", digits(device));
        TemporaryFile file{folder / name};
        file.descriptor = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file.descriptor >= 0)
            return file;
        if (errno != EEXIST)
            return {{}, -1, outcomeOfError(errno, FileReplaceOutcome::NotWritten)};
    }
    return {{}, -1, FileReplaceOutcome::NotWritten};
}

bool writeAll(int descriptor, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no error of its own.
        if (count == 0)
            errno = EIO;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Writes, keeps the replaced file's permissions (a private file stays private) and
// forces the bytes to the disk; the first failure's outcome, or Replaced.
FileReplaceOutcome fillTemporaryFile(int descriptor, std::optional<mode_t> keptMode, std::string_view bytes)
{
    const auto failed = [] { return outcomeOfError(errno, FileReplaceOutcome::NotWrittenComplete); };
    if (keptMode && ::fchmod(descriptor, *keptMode & 07777) != 0)
        return failed();
    if (!writeAll(descriptor, bytes) || ::fsync(descriptor) != 0)
        return failed();
    return FileReplaceOutcome::Replaced;
}

}  // namespace

FileReplaceResult replaceFile(const std::filesystem::path& target, std::string_view bytes)
{
    const Destination destination = followLinks(target);
    if (destination.outcome != FileReplaceOutcome::Replaced)
        return {destination.outcome};

    // Only a regular file is ever replaced. Moving a file over a pipe or a device
    // node would put a plain file in its place, and through a link to /dev/null a
    // run with full rights would replace the system's own device.
    std::optional<mode_t> keptMode;
    struct stat existing {};
    if (::stat(destination.path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return {FileReplaceOutcome::NotAFile};
        keptMode = existing.st_mode;
    } else if (errno != ENOENT) {
        return {outcomeOfError(errno, FileReplaceOutcome::NotWritten)};
    }

    std::filesystem::path folder = destination.path.parent_path();
    if (folder.empty())
        folder = ".";
    if (const std::optional<FileReplaceOutcome> problem = folderProblem(folder))
        return {*problem};

    const TemporaryFile temporary = createTemporaryFile(folder);
    if (temporary.descriptor < 0)
        return {temporary.outcome};
    FileReplaceOutcome outcome = fillTemporaryFile(temporary.descriptor, keptMode, bytes);
    if (::close(temporary.descriptor) != 0 && outcome == FileReplaceOutcome::Replaced)
        outcome = outcomeOfError(errno, FileReplaceOutcome::NotWrittenComplete);
    if (outcome == FileReplaceOutcome::Replaced && ::rename(temporary.path.c_str(), destination.path.c_str()) != 0)
        outcome = outcomeOfError(errno, FileReplaceOutcome::NotWritten);
    if (outcome != FileReplaceOutcome::Replaced)
        ::unlink(temporary.path.c_str());
    return {outcome};
}

bool replaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes)
{
    return static_cast<bool>(replaceFile(target, bytes));
}

}  // namespace core
