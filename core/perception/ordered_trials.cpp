#include "core/perception/ordered_trials.h"

#include <algorithm>
#include <future>
#include <thread>

namespace core {

namespace {

// Beyond this many, side-by-side trials of one job mostly wait on memory and on
// the other jobs of the program.
constexpr unsigned kMostParallelTrials = 8;

}  // namespace

std::vector<bool> decideInOrder(std::size_t count, unsigned width, const OrderedTrial& trial)
{
    std::vector<bool> kept(count, false);
    std::vector<std::size_t> settled;  // candidates kept so far, in order
    std::size_t next = 0;
    while (next < count) {
        const std::size_t round = std::min<std::size_t>(std::max(width, 1U), count - next);
        std::vector<std::vector<std::size_t>> guesses(round, settled);
        for (std::size_t j = 0; j < round; ++j) {
            for (std::size_t k = 0; k <= j; ++k) {
                guesses[j].push_back(next + k);
            }
        }
        std::size_t decided = 0;
        if (round == 1) {
            kept[next] = trial(guesses[0]);
            decided = 1;
        } else {
            std::vector<std::future<bool>> outcomes;
            outcomes.reserve(round);
            for (const std::vector<std::size_t>& guess : guesses) {
                outcomes.push_back(std::async(std::launch::async, [&trial, &guess] { return trial(guess); }));
            }
            // Futures of std::async wait for their trial when destroyed, so no trial
            // outlives the guesses it reads, even when one of them raises.
            while (decided < round) {
                const bool keep = outcomes[decided].get();
                kept[next + decided] = keep;
                ++decided;
                if (!keep) {
                    break;
                }
            }
        }
        for (std::size_t j = 0; j < decided; ++j) {
            if (kept[next + j]) {
                settled.push_back(next + j);
            }
        }
        next += decided;
    }
    return kept;
}

unsigned parallelTrialWidth()
{
    return std::clamp(std::thread::hardware_concurrency(), 1U, kMostParallelTrials);
}

}  // namespace core
