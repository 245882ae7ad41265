#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Files larger than this are never read whole: no structure Tessaform draws needs
// a file near this size, and reading one would take memory without bound.
inline constexpr std::uintmax_t kLargestReadableFile = std::uintmax_t{64} << 20;

// Whether a file may be read whole. A pipe blocks until a writer comes and a device
// such as /dev/zero never ends, so only regular files (after links) are read.
enum class FileAdmission {
    Readable,
    Unopenable,  // missing, or its kind cannot be told
    NotRegular,
    TooLarge,
};
FileAdmission admitFileForReading(const std::filesystem::path& path);

// What reading a whole file came to; the bytes are kept only when it was read.
enum class WholeFileOutcome {
    Read,
    NotRegular,
    TooLarge,  // also a file that grew past the limit while it was read
    NotOpened,
    NotReadToEnd,
};
struct WholeFile {
    WholeFileOutcome outcome = WholeFileOutcome::NotOpened;
    std::string bytes;
};
WholeFile readWholeFile(const std::filesystem::path& path);

// The whole file as bytes, or nothing when it could not be read whole.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Appends the stream's bytes up to its end; false when a read failed on the way
// (a file buffer raises on a failing disk, which this turns into the stream's
// bad state instead of letting it escape). The bytes read before the failure stay.
bool readStreamToEnd(std::istream& in, std::string& bytes);

// Reads a file through its own buffer and tells its position without asking
// the system, so a reader that notes where every record starts stays cheap
// (a file stream's tellg costs a system call each time).
class FileReadBuffer : public std::streambuf {
public:
    explicit FileReadBuffer(const std::filesystem::path& path);
    bool isOpen() const { return file_.is_open(); }
    void close() { file_.close(); }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    std::filebuf file_;
    std::vector<char> buffer_;
    std::uint64_t bufferStart_ = 0;  // file offset of the buffer's first byte
};

// Paths travel in the program's text files as UTF-8. Text that is not valid UTF-8
// raises std::invalid_argument.
std::filesystem::path utf8ToPath(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);
// True when the path's UTF-8 text is valid and holds no line end, so that it can
// be written as the rest of a line and read back unchanged.
bool fitsOnOneUtf8Line(const std::filesystem::path& path);

}  // namespace core
