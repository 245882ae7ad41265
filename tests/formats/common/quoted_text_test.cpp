/*
 * Checks quotedFileText: it wraps text in double quotes and swaps each control byte, NUL, newline
 * and 0x7F among them, for the UTF-8 replacement character.
 */
#include "formats/common/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedFileText, ControlCharactersBecomeReplacementCharacters)
{
    using namespace std::string_literals;
    EXPECT_EQ(formats_common::quotedFileText("Cl"), "\"Cl\"");
    EXPECT_EQ(formats_common::quotedFileText(""), "\"\"");
    // The s suffix keeps the NUL inside the string.
    EXPECT_EQ(formats_common::quotedFileText("\0"s), "\"\xEF\xBF\xBD\"");
    EXPECT_EQ(formats_common::quotedFileText("a\nb\x7F"), "\"a\xEF\xBF\xBD"
                                                          "b\xEF\xBF\xBD\"");
    // Letters beyond ASCII stay as they are.
    EXPECT_EQ(formats_common::quotedFileText("\xC3\xA9"), "\"\xC3\xA9\"");
}

}  // namespace
