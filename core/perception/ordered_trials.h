#pragma once

// Candidates decided in order, each seeing the ones kept before it, with trials
// run side by side.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace core {

// A trial of candidate k: `tried` holds the earlier candidates kept so far and,
// last, k itself. It answers whether k is kept. It is called from several threads
// at once and must only read what they share.
using OrderedTrial = std::function<bool(std::span<const std::size_t> tried)>;

// Decides for candidates 0..count-1 in turn whether each is kept, where each trial
// sees the candidates kept before it. Run one by one, every trial waits on the one
// before. Here up to `width` trials run side by side, each on the guess that the
// earlier candidates of its round are all kept; where a guess proves wrong, the
// rest of that round is tried again in the next. The decisions are exactly those of
// the one-by-one loop, and a trial that raises raises here only where that loop
// would have reached it. A width of 0 or 1 is the one-by-one loop.
std::vector<bool> decideInOrder(std::size_t count, unsigned width, const OrderedTrial& trial);

// How many trials of a background job should run side by side on this machine.
unsigned parallelTrialWidth();

}  // namespace core
