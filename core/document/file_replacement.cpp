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

// The file a save really replaces: the target, or the file its chain of
// symbolic links names (which need not exist yet). None for a loop.
std::optional<std::filesystem::path> followLinks(std::filesystem::path path)
{
    std::error_code error;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

struct TemporaryFile {
    std::filesystem::path path;
    int descriptor = -1;
};

// A new file under a short random name in the folder, created exclusively so
// that nothing already there (a stale file, a planted link) is ever opened; the
// short name also leaves room for a target whose own name is as long as allowed.
std::optional<TemporaryFile> createTemporaryFile(const std::filesystem::path& folder)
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
            return std::nullopt;
    }
    return std::nullopt;
}

bool writeAll(int descriptor, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// A file replaced in place keeps who may read it: a private file stays private.
bool keepPermissionsOf(const std::filesystem::path& replaced, int descriptor)
{
    struct stat old {};
    if (::stat(replaced.c_str(), &old) != 0)
        return errno == ENOENT;
    return ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

}  // namespace

FileReplaceOutcome replaceFile(const std::filesystem::path& target, std::string_view bytes)
{
    const std::optional<std::filesystem::path> destination = followLinks(target);
    if (!destination)
        return FileReplaceOutcome::PartFileNotCreated;
    std::filesystem::path folder = destination->parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return FileReplaceOutcome::FolderMissing;

    const std::optional<TemporaryFile> temporary = createTemporaryFile(folder);
    if (!temporary)
        return FileReplaceOutcome::PartFileNotCreated;
    bool ok = keepPermissionsOf(*destination, temporary->descriptor);
    ok = ok && writeAll(temporary->descriptor, bytes) && ::fsync(temporary->descriptor) == 0;
    ok = ::close(temporary->descriptor) == 0 && ok;
    if (!ok) {
        ::unlink(temporary->path.c_str());
        return FileReplaceOutcome::PartFileNotWritten;
    }
    if (::rename(temporary->path.c_str(), destination->c_str()) != 0) {
        ::unlink(temporary->path.c_str());
        return FileReplaceOutcome::NotMoved;
    }
    return FileReplaceOutcome::Replaced;
}

bool replaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes)
{
    return replaceFile(target, bytes) == FileReplaceOutcome::Replaced;
}

}  // namespace core
