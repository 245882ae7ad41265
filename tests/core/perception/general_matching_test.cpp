// The perfect-matching search decides whether the atoms of a ring system that need a
// double bond can all be paired: on hand-made graphs with odd cycles, on carbon
// skeletons whose Kekulé structures are known, and against an exhaustive search on
// random graphs. Each question gives what it gives alone, whatever was asked before.

#include <gtest/gtest.h>

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/perception/general_matching.h"

namespace core {
namespace {

struct Graph {
    std::size_t vertexCount = 0;
    std::vector<std::pair<std::size_t, std::size_t>> edges;
};

GeneralMatching matchingOf(const Graph& graph)
{
    GeneralMatching matching(graph.vertexCount);
    for (const auto& [a, b] : graph.edges) {
        matching.addEdge(a, b);
    }
    return matching;
}

// Every atom a vertex and every bond an edge: the pairing a Kekulé structure of the
// skeleton drawn fully unsaturated would be.
Graph skeletonOf(const std::string& smiles)
{
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    Graph graph{molecule->getNumAtoms(), {}};
    for (const RDKit::Bond* bond : molecule->bonds()) {
        graph.edges.emplace_back(bond->getBeginAtomIdx(), bond->getEndAtomIdx());
    }
    return graph;
}

// Pairs the lowest unpaired vertex with each unpaired neighbour in turn, so every
// matching is tried.
bool pairsByExhaustion(const Graph& graph, std::vector<bool>& paired)
{
    std::size_t first = 0;
    while (first < graph.vertexCount && paired[first]) {
        ++first;
    }
    if (first == graph.vertexCount) {
        return true;
    }
    paired[first] = true;
    for (const auto& [a, b] : graph.edges) {
        const std::size_t other = a == first ? b : b == first ? a : first;
        if (other == first || paired[other]) {
            continue;
        }
        paired[other] = true;
        const bool rest = pairsByExhaustion(graph, paired);
        paired[other] = false;
        if (rest) {
            paired[first] = false;
            return true;
        }
    }
    paired[first] = false;
    return false;
}

struct KnownCase {
    const char* name;
    Graph graph;
    bool perfect;
};

const std::vector<KnownCase>& smallGraphs()
{
    static const std::vector<KnownCase> cases = {
        {"no vertex", {0, {}}, true},
        {"one vertex", {1, {}}, false},
        {"one edge", {2, {{0, 1}}}, true},
        {"two vertices apart", {2, {}}, false},
        {"triangle", {3, {{0, 1}, {1, 2}, {2, 0}}}, false},
        {"path of four", {4, {{0, 1}, {1, 2}, {2, 3}}}, true},
        {"star of three", {4, {{0, 1}, {0, 2}, {0, 3}}}, false},
        {"two triangles apart", {6, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}}, false},
        {"two triangles joined by an edge", {6, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {2, 3}}}, true},
        // The greedy pairs leave 4 and 5 free; the only augmenting path between them
        // runs round the five-ring, which the search must shrink to its base.
        {"five-ring with a pendant", {6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 5}}}, true},
        {"five-ring with a pendant and a tail of two",
         {8, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 5}, {2, 6}, {6, 7}}},
         true},
        {"triangle with a pendant on each vertex", {6, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}}}, true},
    };
    return cases;
}

TEST(GeneralMatching, SmallGraphsWithOddCycles)
{
    for (const KnownCase& c : smallGraphs()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchingOf(c.graph).hasPerfectMatching(), c.perfect);
    }
}

TEST(GeneralMatching, CarbonSkeletonsPairAsTheirKekuleStructuresDo)
{
    struct Case {
        const char* name;
        const char* skeleton;
        bool kekule;
    };
    const Case cases[] = {
        {"benzene", "C1CCCCC1", true},
        {"azulene", "C1CC2CCCCCC2C1", true},
        {"pyrene", "C1CC2CCC3CCCC4CCC(C1)C2C34", true},
        {"coronene", "C1CC2CCC3CCC4CCC5CCC6CCC1C1C2C3C4C5C61", true},
        {"p-xylylene", "CC1CCC(C)CC1", true},
        {"o-xylylene", "CC1CCCCC1C", true},
        // Diradicals without a Kekulé structure though their atoms are even in number.
        {"m-xylylene", "CC1CCCC(C)C1", false},
        {"trimethylenemethane", "CC(C)C", false},
        {"phenalenyl", "C1CC2CCCC3CCCC(C1)C23", false},
        // Pyrrole's ring when its nitrogen keeps no hydrogen and needs a double bond too.
        {"pyrrole ring, every atom paired", "C1CCNC1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchingOf(skeletonOf(c.skeleton)).hasPerfectMatching(), c.kekule);
    }
}

TEST(GeneralMatching, AgreesWithAnExhaustiveSearchOnRandomGraphs)
{
    std::mt19937 random(48);
    int perfect = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Odd counts never pair; the search answers them before it starts.
        Graph graph{2 * std::uniform_int_distribution<std::size_t>(0, 6)(random), {}};
        const double density = std::uniform_real_distribution<double>(0.1, 0.6)(random);
        std::bernoulli_distribution joined(density);
        for (std::size_t a = 0; a < graph.vertexCount; ++a) {
            for (std::size_t b = a + 1; b < graph.vertexCount; ++b) {
                if (joined(random)) {
                    graph.edges.emplace_back(a, b);
                }
            }
        }
        std::vector<bool> paired(graph.vertexCount, false);
        const bool expected = pairsByExhaustion(graph, paired);
        perfect += expected ? 1 : 0;
        ASSERT_EQ(matchingOf(graph).hasPerfectMatching(), expected) << "trial " << trial;
    }
    // Both answers must be common for the comparison to mean anything.
    EXPECT_GT(perfect, 500);
    EXPECT_LT(perfect, 2500);
}

TEST(GeneralMatching, EachQuestionIsAnsweredAsIfAskedAlone)
{
    const std::vector<KnownCase>& cases = smallGraphs();
    for (const KnownCase& first : cases) {
        for (const KnownCase& second : cases) {
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            EXPECT_EQ(matchingOf(first.graph).hasPerfectMatching(), first.perfect);
            EXPECT_EQ(matchingOf(second.graph).hasPerfectMatching(), second.perfect);
        }
    }

    // The same graph asked again, and again after an edge that completes a pairing.
    GeneralMatching path(4);
    path.addEdge(0, 1);
    path.addEdge(1, 2);
    EXPECT_FALSE(path.hasPerfectMatching());
    EXPECT_FALSE(path.hasPerfectMatching());
    path.addEdge(2, 3);
    EXPECT_TRUE(path.hasPerfectMatching());
    EXPECT_TRUE(path.hasPerfectMatching());
}

}  // namespace
}  // namespace core
