#pragma once

// Perfect matchings in general graphs, for the hydrogen search.

#include <cstddef>
#include <vector>

namespace core {

// Whether a graph has a perfect matching: every vertex paired with one neighbour.
// Ring systems hold odd rings, so this is Edmonds' search with blossoms, whose cost
// grows with the cube of the vertex count at worst. The object holds the graph
// alone; each question starts its pairing afresh, so the answer depends on the
// edges and nothing asked before.
class GeneralMatching {
public:
    explicit GeneralMatching(std::size_t vertexCount);
    void addEdge(std::size_t a, std::size_t b);
    bool hasPerfectMatching() const;

private:
    std::vector<std::vector<int>> neighbours;
};

}  // namespace core
