/*
 * Checks formatFixed: a fixed count of decimals, no minus sign on a value that rounds to zero, and
 * a dot as decimal point whatever the process locale.
 */
#include "formats/common/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(NumberText, FixedDecimalsWithoutMinusZero)
{
    struct Case {
        double value;
        int decimals;
        std::string text;
    };
    // -4.9e-7 at six places rounds to zero and prints unsigned, while -6e-7 rounds to -0.000001
    // and keeps its sign.
    const Case cases[] = {
        {0.0, 6, "0.000000"},       {-0.0, 6, "0.000000"},
        {-4.9e-7, 6, "0.000000"},   {-6e-7, 6, "-0.000001"},
        {1.23456789, 4, "1.2346"},  {-4.9e-5, 4, "0.0000"},
        {-1234.5, 4, "-1234.5000"}, {1e20, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formats_common::formatFixed(c.value, c.decimals), c.text);
    }
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    // Copied into a string because the text setlocale returns may be overwritten by the next call,
    // and it is needed to restore the locale afterwards.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    EXPECT_EQ(formats_common::formatFixed(1.5, 2), "1.50");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
