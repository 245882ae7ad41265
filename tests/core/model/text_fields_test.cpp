/*
 * Checks the line reader, the whitespace tokenizer, and the strict number parsers and formatters
 * behind a line-based text format. Parsers give an empty result or false for any text outside
 * their grammar: no sign prefixes, hex, surrounding spaces or trailing characters. Formatters
 * write '_' for an absent value and '?' for a non-finite real.
 */
#include "core/model/text_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// A trailing carriage return is dropped, so CRLF and LF lines read alike, and a last line without
// a line end is still returned.
TEST(TextFields, ReadsLfAndCrLfLinesAlike)
{
    std::istringstream in("one\r\ntwo\nthree");
    std::string line;
    ASSERT_TRUE(core::readTextLine(in, line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(core::readTextLine(in, line));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(core::readTextLine(in, line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(core::readTextLine(in, line));
}

// When a line end is required, a final line without one, such as 'REMOVE_ATOM 12', is reported as
// missing instead of being handed back.
TEST(TextFields, LastLineWithoutLineEndIsMissingWhenALineEndIsRequired)
{
    std::istringstream in("REMOVE_ATOM 1\nREMOVE_ATOM 12");
    std::string line;
    ASSERT_TRUE(core::readTextLine(in, line, true));
    EXPECT_EQ(line, "REMOVE_ATOM 1");
    EXPECT_FALSE(core::readTextLine(in, line, true));
}

TEST(TextFields, SplitsAtRunsOfWhitespace)
{
    const auto tokens = core::splitTokens(" \tATOM  1\t C ");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], "ATOM");
    EXPECT_EQ(tokens[1], "1");
    EXPECT_EQ(tokens[2], "C");
    EXPECT_TRUE(core::splitTokens("  \t ").empty());
}

// Only plain decimal digits are taken, up to 2^64 - 1; one more overflows and fails, as do a sign,
// a leading space, a hex prefix and an empty string.
TEST(TextFields, IdsAreUnsignedDecimalWithin64Bits)
{
    EXPECT_EQ(core::parseId("0"), 0u);
    EXPECT_EQ(core::parseId("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    for (const char* bad : {"18446744073709551616", "+1", "-1", "", "1a", " 1", "0x1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(core::parseId(bad));
    }
}

// The value must fit in 32 bits; a leading minus is allowed, even on zero, but a plus is not.
TEST(TextFields, SignedIntegersStayWithin32Bits)
{
    EXPECT_EQ(core::parseInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(core::parseInt("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(core::parseInt("-0"), 0);
    for (const char* bad : {"2147483648", "-2147483649", "+3", "-", "", "1.0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(core::parseInt(bad));
    }
}

// A lone '_' means absent and clears the value, while '__' is refused; the unsigned form holds up
// to 4294967295 and refuses a minus.
TEST(TextFields, OptionalsUseUnderscoreForAbsent)
{
    std::optional<std::int32_t> charge = 5;
    EXPECT_TRUE(core::parseOptionalInt("_", charge));
    EXPECT_FALSE(charge);
    EXPECT_TRUE(core::parseOptionalInt("-1", charge));
    EXPECT_EQ(charge, -1);
    EXPECT_FALSE(core::parseOptionalInt("__", charge));

    std::optional<std::uint32_t> count;
    EXPECT_TRUE(core::parseOptionalUnsigned("4294967295", count));
    EXPECT_EQ(count, 4294967295u);
    EXPECT_FALSE(core::parseOptionalUnsigned("4294967296", count));
    EXPECT_FALSE(core::parseOptionalUnsigned("-2", count));

    EXPECT_EQ(core::formatOptionalInt(std::nullopt), "_");
    EXPECT_EQ(core::formatOptionalInt(-12), "-12");
    EXPECT_EQ(core::formatOptionalUnsigned(std::nullopt), "_");
    EXPECT_EQ(core::formatOptionalUnsigned(13u), "13");
}

// The grammar allows an optional minus, digits with a point on either side (at least one digit in
// all) and an optional exponent that must have digits. It allows no plus, hex, inf or nan.
TEST(TextFields, DecimalRealsFollowTheGrammar)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.5", 0.5},          {"-2", -2.0},           {"1e-04", 1e-4},      {"1E+300", 1e300},
        {"12.", 12.0},         {".25", 0.25},          {"+1", std::nullopt}, {"0x1p3", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt},  {"1e", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt},   {"1.5x", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::parseDecimalReal(c.text), c.value);
    }
}

// Decimal text too large for a double gives a signed infinity, and text too small gives zero or
// the smallest subnormal. parseFiniteReal refuses the infinities.
TEST(TextFields, RealsBeyondTheDoubleRangeOverflowOrUnderflowByMagnitude)
{
    EXPECT_EQ(core::parseDecimalReal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(core::parseDecimalReal("-0.0001e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(core::parseDecimalReal("5e-400"), 0.0);
    EXPECT_EQ(core::parseDecimalReal("4.9406564584124654e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_FALSE(core::parseFiniteReal("1e400"));
    EXPECT_EQ(core::parseFiniteReal("-3.25"), -3.25);
}

// The shortest text that reads back to the same double is chosen, with exponent form only when it
// is shorter: 1e-4 is '1e-04' rather than '0.0001', while 123456 stays plain. Negative zero keeps
// its sign.
TEST(TextFields, ShortestRealTextPrefersTheShorterNotation)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.5, "0.5"},        {1e-4, "1e-04"}, {1e300, "1e+300"},
                          {-0.0, "-0"},        {100.0, "100"},  {0.1 + 0.2, "0.30000000000000004"},
                          {123456.0, "123456"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::formatShortestReal(c.value), c.text);
        EXPECT_EQ(core::parseDecimalReal(c.text), c.value);
    }
    EXPECT_EQ(core::formatNativeReal(std::numeric_limits<double>::infinity()), "?");
    EXPECT_EQ(core::formatNativeReal(std::nan("")), "?");
}

// Names are upper-case words matched exactly; an unnamed enum value is written as SINGLE, and
// 'QUADRUPLE' is not a name.
TEST(TextFields, BondTypeNamesAreExactWords)
{
    EXPECT_EQ(core::bondTypeName(core::BondType::Aromatic), "AROMATIC");
    EXPECT_EQ(core::bondTypeName(static_cast<core::BondType>(17)), "SINGLE");
    EXPECT_EQ(core::parseBondTypeName("HASH"), core::BondType::Hash);
    EXPECT_FALSE(core::parseBondTypeName("hash"));
    EXPECT_FALSE(core::parseBondTypeName("QUADRUPLE"));
}

}  // namespace
