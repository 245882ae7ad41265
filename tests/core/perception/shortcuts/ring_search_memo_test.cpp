// The remembered ring searches, and those found by the library's steps done here,
// must give every molecule exactly what the library's own search of it gives. Random molecules of several fragments (rings of 3 to 8 atoms, fused,
// bridged, spiro, chains, cages, isolated atoms) go through edits, undos and
// redos, and every state's answers of both kinds are held against a fresh search
// of the same molecule.

#include <gtest/gtest.h>

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/perception/shortcuts/ring_search.h"
#include "tests/test_support/mirrored_library_series.h"
#include "tests/test_support/random_molecules.h"

namespace core {
namespace {

using test_support::RandomMolecules;

using Rings = std::vector<std::vector<int>>;

// Everything a ring search leaves on a molecule.
struct SearchResult {
    bool initialized = false;
    Rings atomRings;
    Rings bondRings;
    std::optional<Rings> extraRings;
    bool extraRingsComputed = false;
};

SearchResult resultOf(const RDKit::ROMol& molecule, const RDKit::RingInfo& rings)
{
    SearchResult result;
    result.initialized = rings.isInitialized();
    result.atomRings = rings.atomRings();
    result.bondRings = rings.bondRings();
    Rings extraRings;
    if (molecule.getPropIfPresent(RDKit::common_properties::extraRings, extraRings)) {
        result.extraRings = extraRings;
        std::vector<std::string> computed;
        molecule.getPropIfPresent(RDKit::detail::computedPropName, computed);
        result.extraRingsComputed =
            std::find(computed.begin(), computed.end(), RDKit::common_properties::extraRings) != computed.end();
    }
    return result;
}

SearchResult freshSearch(const RDKit::RWMol& state, RingSearchKind kind)
{
    RDKit::RWMol copy(state);
    searchRings(copy, kind);
    return resultOf(copy, *copy.getRingInfo());
}

// What differs, empty when nothing does. The extra rings are compared only where
// the answer came onto a molecule (`withProperties`).
std::string differences(const SearchResult& answer, const SearchResult& fresh, bool withProperties)
{
    std::ostringstream out;
    if (answer.initialized != fresh.initialized) {
        out << "initialisation; ";
    }
    if (answer.atomRings != fresh.atomRings) {
        out << "atom rings (" << answer.atomRings.size() << " vs " << fresh.atomRings.size() << "); ";
    }
    if (answer.bondRings != fresh.bondRings) {
        out << "bond rings; ";
    }
    if (withProperties && answer.extraRings != fresh.extraRings) {
        out << "extra rings; ";
    }
    if (withProperties && answer.extraRingsComputed != fresh.extraRingsComputed) {
        out << "extra rings' computed flag; ";
    }
    return out.str();
}

struct Coverage {
    int states = 0;
    int withExtraRings = 0;
    int severalFragments = 0;
};

// Asks the memo for both kinds in a random order, through both of its entry points,
// and on a molecule that already holds a search; each answer against a fresh search.
void checkState(RingSearchMemo& memo, const RDKit::RWMol& state, RandomMolecules& random, Coverage& coverage,
                const std::string& where)
{
    const SearchResult smallest = freshSearch(state, RingSearchKind::Smallest);
    const SearchResult symmetrized = freshSearch(state, RingSearchKind::Symmetrized);
    ++coverage.states;
    coverage.withExtraRings += smallest.extraRings && !smallest.extraRings->empty() ? 1 : 0;
    std::vector<int> fragmentOfAtom;
    coverage.severalFragments += RDKit::MolOps::getMolFrags(state, fragmentOfAtom) > 1 ? 1 : 0;

    std::vector<std::pair<RingSearchKind, bool>> questions{{RingSearchKind::Smallest, false},
                                                           {RingSearchKind::Smallest, true},
                                                           {RingSearchKind::Symmetrized, false},
                                                           {RingSearchKind::Symmetrized, true}};
    for (std::size_t i = questions.size(); i > 1; --i) {
        std::swap(questions[i - 1], questions[static_cast<std::size_t>(random.pick(i))]);
    }
    for (const auto& [kind, onMolecule] : questions) {
        const SearchResult& fresh = kind == RingSearchKind::Smallest ? smallest : symmetrized;
        const char* name = kind == RingSearchKind::Smallest ? "smallest" : "symmetrized";
        RDKit::RWMol copy(state);
        if (onMolecule) {
            memo.findRings(copy, kind);
            ASSERT_EQ(differences(resultOf(copy, *copy.getRingInfo()), fresh, true), "") << where << ", " << name;
        } else {
            const RDKit::RingInfo& rings = memo.rings(copy, kind);
            ASSERT_EQ(differences(resultOf(copy, rings), fresh, false), "") << where << ", " << name << " rings";
        }
    }
    // A molecule that holds a search already is searched afresh, as the library does.
    RDKit::RWMol searched(state);
    RDKit::MolOps::findSSSR(searched);
    memo.findRings(searched, RingSearchKind::Symmetrized);
    ASSERT_EQ(differences(resultOf(searched, *searched.getRingInfo()), symmetrized, true), "")
        << where << ", over a search";
}

TEST(RingSearchMemo, AnswersAsTheLibraryThroughEditsUndoAndRedo)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    Coverage coverage;
    for (std::uint32_t sequence = 0; sequence < 150; ++sequence) {
        RandomMolecules random(sequence * 2654435761u + 17u);
        RingSearchMemo memo;
        std::vector<RDKit::RWMol> history;
        history.push_back(random.start());
        std::size_t current = 0;
        for (int step = 0; step < 30; ++step) {
            const int move = random.pick(6);
            if (move == 0 && current > 0) {
                --current;
            } else if (move == 1 && current + 1 < history.size()) {
                ++current;
            } else {
                RDKit::RWMol next(history[current]);
                random.edit(next);
                history.resize(current + 1);
                history.push_back(next);
                ++current;
            }
            checkState(memo, history[current], random, coverage,
                       "sequence " + std::to_string(sequence) + ", step " + std::to_string(step));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // The runs must reach the cases that matter.
    EXPECT_GT(coverage.states, 4000);
    EXPECT_GT(coverage.withExtraRings, 100);
    EXPECT_GT(coverage.severalFragments, 2000);
}

// Retypes and new atoms in one fragment, where the search before the edit answers
// for a bond that holds a tree and for a new atom, and in a drawing of two.
TEST(RingSearchMemo, RetypesAndNewAtomsAnswerAsTheLibrary)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    Coverage coverage;
    int answeredWithoutSearch = 0;
    for (std::uint32_t sequence = 0; sequence < 300; ++sequence) {
        RandomMolecules random(sequence * 2246822519u + 3u);
        RingSearchMemo memo;
        RDKit::RWMol molecule = random.startConnected();
        const bool beside = sequence % 3 == 0;
        if (beside) {
            RandomMolecules::addCage(molecule, 4);
        }
        for (int step = 0; step < 20; ++step) {
            if (random.pick(3) == 0) {
                random.addBondedAtom(molecule);
            } else {
                random.retype(molecule);
            }
            // Asked first for the rings alone, a state the memo could tell without a
            // search leaves the molecule as it was.
            RDKit::RWMol copy(molecule);
            memo.rings(copy, RingSearchKind::Smallest);
            answeredWithoutSearch += beside || copy.getRingInfo()->isInitialized() ? 0 : 1;
            checkState(memo, molecule, random, coverage,
                       "sequence " + std::to_string(sequence) + ", step " + std::to_string(step));
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(answeredWithoutSearch, 300);
    EXPECT_GT(coverage.withExtraRings, 100);
}

// Molecules made to show each way fragments meet in the library's search.
TEST(RingSearchMemo, FragmentsMeetAsInTheLibrarysSearch)
{
    ASSERT_TRUE(test_support::libraryIsOfTheMirroredSeries());
    const auto cube = &RandomMolecules::addCube;
    const auto ring = [](RDKit::RWMol& molecule, unsigned size) {
        const unsigned first = molecule.getNumAtoms();
        for (unsigned i = 0; i < size; ++i) {
            molecule.addAtom(new RDKit::Atom(6), false, true);
        }
        for (unsigned i = 0; i < size; ++i) {
            molecule.addBond(first + i, first + (i + 1) % size, RDKit::Bond::SINGLE);
        }
    };
    struct Case {
        const char* what;
        std::function<void(RDKit::RWMol&)> draw;
    };
    const std::vector<Case> cases{
        {"one fragment", [&](RDKit::RWMol& m) { cube(m); }},
        // Both cubes note extra rings; the second one's replace the first one's.
        {"two cubes and a ring",
         [&](RDKit::RWMol& m) {
             cube(m);
             ring(m, 6);
             cube(m);
         }},
        {"a cube after a ring and a lone atom",
         [&](RDKit::RWMol& m) {
             ring(m, 5);
             m.addAtom(new RDKit::Atom(8), false, true);
             cube(m);
         }},
        // The cube's atoms are the even ones and the ring's the odd ones, their
        // bonds alternate, and one cube bond was moved to the end.
        {"a cube and a ring with their atoms and bonds interleaved",
         [&](RDKit::RWMol& m) {
             for (int i = 0; i < 16; ++i) {
                 m.addAtom(new RDKit::Atom(6), false, true);
             }
             const auto& cubeBonds = RandomMolecules::cubeEdges();
             for (unsigned i = 0; i < 12; ++i) {
                 m.addBond(2 * cubeBonds[i].second, 2 * cubeBonds[i].first, RDKit::Bond::SINGLE);
                 if (i < 6) {
                     m.addBond(2 * i + 1, 2 * ((i + 1) % 6) + 1, RDKit::Bond::AROMATIC);
                 }
             }
             m.removeBond(0, 2);
             m.addBond(0, 2, RDKit::Bond::DOUBLE);
         }},
        {"a ring beside a fragment that takes the repair step",
         [&](RDKit::RWMol& m) {
             ring(m, 6);
             RandomMolecules::addCage(m, 5);
         }},
    };
    RandomMolecules random(7);
    for (const Case& c : cases) {
        RDKit::RWMol molecule;
        c.draw(molecule);
        RingSearchMemo memo;
        Coverage coverage;
        checkState(memo, molecule, random, coverage, c.what);
    }
}

// With a library of another series the memo remembers and mirrors nothing: every
// question is the library's own search of the molecule asked, as on the plain path,
// and the answer to `rings` still lives in the memo, where its callers expect it.
TEST(RingSearchMemo, WithAnotherLibrarySeriesTheLibrarySearchesEveryTime)
{
    RDKit::RWMol cage;
    RandomMolecules::addCube(cage);
    RingSearchMemo memo(false);
    for (int round = 0; round < 2; ++round) {
        for (const RingSearchKind kind : {RingSearchKind::Smallest, RingSearchKind::Symmetrized}) {
            SCOPED_TRACE(std::to_string(round) +
                         (kind == RingSearchKind::Smallest ? ", smallest" : ", symmetrized"));
            const SearchResult fresh = freshSearch(cage, kind);
            RDKit::RWMol asked(cage);
            const RDKit::RingInfo& rings = memo.rings(asked, kind);
            EXPECT_TRUE(asked.getRingInfo()->isInitialized());
            EXPECT_NE(&rings, asked.getRingInfo());
            EXPECT_EQ(differences(resultOf(asked, rings), fresh, false), "");
            RDKit::RWMol searched(cage);
            memo.findRings(searched, kind);
            EXPECT_EQ(differences(resultOf(searched, *searched.getRingInfo()), fresh, true), "");
        }
    }
    // The contrast: a memo that mirrors finds the smallest set without searching the
    // molecule.
    if (linkedLibraryIsOfPinnedSeries()) {
        RingSearchMemo mirroring(true);
        RDKit::RWMol asked(cage);
        mirroring.rings(asked, RingSearchKind::Smallest);
        EXPECT_FALSE(asked.getRingInfo()->isInitialized());
    }
}

TEST(RingSearchMemo, APlantedDifferenceIsFound)
{
    // A cube: the smallest set leaves extra rings.
    RDKit::RWMol cage;
    RandomMolecules::addCube(cage);
    const SearchResult fresh = freshSearch(cage, RingSearchKind::Smallest);
    ASSERT_TRUE(fresh.extraRings && !fresh.extraRings->empty());
    RingSearchMemo memo;
    RDKit::RWMol copy(cage);
    memo.findRings(copy, RingSearchKind::Smallest);
    const SearchResult answer = resultOf(copy, *copy.getRingInfo());
    ASSERT_EQ(differences(answer, fresh, true), "");

    struct Plant {
        const char* what;
        std::function<void(SearchResult&)> change;
    };
    const std::vector<Plant> plants{
        {"a ring left out", [](SearchResult& r) { r.atomRings.pop_back(); }},
        {"two rings swapped", [](SearchResult& r) { std::swap(r.bondRings.front(), r.bondRings.back()); }},
        {"a ring's atoms in another order",
         [](SearchResult& r) { std::reverse(r.atomRings[0].begin(), r.atomRings[0].end()); }},
        {"an extra ring lost", [](SearchResult& r) { r.extraRings->pop_back(); }},
        {"the computed flag", [](SearchResult& r) { r.extraRingsComputed = !r.extraRingsComputed; }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        SearchResult planted = answer;
        plant.change(planted);
        EXPECT_NE(differences(planted, fresh, true), "");
    }
}

}  // namespace
}  // namespace core
