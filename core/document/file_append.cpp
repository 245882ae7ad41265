#include "core/document/file_append.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// A descriptor open for appending to a regular file, closed with its owner.
class AppendTarget {
public:
    explicit AppendTarget(const std::filesystem::path& path)
    {
        // Opening a pipe without a reader for writing would wait; without waiting
        // it fails at once, and one with a reader is refused below.
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        struct stat status {};
        if (descriptor_ >= 0 && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~AppendTarget()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    AppendTarget(const AppendTarget&) = delete;
    AppendTarget& operator=(const AppendTarget&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }

    bool write(const char* bytes, std::size_t count)
    {
        while (count > 0) {
            const ssize_t written = ::write(descriptor_, bytes, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
        return true;
    }

    // Closes the descriptor; false when the system reports the bytes not written.
    bool close()
    {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_ = -1;
};

}  // namespace

bool appendFileBytes(const std::filesystem::path& from, std::uint64_t offset, const std::filesystem::path& to,
                     std::uint64_t most)
{
    std::ifstream in(from, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(offset)))
        return false;
    AppendTarget out(to);
    if (!out.isOpen())
        return false;
    std::array<char, std::size_t{1} << 16> chunk;
    std::uint64_t left = most;
    while (left > 0 && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), left)));
        const auto count = static_cast<std::size_t>(in.gcount());
        if (!out.write(chunk.data(), count))
            return false;
        left -= count;
    }
    return !in.bad() && out.close();
}

}  // namespace core
