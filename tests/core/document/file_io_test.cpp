/*
 * Tests the file-reading layer: readStreamToEnd, readFileBytes and readWholeFile for whole-file
 * reads, FileReadBuffer as a seekable streambuf over a file, the UTF-8 path conversions, and
 * admitFileForReading's check on file kind and size. Each test builds its inputs in a TempDir, or
 * uses kernel and device files, then checks the returned outcome enums alongside the bytes. Read
 * failures come back as return values and outcomes rather than exceptions, while malformed UTF-8
 * throws invalid_argument.
 */
#include "core/document/file_io.h"

#include "tests/test_support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <istream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Gives its text, then fails the next read the way a file buffer does when the
// disk goes away.
class FailingAfterText : public std::streambuf {
public:
    // The whole text becomes the get area at once, so reads drain it without calling underflow
    // until every byte has been handed out.
    explicit FailingAfterText(std::string text) : text_(std::move(text))
    {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // Reached only once the get area is used up; throwing here stands in for a source that fails
    // after it has already given data.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    // Owns the bytes the get area points into, so it must outlive every read through this buffer.
    std::string text_;
};

TEST(FileIo, AReadThatFailsMidwayStopsEarlyInsteadOfRaising)
{
    // Longer than one read so that the failure comes after whole chunks.
    const std::string text(200000, 'x');
    FailingAfterText failing(text);
    std::istream in(&failing);
    std::string bytes;
    // The failure is reported as false instead of escaping as an exception, and the bytes gathered
    // before it are kept.
    EXPECT_FALSE(core::readStreamToEnd(in, bytes));
    // What was kept must be an unbroken prefix of the text, with nothing lost or repeated.
    EXPECT_EQ(bytes, text.substr(0, bytes.size()));
    // Of the 200000 bytes offered, at least 1 << 16 (65536) must survive, so whole chunks read
    // before the failure are not thrown away.
    EXPECT_GE(bytes.size(), std::size_t{1} << 16);

    // A stream that ends normally is read whole and returns true.
    std::istringstream whole(text);
    std::string all;
    EXPECT_TRUE(core::readStreamToEnd(whole, all));
    EXPECT_EQ(all, text);

    // A kernel file that refuses to be read once opened.
    EXPECT_FALSE(core::readFileBytes("/proc/self/mem"));
    // The open succeeds, so this is NotReadToEnd and not NotOpened.
    EXPECT_EQ(core::readWholeFile("/proc/self/mem").outcome, core::WholeFileOutcome::NotReadToEnd);
}

TEST(FileIo, ReadBufferTellsAndSeeksByteOffsets)
{
    test_support::TempDir dir;
    // Long enough to span several buffer fills.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\n";
    test_support::writeFile(dir.file("lines.txt"), text);

    core::FileReadBuffer buffer(dir.file("lines.txt"));
    ASSERT_TRUE(buffer.isOpen());
    std::istream in(&buffer);
    std::string line;
    std::streamoff expected = 0;
    std::streamoff offsetOfLine100 = 0;
    for (int i = 0; std::getline(in, line); ++i) {
        expected += static_cast<std::streamoff>(line.size() + 1);
        // tellg must give true byte offsets at every line, including across buffer refills.
        ASSERT_EQ(static_cast<std::streamoff>(in.tellg()), expected);
        if (i == 99)
            offsetOfLine100 = expected;
    }
    EXPECT_EQ(expected, static_cast<std::streamoff>(text.size()));

    // Back to a spot outside the current buffer, and then inside it.
    in.clear();
    // By now the buffer holds the end of the file, so this seek lands outside it and forces a
    // refill.
    in.seekg(offsetOfLine100);
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "line 100");
    in.seekg(offsetOfLine100);
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "line 100");

    // A missing file leaves the buffer unopened instead of throwing.
    core::FileReadBuffer missing(dir.file("none.txt"));
    EXPECT_FALSE(missing.isOpen());
}

TEST(FileIo, ReadsAWholeFileOrNothing)
{
    test_support::TempDir dir;
    test_support::writeFile(dir.file("in.txt"), "contents");
    EXPECT_EQ(core::readFileBytes(dir.file("in.txt")), "contents");
    EXPECT_FALSE(core::readFileBytes(dir.file("none.txt")));
}

TEST(FileIo, PathsTravelAsUtf8)
{
    const std::string name = "/tmp/r\xc3\xa9sum\xc3\xa9 \xf0\x9f\xa7\xaa.tsfm";
    // A name with multibyte characters comes back unchanged after the trip to a path and back.
    EXPECT_EQ(core::pathToUtf8(core::utf8ToPath(name)), name);
    // Each of these is malformed UTF-8 and must be refused with invalid_argument.
    for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(core::utf8ToPath(bad), std::invalid_argument);
    }
}

// A pipe blocks its reader until a writer comes and a device may never end: only
// regular files, and none larger than the limit, are read whole.
TEST(FileIo, ReadsOnlyRegularFilesUpToTheLimit)
{
    test_support::TempDir dir;
    test_support::writeFile(dir.file("small.smi"), "CCO\n");
    // A FIFO with no writer; a whole read would block, so it must be refused before any read.
    ASSERT_EQ(::mkfifo(dir.file("x.smi").c_str(), 0600), 0);
    {
        // Writing one byte at offset kLargestReadableFile gives a file of that many bytes plus one
        // without writing its contents.
        std::ofstream sparse(dir.file("large.sdf"), std::ios::binary);
        sparse.seekp(static_cast<std::streamoff>(core::kLargestReadableFile));
        sparse.put('\n');
    }
    // Sets the size to exactly one byte over the limit.
    std::filesystem::resize_file(dir.file("large.sdf"), core::kLargestReadableFile + 1);
    struct Case {
        std::filesystem::path path;
        core::FileAdmission admission;
        core::WholeFileOutcome outcome;
    };
    // Each case pairs admitFileForReading's verdict with readWholeFile's outcome; a missing file
    // is Unopenable to the first and NotOpened to the second.
    const Case cases[] = {
        {dir.file("small.smi"), core::FileAdmission::Readable, core::WholeFileOutcome::Read},
        {dir.file("x.smi"), core::FileAdmission::NotRegular, core::WholeFileOutcome::NotRegular},
        {"/dev/zero", core::FileAdmission::NotRegular, core::WholeFileOutcome::NotRegular},
        {dir.path(), core::FileAdmission::NotRegular, core::WholeFileOutcome::NotRegular},
        {dir.file("large.sdf"), core::FileAdmission::TooLarge, core::WholeFileOutcome::TooLarge},
        {dir.file("none.smi"), core::FileAdmission::Unopenable, core::WholeFileOutcome::NotOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(core::admitFileForReading(c.path), c.admission);
        const core::WholeFile file = core::readWholeFile(c.path);
        EXPECT_EQ(file.outcome, c.outcome);
        // readFileBytes gives a value exactly when admission says Readable.
        EXPECT_EQ(core::readFileBytes(c.path).has_value(), c.admission == core::FileAdmission::Readable);
        if (c.outcome != core::WholeFileOutcome::Read) {
            // A refused read carries no bytes at all.
            EXPECT_TRUE(file.bytes.empty());
        }
    }
    // At exactly the limit the file is read, so the bound is inclusive.
    std::filesystem::resize_file(dir.file("large.sdf"), core::kLargestReadableFile);
    EXPECT_EQ(core::readFileBytes(dir.file("large.sdf"))->size(), core::kLargestReadableFile);
}

}  // namespace
