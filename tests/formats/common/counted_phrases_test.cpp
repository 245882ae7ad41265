/*
 * Checks two phrase helpers against fixed answers: joinPhrases separates phrases with commas and
 * puts "and" before the last one, and countedPhrase takes the singular word only for a count of
 * one.
 */
#include "formats/common/counted_phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CountedPhrases, JoinPutsAndBeforeTheLastPhraseOnly)
{
    struct Case {
        std::vector<std::string> phrases;
        std::string joined;
    };
    const Case cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "b"}, "a and b"},
        {{"a", "b", "c"}, "a, b and c"},
        {{"a", "b", "c", "d"}, "a, b, c and d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(formats_common::joinPhrases(c.phrases), c.joined);
    }
}

TEST(CountedPhrases, OneTakesTheSingular)
{
    EXPECT_EQ(formats_common::countedPhrase(1, "radical", "radicals"), "1 radical");
    // Zero, like any count but one, takes the plural.
    EXPECT_EQ(formats_common::countedPhrase(0, "radical", "radicals"), "0 radicals");
    EXPECT_EQ(formats_common::countedPhrase(12, "radical", "radicals"), "12 radicals");
}

}  // namespace
