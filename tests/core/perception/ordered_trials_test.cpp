// Side-by-side trials must decide exactly what the one-by-one loop decides: each
// candidate tried on top of the candidates kept before it. Random rules of keeping
// that depend on everything kept so far make every guess of a round fail now and
// then; a trial that raises must raise only where the loop would have reached it.

#include "core/perception/ordered_trials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace core {
namespace {

// Keeps a candidate by a rule of the whole set tried, so that a wrong guess about
// an earlier candidate changes the answer.
struct KeepingRule {
    std::uint64_t seed = 0;
    int keepOneIn = 2;
    std::optional<std::size_t> raisesAt;

    bool operator()(std::span<const std::size_t> tried) const
    {
        if (raisesAt && tried.back() == *raisesAt) {
            throw std::runtime_error("trial failed");
        }
        std::uint64_t hash = seed;
        for (const std::size_t candidate : tried) {
            hash = (hash ^ candidate) * 0x100000001b3ULL;
        }
        return (hash >> 29) % static_cast<std::uint64_t>(keepOneIn) != 0;
    }
};

std::vector<bool> decideOneByOne(std::size_t count, const KeepingRule& rule)
{
    std::vector<bool> kept;
    std::vector<std::size_t> tried;
    for (std::size_t candidate = 0; candidate < count; ++candidate) {
        tried.push_back(candidate);
        const bool keep = rule(tried);
        kept.push_back(keep);
        if (!keep) {
            tried.pop_back();
        }
    }
    return kept;
}

TEST(OrderedTrials, SideBySideDecidesAsOneByOne)
{
    std::mt19937_64 random(7);
    int rejected = 0;
    for (int round = 0; round < 120; ++round) {
        const KeepingRule rule{random(), 2 + static_cast<int>(random() % 5), std::nullopt};
        const std::size_t count = random() % 20;
        const std::vector<bool> expected = decideOneByOne(count, rule);
        rejected += static_cast<int>(std::count(expected.begin(), expected.end(), false));
        for (const unsigned width : {0U, 2U, 3U, 8U}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", width " << width);
            EXPECT_EQ(decideInOrder(count, width, rule), expected);
        }
    }
    EXPECT_GT(rejected, 100);
}

TEST(OrderedTrials, EveryTrialSeesTheCandidatesKeptBeforeIt)
{
    const KeepingRule rule{11, 3, std::nullopt};
    std::mutex seen;
    std::vector<std::vector<std::size_t>> decisive;
    const std::vector<bool> kept = decideInOrder(12, 4, [&](std::span<const std::size_t> tried) {
        const std::lock_guard lock(seen);
        decisive.emplace_back(tried.begin(), tried.end());
        return rule(tried);
    });
    std::vector<std::size_t> keptBefore;
    for (std::size_t candidate = 0; candidate < kept.size(); ++candidate) {
        std::vector<std::size_t> expected = keptBefore;
        expected.push_back(candidate);
        EXPECT_NE(std::find(decisive.begin(), decisive.end(), expected), decisive.end()) << candidate;
        if (kept[candidate]) {
            keptBefore.push_back(candidate);
        }
    }
}

TEST(OrderedTrials, ARaisingTrialRaisesOnlyWhereTheLoopReachesIt)
{
    std::mt19937_64 random(3);
    int wrongGuessesRaised = 0;
    for (int round = 0; round < 80; ++round) {
        const KeepingRule rule{random(), 2, std::nullopt};
        const std::size_t count = 1 + random() % 12;
        const std::vector<bool> expected = decideOneByOne(count, rule);
        // Trials on a wrong guess (a rejected candidate taken as kept) raise; the
        // loop never makes one, so neither may the decision.
        std::atomic<int> raisedHere = 0;
        const auto raisesOnWrongGuesses = [&](std::span<const std::size_t> tried) {
            for (std::size_t i = 0; i + 1 < tried.size(); ++i) {
                if (!expected[tried[i]]) {
                    ++raisedHere;
                    throw std::runtime_error("trial on a wrong guess");
                }
            }
            return rule(tried);
        };
        EXPECT_EQ(decideInOrder(count, 8, raisesOnWrongGuesses), expected);
        wrongGuessesRaised += raisedHere;
        // A trial the loop reaches raises through the decision.
        KeepingRule raising = rule;
        raising.raisesAt = random() % count;
        for (const unsigned width : {1U, 3U, 8U}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", width " << width);
            EXPECT_THROW(decideInOrder(count, width, raising), std::runtime_error);
        }
    }
    EXPECT_GT(wrongGuessesRaised, 20);
}

}  // namespace
}  // namespace core
