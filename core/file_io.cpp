/*
 * Reads whole files and replaces files in one step. replaceFileWithBytes writes to a ".part"
 * sibling through writeAndSync, which loops over partial writes and then fsyncs. It then renames
 * that file over the target, removing the part file on any failure.
 */
#include "core/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace core {

namespace {

// Writes all bytes to a new or truncated file and syncs it to the disk.
bool writeAndSync(const std::filesystem::path& path, std::string_view bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is retried; any other negative or zero count ends the
        // loop as a failure.
        if (count < 0 && errno == EINTR)
            continue;
        ok = count > 0;
        if (ok)
            written += static_cast<std::size_t>(count);
    }
    ok = ok && ::fsync(descriptor) == 0;
    // close runs even when writing or syncing failed, so the descriptor is released on every path
    // past open. A failing close also fails the result.
    ok = ::close(descriptor) == 0 && ok;
    return ok;
}

}  // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path& path)
{
    // A directory opens as a stream on some systems but has no bytes to read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool replaceFileWithBytes(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::path partPath = target;
    partPath += ".part";
    std::error_code error;
    if (!writeAndSync(partPath, bytes)) {
        // The error-code overload keeps the cleanup from throwing; its outcome is ignored.
        std::filesystem::remove(partPath, error);
        return false;
    }
    // On POSIX, rename replaces an existing target as a single step, so no reader sees a partly
    // written target.
    std::filesystem::rename(partPath, target, error);
    if (error) {
        std::filesystem::remove(partPath, error);
        return false;
    }
    return true;
}

}  // namespace core
