#pragma once

// Perfect matchings in general graphs, for the hydrogen search.

#include <cstddef>
#include <vector>

namespace core {

// Whether a graph has a perfect matching: every vertex paired with one neighbour.
// Ring systems hold odd rings, so this is Edmonds' search with blossoms, whose cost
// grows with the cube of the vertex count at worst.
class GeneralMatching {
public:
    explicit GeneralMatching(std::size_t vertexCount);
    void addEdge(std::size_t a, std::size_t b);
    bool hasPerfectMatching();

private:
    static constexpr int kNone = -1;

    int lowestCommonBase(int a, int b) const;
    void markBlossomPath(int vertex, int blossomBase, int child, std::vector<bool>& inBlossom);
    // The free vertex an augmenting path from root reaches, or kNone.
    int augmentingPathEnd(int root);

    std::vector<std::vector<int>> neighbours;
    std::vector<int> mate;
    std::vector<int> parent;
    std::vector<int> base;
    std::vector<bool> reached;
    std::vector<int> queue;
};

}  // namespace core
