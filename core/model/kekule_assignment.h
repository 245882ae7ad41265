#pragma once

// The library's Kekulé assignment of chosen atoms and bonds of a molecule, the
// others left as they are.

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/RWMol.h>

namespace core {

// The back-tracks the library's own assignment of a whole molecule may take.
inline constexpr unsigned kDefaultKekuleBackTracks = 100;

// Gives the chosen bonds that are aromatic single and double types, in place, as
// the library's assignment of the whole molecule would give them; with
// `markAtomsBonds` the chosen atoms and bonds also lose their aromatic flags (and
// a neutral aromatic nitrogen or phosphorus its one explicit hydrogen). Reads the
// molecule's ring information. Raises where the library does, and may leave
// written what it had written by then.
//
// The library's own restricted assignment is marked internal to it, so it is
// called only with the pinned series; with another, its public assignment of the
// whole molecule runs on a copy in which nothing outside the choice is aromatic,
// and the chosen atoms and bonds take what it gave them.
void kekulizeChosen(RDKit::RWMol& molecule, const boost::dynamic_bitset<>& atoms,
                    const boost::dynamic_bitset<>& bonds, bool markAtomsBonds, unsigned maxBackTracks);

}  // namespace core
