/*
 * Admits and reads files, and turns paths to and from UTF-8 text. readWholeFile asks
 * admitFileForReading first, drains the stream through readStreamToEnd, then checks the size
 * again; readFileBytes keeps only a full success. FileReadBuffer keeps the file offset of its
 * buffer's first byte, so telling and seeking inside the buffer need no call to the file.
 */
#include "core/document/file_io.h"

#include "core/model/errors.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace core {

namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text)
{
    // Each pass takes one whole sequence: the lead byte picks the length and the range of the
    // first continuation byte. Leads 0xC0, 0xC1, 0xF5 and up, and stray continuation bytes, fall
    // to the last branch and fail.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 needs a first continuation of A0 or more, which bars overlong forms, and ED stops
            // at 9F, which bars surrogates; E0 80 80 thus fails at its second byte.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            // F0 bars overlong four-byte forms and F4 caps the value at U+10FFFF.
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the first continuation byte has the narrowed range.
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max)
                return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

FileAdmission admitFileForReading(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return FileAdmission::Unopenable;
    if (!std::filesystem::is_regular_file(status))
        return FileAdmission::NotRegular;
    // The size comes from the file system, so a file over the limit is never opened.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return FileAdmission::Unopenable;
    return size > kLargestReadableFile ? FileAdmission::TooLarge : FileAdmission::Readable;
}

WholeFile readWholeFile(const std::filesystem::path& path)
{
    switch (admitFileForReading(path)) {
    case FileAdmission::Readable:
        break;
    case FileAdmission::NotRegular:
        return {WholeFileOutcome::NotRegular, {}};
    case FileAdmission::TooLarge:
        return {WholeFileOutcome::TooLarge, {}};
    case FileAdmission::Unopenable:
        return {WholeFileOutcome::NotOpened, {}};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {WholeFileOutcome::NotOpened, {}};
    WholeFile file{WholeFileOutcome::Read, {}};
    if (!readStreamToEnd(in, file.bytes))
        return {WholeFileOutcome::NotReadToEnd, {}};
    // The file may have grown after it was admitted.
    if (file.bytes.size() > kLargestReadableFile)
        return {WholeFileOutcome::TooLarge, {}};
    return file;
}

std::optional<std::string> readFileBytes(const std::filesystem::path& path)
{
    WholeFile file = readWholeFile(path);
    if (file.outcome != WholeFileOutcome::Read)
        return std::nullopt;
    return std::move(file.bytes);
}

bool readStreamToEnd(std::istream& in, std::string& bytes)
{
    // The stream's own read catches what the buffer raises and sets the bad bit;
    // reading through buffer iterators would let it escape.
    std::array<char, std::size_t{1} << 16> chunk;
    // The last read comes up short, yet gcount still counts its bytes, so they are kept before end
    // of file sets failbit and ends the loop; only badbit counts as failure.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}

FileReadBuffer::FileReadBuffer(const std::filesystem::path& path) : buffer_(std::size_t{1} << 16)
{
    file_.open(path, std::ios::in | std::ios::binary);
    // An empty get area sends the first read to underflow; if the open failed, underflow reports
    // end of file.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

FileReadBuffer::int_type FileReadBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // bufferStart_ moves past the bytes just used, so it stays the offset of buffer_[0]: after two
    // full 65536-byte fills it is 65536.
    bufferStart_ += static_cast<std::uint64_t>(egptr() - eback());
    const std::streamsize count =
        file_.is_open() ? file_.sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size())) : 0;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + std::max<std::streamsize>(count, 0));
    return count > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

FileReadBuffer::pos_type FileReadBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode which)
{
    // Told from bufferStart_ and the read pointer alone, so a relative move of zero, as tellg
    // makes, touches no file.
    const auto current = static_cast<off_type>(bufferStart_ + static_cast<std::uint64_t>(gptr() - eback()));
    if (direction == std::ios_base::cur)
        return offset == 0 ? pos_type(current) : seekpos(pos_type(current + offset), which);
    if (direction == std::ios_base::beg)
        return seekpos(pos_type(offset), which);
    return pos_type(off_type(-1));
}

FileReadBuffer::pos_type FileReadBuffer::seekpos(pos_type position, std::ios_base::openmode)
{
    const auto target = static_cast<off_type>(position);
    const auto start = static_cast<off_type>(bufferStart_);
    if (target < 0 || !file_.is_open())
        return pos_type(off_type(-1));
    // A target inside the buffer, its end included, only moves the read pointer: with offsets
    // 65536 to 131071 held, 70000 lands at index 4464. At the very end, the next underflow adds
    // the buffer's size and so lands on the target.
    if (target >= start && target <= start + (egptr() - eback())) {
        setg(eback(), eback() + (target - start), egptr());
        return position;
    }
    // Elsewhere the file itself moves and the get area empties, so the next underflow reads from
    // the target and adds nothing to bufferStart_.
    if (file_.pubseekpos(position, std::ios_base::in) == pos_type(off_type(-1)))
        return pos_type(off_type(-1));
    bufferStart_ = static_cast<std::uint64_t>(target);
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return position;
}

std::filesystem::path utf8ToPath(std::string_view text)
{
    if (!isValidUtf8(text))
        raiseInvalidArgument("utf8ToPath", "text is not valid UTF-8");
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string pathToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool fitsOnOneUtf8Line(const std::filesystem::path& path)
{
    const std::string text = pathToUtf8(path);
    // Either CR or LF would end the line the path is written on.
    return isValidUtf8(text) && text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace core
