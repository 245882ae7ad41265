#pragma once

// The search for the fewest automatic hydrogens that give one aromatic ring
// system a Kekulé form.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/RWMol.h>

#include "core/perception/aromatic_systems.h"

namespace core {

// The search for the fewest hydrogens that give one aromatic ring system a Kekulé
// form (hydrogen_placement.h runs it system by system).

// What the library found for a system with one hydrogen added on each of a set of
// candidate atoms: whether it has a Kekulé form, whether that form is found
// aromatic again (asked only where some bond of the system is aromatic), and the
// atoms that form gives a double bond on a bond that was aromatic.
struct HydrogenTrialOutcome {
    bool kekulized = false;
    bool aromatic = false;
    boost::dynamic_bitset<> doubleBonded;
    // How many of the system's aromatic bonds the form keeps aromatic.
    std::size_t aromaticBondsKept = 0;
};

using HydrogenTrial = std::function<HydrogenTrialOutcome(std::span<const unsigned> atoms)>;

// One system's search: the molecule the trials start from (its atoms' property
// caches current; a search may change an atom and put it back), the system, its
// candidate atoms in order of preference, and the library's trial.
struct HydrogenSearchInput {
    RDKit::RWMol& base;
    const SystemSelection& selection;
    const std::vector<unsigned>& candidates;
    const HydrogenTrial& trial;
};

// Sets of candidates are tried in this order: by size, the empty set first, and sets
// of one size in lexicographic order of candidate positions. The answer is the
// first set whose Kekulé form is aromatic again, else the set, among the first few
// hundred, whose Kekulé form keeps the most aromatic bonds aromatic (fewer
// hydrogens, then hydrogens farther apart, then the first on a tie), else none.
//
// By trials: the library is asked about every set in turn, up to this many.
inline constexpr std::size_t kMostHydrogenTrials = 1024;
std::vector<unsigned> fewestHydrogensByTrials(const HydrogenSearchInput& input);

// The same answer where the trials come to one within their number, found by
// matching: a Kekulé form pairs every atom of the system that needs a double bond
// with a neighbour over an aromatic bond, and a hydrogen on a candidate takes its
// need away. Only sets that have such a pairing go to the library, which has the
// last word on each. Where the trials would give up, the search goes on over at
// most a few more sets that have a pairing. Systems whose atoms the pairing does
// not describe (a dummy atom, one that may take a double bond or not, a library
// form that pairs other atoms than the model) are left to the trials, and so is
// every system when the library is not of the pinned series, whose rules the model
// copies. The search perception runs.
std::vector<unsigned> fewestHydrogens(const HydrogenSearchInput& input);

// One system's search; tests give another to compare with.
using HydrogenSearch = std::function<std::vector<unsigned>(const HydrogenSearchInput&)>;

}  // namespace core
