#pragma once

// The one door to the chemistry library's CIP labeller, with a guard that keeps it
// from the cages it cannot finish: the labeller raises once one digraph holds its
// limit of nodes, but only after building them, which takes seconds.

#include <boost/dynamic_bitset.hpp>

#include <cstddef>

namespace RDKit {
class ROMol;
}  // namespace RDKit

namespace core {

// The library's own limit: it raises when a digraph reaches this many nodes.
inline constexpr std::size_t kCipDigraphNodeLimit = 100000;

// The most nodes that one digraph of the labeller must hold, for any stereo atom or
// bond it would label among the given ones, before rule 1a has compared every pair
// of branches to an end; capped at kCipDigraphNodeLimit.
std::size_t cipDigraphNodesNeeded(const RDKit::ROMol& molecule, const boost::dynamic_bitset<>& atoms,
                                  const boost::dynamic_bitset<>& bonds);

// The library's labeller on the given atoms and bonds, or, where
// cipDigraphNodesNeeded reaches the limit, the library's TooManyNodesException
// raised without calling it. The whole-molecule form labels every atom and bond.
void assignCipLabelsWithinLimit(RDKit::ROMol& molecule, const boost::dynamic_bitset<>& atoms,
                                const boost::dynamic_bitset<>& bonds);
void assignCipLabelsWithinLimit(RDKit::ROMol& molecule);

}  // namespace core
