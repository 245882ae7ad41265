/*
 * Checks two sniffing helpers: isUtf16Text spots UTF-16 in either byte order, with or without its
 * mark, and endsLinesWithCarriageReturnsOnly spots text whose lines end in lone carriage returns.
 */
#include "formats/common/text_shape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(TextShape, TellsUtf16FromUtf8)
{
    struct Case {
        const char* name;
        std::string text;
        bool utf16;
    };
    // Unmarked UTF-16 shows as NUL bytes alternating with text bytes; two NULs side by side break
    // that pattern, and empty text counts as not UTF-16.
    const Case cases[] = {
        {"UTF-8", "CCO\n", false},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "CCO\n",
         false},
        {"little-endian with its mark",
         "\xFF\xFE"
         "C\0C\0O\0\n\0"s,
         true},
        {"big-endian with its mark",
         "\xFE\xFF"
         "\0C\0C\0O\0\n"s,
         true},
        {"little-endian without a mark", "C\0C\0O\0\n\0"s, true},
        {"big-endian without a mark", "\0C\0C\0O\0\n"s, true},
        {"NUL bytes side by side", "C\0\0C"s, false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formats_common::isUtf16Text(c.text), c.utf16);
    }
}

TEST(TextShape, TellsCarriageReturnLineEnds)
{
    EXPECT_TRUE(formats_common::endsLinesWithCarriageReturnsOnly("title\r\r\rM  END\r"));
    // CRLF, LF and text with no break at all give false, and so does the last case, where a space
    // follows a carriage return.
    EXPECT_FALSE(formats_common::endsLinesWithCarriageReturnsOnly("title\r\nM  END\r\n"));
    EXPECT_FALSE(formats_common::endsLinesWithCarriageReturnsOnly("title\nM  END\n"));
    EXPECT_FALSE(formats_common::endsLinesWithCarriageReturnsOnly("CCO"));
    EXPECT_FALSE(formats_common::endsLinesWithCarriageReturnsOnly("InChI=1S/CH4/h1H4\r \r"));
}

}  // namespace
