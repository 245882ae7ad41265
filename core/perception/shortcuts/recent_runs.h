#pragma once

// How long the memos keep a result: while the current run or the one before used it.

#include <cstdint>

#include "core/model/number_sequence_hash.h"

namespace core {

// How long the structure's memos keep a result: while the run that last used it is
// the current run or the one before. An edit starts a run, and its undo starts the
// next one, which asks for the state of the run before: so undo and redo find
// their results, and a memo holds at most two states' worth.
//
// Entries record the number of the last run that used them in `lastRun`.
class RecentRuns {
public:
    // The number of the run in progress (0 before the first).
    std::uint64_t current() const { return runs; }
    // Starts the next run and returns its number.
    std::uint64_t start() { return ++runs; }
    // Forgets the entries of a map that neither the current run nor the one before used.
    template <typename Map>
    void forgetOlder(Map& entries) const
    {
        std::erase_if(entries, [&](const auto& entry) { return entry.second.lastRun + 1 < runs; });
    }

private:
    std::uint64_t runs = 0;
};

}  // namespace core
