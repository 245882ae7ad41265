#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace formats_mol {

// An atom of a record whose query holds more entries than kMostAtomQueryEntries.
struct OverlongAtomQuery {
    std::uint64_t atomNumber = 0;  // from 1, in the record's own numbering
    std::uint64_t entries = 0;
};

// Weighs the queries of a record's atoms in its text, before the library reads it:
// the library builds each query as a chain with one link per entry and copies and
// frees it link by link, so a list of tens of thousands of elements overflows the
// stack. An atom's entries are the elements of its atom lists (V3000 "[C,N]" and
// "NOT[C,N]", V2000 "M  ALS"), its substitution, ring-bond and unsaturation
// conditions ("M  SUB", "M  RBC", "M  UNS") and the characters of its SMARTS
// ("M  MRV SMA"), since every SMARTS condition takes at least one. The old V2000
// atom-list block holds at most five elements and needs no weighing.
std::optional<OverlongAtomQuery> findOverlongAtomQuery(std::string_view record);

}  // namespace formats_mol
