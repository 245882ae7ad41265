#pragma once

// The chemistry library the program runs with, and the one series of it that the
// program's copies of library steps are written against.

#include <string>
#include <string_view>

namespace core {

// The version of the chemistry library the program runs with, as it reports itself.
std::string chemistryLibraryVersion();

// The library series whose ring search and aromaticity perception smallestRingSet
// and setAromaticityAsLibrary mirror, and whose reads StereoLabelInputs lists.
// Another series may order its walks, pick its start atoms, break ties or read
// more otherwise, so with it all of them step aside and the library answers.
inline constexpr std::string_view kPinnedLibrarySeries = "2022.09";

// Whether a chemistry library that reports itself as `libraryVersion` (such as
// "2022.09.3") is of the pinned series.
bool isOfPinnedLibrarySeries(std::string_view libraryVersion);
// The same for the library the program runs with.
bool linkedLibraryIsOfPinnedSeries();

}  // namespace core
