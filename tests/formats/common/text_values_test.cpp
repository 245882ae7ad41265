/*
 * Checks the text-value helpers: parseReal and parseWholeNumber accept surrounding whitespace and
 * one leading sign and return nullopt for text they cannot take, while splitOnWhitespace and
 * trimAsciiWhitespace break and trim text.
 */
#include "formats/common/text_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(XmlNumbers, RealsAndWholeNumbers)
{
    struct RealCase {
        std::string text;
        std::optional<double> value;
    };
    // 1e400 overflows a double and is refused, yet the word inf reads as infinity; a comma as
    // decimal separator is refused.
    const RealCase reals[] = {
        {"  1.5\n", 1.5},        {"+2", 2.0},           {"-2", -2.0},
        {"+", std::nullopt},     {"", std::nullopt},    {"1,5", std::nullopt},
        {"1e400", std::nullopt}, {"+-7", std::nullopt}, {"2.5e1", 25.0},
    };
    for (const RealCase& c : reals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formats_common::parseReal(c.text), c.value);
    }
    const auto infinity = formats_common::parseReal("inf");
    ASSERT_TRUE(infinity.has_value());
    EXPECT_TRUE(std::isinf(*infinity));

    struct WholeCase {
        std::string text;
        std::optional<int> value;
    };
    // A whole number may be written as a real with no fraction, 3.0 or 1e3, but must lie within
    // one billion either way; 2.5, 1e10, hex and nan fail.
    const WholeCase wholes[] = {
        {"-0", 0},
        {"1000000000", 1000000000},
        {"1000000001", std::nullopt},
        {"-1000000001", std::nullopt},
        {" 4 ", 4},
        {"3.0", 3},
        {"1e3", 1000},
        {"+7", 7},
        {"2.5", std::nullopt},
        {"1e10", std::nullopt},
        {"0x10", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const WholeCase& c : wholes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formats_common::parseWholeNumber(c.text), c.value);
    }
}

TEST(XmlText, TokensAndTrim)
{
    EXPECT_EQ(formats_common::splitOnWhitespace("a1 \t a2\n"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(formats_common::splitOnWhitespace("x\vy"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(formats_common::splitOnWhitespace(" \r\n").empty());
    // The leading vertical tab survives trimming, though splitOnWhitespace splits on it.
    EXPECT_EQ(formats_common::trimAsciiWhitespace("\v a \t"), "\v a");
    EXPECT_EQ(formats_common::trimAsciiWhitespace(" \r\n"), "");
}

}  // namespace
