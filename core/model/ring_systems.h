#pragma once

// The fused ring systems of a library molecule: rings that share an atom belong
// to one system.

#include <cstddef>
#include <vector>

#include <GraphMol/RWMol.h>

namespace core {

// Fused ring systems: rings sharing an atom belong to one system. Each system lists
// its atoms once, ring by ring in the library's ring order. Uses the molecule's ring
// information, or a symmetrized SSSR of a copy when the molecule has none yet.
std::vector<std::vector<unsigned>> ringSystems(const RDKit::ROMol& molecule);

// The systems of the given rings with, for each, the indexes of its rings in the
// library's ring order.
struct RingSystemLayout {
    std::vector<std::vector<unsigned>> systems;
    std::vector<std::vector<std::size_t>> rings;
};
RingSystemLayout ringSystemLayout(const RDKit::RingInfo& rings);

}  // namespace core
