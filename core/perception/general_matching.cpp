/*
 * Decides whether an undirected graph has a perfect matching, using Edmonds' blossom algorithm.
 * GeneralMatching collects edges as adjacency lists. hasPerfectMatching rejects an odd vertex
 * count and otherwise runs a BlossomSearch, which first pairs vertices greedily. Then, for each
 * vertex still free, it grows an alternating tree, shrinking odd cycles to their base, until it
 * reaches a free vertex to augment to or shows that none exists.
 */
#include "core/perception/general_matching.h"

#include <algorithm>
#include <numeric>

namespace core {

namespace {

// Marks an absent mate or tree parent.
constexpr int kNone = -1;

// One search for a perfect matching: the pairing built so far and the alternating
// tree grown from one free vertex at a time, with its blossoms shrunk to their base.
class BlossomSearch {
public:
    // Holds a reference to the adjacency lists, which must outlive the search; hasPerfectMatching
    // uses a temporary.
    explicit BlossomSearch(const std::vector<std::vector<int>>& neighbours)
        : neighbours(neighbours),
          mate(neighbours.size(), kNone),
          parent(neighbours.size()),
          base(neighbours.size()),
          reached(neighbours.size())
    {}

    // Example with edges 0-1, 0-2, 1-3: the greedy step pairs 0-1, leaving 2 and 3 free. The
    // search from 2 reaches 0 as inner, its mate 1 as outer, then the free 3, so augmenting gives
    // the pairs 0-2 and 1-3.
    bool pairsEveryVertex()
    {
        pairGreedily();
        for (std::size_t v = 0; v < neighbours.size(); ++v) {
            if (mate[v] != kNone) {
                continue;
            }
            const int end = augmentingPathEnd(static_cast<int>(v));
            if (end == kNone) {
                // A vertex no augmenting path reaches stays unmatched in every maximum matching.
                return false;
            }
            augmentAlongPathTo(end);
        }
        return true;
    }

private:
    // Most vertices of a ring system are matched without a search.
    void pairGreedily()
    {
        for (std::size_t v = 0; v < neighbours.size(); ++v) {
            if (mate[v] != kNone) {
                continue;
            }
            for (const int to : neighbours[v]) {
                if (mate[static_cast<std::size_t>(to)] == kNone) {
                    mate[v] = to;
                    mate[static_cast<std::size_t>(to)] = static_cast<int>(v);
                    break;
                }
            }
        }
    }

    void augmentAlongPathTo(int end)
    {
        while (end != kNone) {
            const int before = parent[static_cast<std::size_t>(end)];
            const int next = mate[static_cast<std::size_t>(before)];
            mate[static_cast<std::size_t>(end)] = before;
            mate[static_cast<std::size_t>(before)] = end;
            end = next;
        }
    }

    int lowestCommonBase(int a, int b) const
    {
        std::vector<bool> onPath(neighbours.size(), false);
        while (true) {
            a = base[static_cast<std::size_t>(a)];
            onPath[static_cast<std::size_t>(a)] = true;
            if (mate[static_cast<std::size_t>(a)] == kNone) {
                break;
            }
            a = parent[static_cast<std::size_t>(mate[static_cast<std::size_t>(a)])];
        }
        while (true) {
            b = base[static_cast<std::size_t>(b)];
            if (onPath[static_cast<std::size_t>(b)]) {
                return b;
            }
            b = parent[static_cast<std::size_t>(mate[static_cast<std::size_t>(b)])];
        }
    }

    void markBlossomPath(int vertex, int blossomBase, int child, std::vector<bool>& inBlossom)
    {
        while (base[static_cast<std::size_t>(vertex)] != blossomBase) {
            const auto v = static_cast<std::size_t>(vertex);
            const auto m = static_cast<std::size_t>(mate[v]);
            inBlossom[static_cast<std::size_t>(base[v])] = true;
            inBlossom[static_cast<std::size_t>(base[m])] = true;
            parent[v] = child;
            child = mate[v];
            vertex = parent[m];
        }
    }

    // The free vertex an augmenting path from root reaches, or kNone.
    int augmentingPathEnd(int root)
    {
        // Tree state is reset for each root, because augmenting changes the mates it was built on.
        std::fill(reached.begin(), reached.end(), false);
        std::fill(parent.begin(), parent.end(), kNone);
        std::iota(base.begin(), base.end(), 0);
        reached[static_cast<std::size_t>(root)] = true;
        queue.assign(1, root);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int v = queue[head];
            for (const int to : neighbours[static_cast<std::size_t>(v)]) {
                const auto t = static_cast<std::size_t>(to);
                // Edges inside one shrunk blossom, and the matched edge, extend nothing.
                if (base[static_cast<std::size_t>(v)] == base[t] || mate[static_cast<std::size_t>(v)] == to) {
                    continue;
                }
                // to is outer when it is the root or its mate already has a tree parent, so an
                // edge between two outer vertices closes an odd cycle.
                if (to == root || (mate[t] != kNone && parent[static_cast<std::size_t>(mate[t])] != kNone)) {
                    // An odd cycle: shrink it to its base and search on from all of it.
                    const int blossomBase = lowestCommonBase(v, to);
                    std::vector<bool> inBlossom(neighbours.size(), false);
                    markBlossomPath(v, blossomBase, to, inBlossom);
                    markBlossomPath(to, blossomBase, v, inBlossom);
                    for (std::size_t i = 0; i < neighbours.size(); ++i) {
                        if (inBlossom[static_cast<std::size_t>(base[i])]) {
                            base[i] = blossomBase;
                            if (!reached[i]) {
                                reached[i] = true;
                                queue.push_back(static_cast<int>(i));
                            }
                        }
                    }
                } else if (parent[t] == kNone) {
                    // Otherwise an unreached vertex becomes inner with parent v. If it is free,
                    // the path root to v to it augments; if not, its mate becomes outer and joins
                    // the queue.
                    parent[t] = v;
                    if (mate[t] == kNone) {
                        return to;
                    }
                    reached[static_cast<std::size_t>(mate[t])] = true;
                    queue.push_back(mate[t]);
                }
            }
        }
        return kNone;
    }

    const std::vector<std::vector<int>>& neighbours;
    // Each vertex's partner, or kNone while unmatched.
    std::vector<int> mate;
    std::vector<int> parent;
    // The base of the blossom holding each vertex; a vertex outside any blossom is its own base.
    std::vector<int> base;
    // Outer vertices already queued in the current tree.
    std::vector<bool> reached;
    // Breadth-first queue of outer vertices, kept as a member so each search reuses its storage.
    std::vector<int> queue;
};

}  // namespace

GeneralMatching::GeneralMatching(std::size_t vertexCount) : neighbours(vertexCount) {}

void GeneralMatching::addEdge(std::size_t a, std::size_t b)
{
    neighbours[a].push_back(static_cast<int>(b));
    neighbours[b].push_back(static_cast<int>(a));
}

bool GeneralMatching::hasPerfectMatching() const
{
    // Pairs cover an even number of vertices, so an odd count never matches perfectly.
    if (neighbours.size() % 2 != 0) {
        return false;
    }
    return BlossomSearch(neighbours).pairsEveryVertex();
}

}  // namespace core
