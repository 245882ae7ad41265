#pragma once

// The chemistry library the program runs with, and the one series of it that the
// program's copies of library steps are written against.

#include <array>
#include <string>
#include <string_view>

namespace core {

// The version of the chemistry library the program runs with, as it reports itself.
std::string chemistryLibraryVersion();

// The library series whose rules the pieces below copy or lean on. Another series
// may order its walks, pick its start atoms, break ties, name its rules or read
// more otherwise, so with it every one of them steps aside and the library
// answers: its own call, or the plain trials that ask it.
inline constexpr std::string_view kPinnedLibrarySeries = "2022.09";

// Every piece of the program that copies a rule of the pinned series or calls into
// what that series keeps for itself, each named after the function that holds it.
// (Shortcuts that only ask the library's public calls about less of the molecule
// stay behind the shortcuts switch, where the differential tests hold them against
// the plain path on any series.)
inline constexpr std::array<std::string_view, 10> kPiecesOfThePinnedSeries = {
    "the ring search (smallestRingSet)",
    "the aromaticity perception of fused rings (setAromaticityAsLibrary)",
    "the stereo-label reads (knownLegacyStereoReads)",
    "the hydrogen search's Kekulé model (fewestHydrogens)",
    "the Kekulé pairing (lacksKekuleForm)",
    "the Kekulé assignment of chosen ring systems (kekulizeChosen)",
    "the sanitisation steps for atom counts (sanitizeForAtomCounts)",
    "the usual tautomer's rules, chosen by name (usualTautomer)",
    "the fragment-by-fragment layout (layOutFragmentwise)",
    "the bond-count distances handed to the layout (rememberBondCountDistances)",
};

// Whether a chemistry library that reports itself as `libraryVersion` (such as
// "2022.09.3") is of the pinned series.
bool isOfPinnedLibrarySeries(std::string_view libraryVersion);
// The same for the library the program runs with: the one check every piece
// above asks.
bool linkedLibraryIsOfPinnedSeries();

// For tests of what the program does with another series: from now on the library
// the program runs with is taken to report itself as `libraryVersion`; an empty
// one goes back to the library's own report. Not while other threads perceive.
void takeLinkedLibraryAs(std::string_view libraryVersion);

}  // namespace core
