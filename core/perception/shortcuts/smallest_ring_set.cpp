#include "core/perception/shortcuts/smallest_ring_set.h"

#include "core/model/chemistry_versions.h"
#include "core/perception/shortcuts/recent_runs.h"

#include <GraphMol/MolOps.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace core {
namespace {

using Ring = std::vector<int>;

// The library gives up on a breadth-first walk whose queue grows this long
// (RingUtils::MAX_BFSQ_SIZE).
constexpr std::size_t kWalkQueueLimit = 200000;

// Raised where the library would leave its main pass or raise itself.
struct OutsideMainPass {};

// A ring's atoms, largest first: the library's ring invariant is the ring's atom
// set, a bit per atom.
using RingInvariant = std::vector<int>;

RingInvariant computeRingInvariant(const Ring& ring)
{
    RingInvariant invariant = ring;
    std::sort(invariant.begin(), invariant.end(), std::greater<>());
    return invariant;
}

// The order of the library's map from ring invariants to start atoms: atom sets
// read as numbers, so the set that holds the largest atom the other lacks comes
// after it.
bool comesBefore(const RingInvariant& a, const RingInvariant& b)
{
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (inA != a.end() && inB != b.end()) {
        return *inA < *inB;
    }
    return a.size() < b.size();
}

// Each ring the start atoms met, with those that met it in walk order (the
// library's dupD2Cands), and for each start atom the others that met a ring it
// met (its dupMap).
using StartsByRing = std::unordered_map<RingInvariant, std::vector<int>, NumberSequenceHash, NumberSequenceEqual>;
using SharedStarts = std::unordered_map<int, std::vector<int>>;

// The steps of the library's MolOps::findSSSR and of its helpers in FindRings,
// RingUtils and BFSWorkspace, each a member named after the function it mirrors;
// findFragmentRings and keep are parts of those functions, findCycleComponents
// is this search's own.
class SmallestRingSearch {
public:
    explicit SmallestRingSearch(const RDKit::ROMol& molecule);

    // MolOps::findSSSR: the rings of every fragment in the library's order, and the
    // extra rings noted.
    std::vector<Ring> findSSSR(std::optional<std::vector<Ring>>& extraRings);
    // RingUtils::convertToBonds: the ring's bonds, from each atom to the next and
    // from the last to the first.
    std::vector<int> convertToBonds(const Ring& ring) const;

private:
    struct Neighbour {
        int bond;
        int atom;
    };
    // The atom's bonds in the order the library walks them.
    std::span<const Neighbour> neighboursOf(int atom) const
    {
        return {neighbours.data() + firstNeighbour[atom], neighbours.data() + firstNeighbour[atom + 1]};
    }

    // The body of MolOps::findSSSR's loop over fragments, up to its ring count check:
    // trim, then walk from the degree-two atoms or else from one of degree three,
    // until every atom is done.
    std::vector<Ring> findFragmentRings(const std::vector<int>& fragment);
    // FindRings::removeExtraRings: keeps, of a fragment's rings sorted by size, each
    // that adds a bond; of rings of one size, those sharing most bonds with the kept
    // ones first. Returns the others.
    std::vector<Ring> removeExtraRings(std::vector<Ring>& rings) const;
    // FindRings::trimBonds: takes every bond of the atom still in play out of play;
    // neighbours left with fewer than two such bonds join `changed`.
    void trimBonds(int atom, std::set<int>& changed);
    // FindRings::pickD2Nodes, with its markUselessD2s.
    std::vector<int> pickD2Nodes(const std::vector<int>& fragment);
    // Not in the library: numbers in `cycleComponent` the fragment's atoms that lie
    // on a cycle of bonds in play by the part of the graph that bridges cut off
    // around them, so that smallestRingsBfs stays inside one.
    void findCycleComponents(const std::vector<int>& fragment);
    // FindRings::findRingsD2nodes, which ends in findSSSRforDupCands.
    void findRingsD2nodes(const std::vector<int>& starts, std::vector<Ring>& found);
    void findSSSRforDupCands(const StartsByRing& metBy, const SharedStarts& sharesRingWith,
                             std::vector<Ring>& found);
    // FindRings::findRingsD3Node.
    void findRingsD3Node(int start, std::vector<Ring>& found);
    // Adds the ring to `found` unless a ring of the same atoms was found before: the
    // check against the library's `invars` around each ring it keeps.
    void keep(const Ring& ring, std::vector<Ring>& found);
    // BFSWorkspace::smallestRingsBfs: the smallest rings through `root` over the
    // bonds in play, avoiding `forbidden`, returning how many rings it met.
    std::size_t smallestRingsBfs(int root, std::vector<Ring>& rings, int forbidden = -1);

    const RDKit::ROMol& molecule;
    std::vector<int> firstNeighbour;
    std::vector<Neighbour> neighbours;
    std::vector<char> inPlay;  // by bond
    std::vector<int> degree;   // bonds in play, by atom
    std::vector<char> done;    // atoms taken out of the search, with all their bonds
    std::unordered_set<RingInvariant, NumberSequenceHash, NumberSequenceEqual> kept;

    // The walk's per-atom state is valid where `walkOf` holds the current walk.
    enum Colour : char {
        White,
        Grey,
        Black
    };
    std::vector<std::uint32_t> walkOf;
    std::vector<Colour> colour;
    std::vector<int> parent;
    std::vector<unsigned> depth;
    std::vector<int> queue;
    std::uint32_t walk = 0;
    std::vector<int> branch;  // the root's neighbour the walk reached the atom through
    // Every ring through an atom lies in its cycle component; beyond a bridge a walk
    // meets only rings that do not pass through its start, and in the same order.
    static constexpr int kOnNoCycle = -2;
    std::vector<int> cycleComponent;
};

SmallestRingSearch::SmallestRingSearch(const RDKit::ROMol& molecule)
    : molecule(molecule),
      inPlay(molecule.getNumBonds(), 1),
      degree(molecule.getNumAtoms(), 0),
      done(molecule.getNumAtoms(), 0),
      walkOf(molecule.getNumAtoms(), 0),
      colour(molecule.getNumAtoms(), White),
      parent(molecule.getNumAtoms(), -1),
      depth(molecule.getNumAtoms(), 0),
      branch(molecule.getNumAtoms(), -1),
      cycleComponent(molecule.getNumAtoms(), kOnNoCycle)
{
    firstNeighbour.reserve(molecule.getNumAtoms() + 1);
    neighbours.reserve(2 * molecule.getNumBonds());
    for (const RDKit::Atom* atom : molecule.atoms()) {
        firstNeighbour.push_back(static_cast<int>(neighbours.size()));
        for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
            if (bond->getBondType() == RDKit::Bond::ZERO) {
                throw OutsideMainPass{};
            }
            neighbours.push_back(
                {static_cast<int>(bond->getIdx()), static_cast<int>(bond->getOtherAtomIdx(atom->getIdx()))});
        }
        degree[atom->getIdx()] = static_cast<int>(atom->getDegree());
    }
    firstNeighbour.push_back(static_cast<int>(neighbours.size()));
}

std::vector<int> SmallestRingSearch::convertToBonds(const Ring& ring) const
{
    std::vector<int> bonds;
    bonds.reserve(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const int next = ring[(i + 1) % ring.size()];
        const std::span<const Neighbour> near = neighboursOf(ring[i]);
        const auto bond =
            std::find_if(near.begin(), near.end(), [&](const Neighbour& n) { return n.atom == next; });
        if (bond == near.end()) {
            throw OutsideMainPass{};
        }
        bonds.push_back(bond->bond);
    }
    return bonds;
}

std::vector<Ring> SmallestRingSearch::findSSSR(std::optional<std::vector<Ring>>& extraRings)
{
    std::vector<std::vector<int>> fragments;
    RDKit::MolOps::getMolFrags(molecule, fragments);
    std::vector<Ring> rings;
    for (const std::vector<int>& fragment : fragments) {
        if (fragment.size() < 3) {
            continue;
        }
        int degrees = 0;
        for (const int atom : fragment) {
            degrees += degree[atom];
        }
        const int expectedRings = degrees / 2 - static_cast<int>(fragment.size()) + 1;
        if (expectedRings < 1) {
            continue;
        }
        std::vector<Ring> fragmentRings = findFragmentRings(fragment);
        if (fragmentRings.size() < static_cast<std::size_t>(expectedRings)) {
            throw OutsideMainPass{};
        }
        if (fragmentRings.size() > static_cast<std::size_t>(expectedRings)) {
            extraRings = removeExtraRings(fragmentRings);
        }
        rings.insert(rings.end(), std::make_move_iterator(fragmentRings.begin()),
                     std::make_move_iterator(fragmentRings.end()));
    }
    return rings;
}

std::vector<Ring> SmallestRingSearch::findFragmentRings(const std::vector<int>& fragment)
{
    std::set<int> changed;
    for (const int atom : fragment) {
        if (degree[atom] < 2) {
            changed.insert(atom);
        }
    }
    std::size_t doneCount = 0;
    const auto markDone = [&](int atom) {
        done[atom] = 1;
        ++doneCount;
    };
    std::vector<Ring> found;
    while (doneCount < fragment.size()) {
        while (!changed.empty()) {
            const int atom = *changed.begin();
            changed.erase(changed.begin());
            if (!done[atom]) {
                markDone(atom);
                trimBonds(atom, changed);
            }
        }
        const std::vector<int> starts = pickD2Nodes(fragment);
        if (!starts.empty()) {
            findCycleComponents(fragment);
            findRingsD2nodes(starts, found);
            for (const int atom : starts) {
                markDone(atom);
                trimBonds(atom, changed);
            }
        } else if (doneCount < fragment.size()) {
            const auto start =
                std::find_if(fragment.begin(), fragment.end(), [&](int atom) { return degree[atom] == 3; });
            if (start == fragment.end()) {
                break;
            }
            findCycleComponents(fragment);
            findRingsD3Node(*start, found);
            markDone(*start);
            trimBonds(*start, changed);
        }
    }
    return found;
}

std::vector<Ring> SmallestRingSearch::removeExtraRings(std::vector<Ring>& rings) const
{
    // The library's own sort: which of the rings of one size comes first depends on
    // the sort's steps, not only on the order the rings were found in.
    std::sort(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) { return a.size() < b.size(); });
    std::vector<std::vector<int>> bonds;
    bonds.reserve(rings.size());
    for (const Ring& ring : rings) {
        bonds.push_back(convertToBonds(ring));
    }
    std::vector<char> inUnion(molecule.getNumBonds(), 0);
    const auto addsNothing = [&](std::size_t r) {
        return std::all_of(bonds[r].begin(), bonds[r].end(), [&](int bond) { return inUnion[bond] != 0; });
    };
    std::vector<char> available(rings.size(), 1);
    std::vector<char> kept(rings.size(), 0);
    const auto keepRing = [&](std::size_t r) {
        kept[r] = 1;
        for (const int bond : bonds[r]) {
            inUnion[bond] = 1;
        }
    };
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (addsNothing(i)) {
            available[i] = 0;
        }
        if (!available[i]) {
            continue;
        }
        keepRing(i);
        std::vector<std::size_t> considered;
        for (std::size_t j = i + 1; j < rings.size() && rings[j].size() == rings[i].size(); ++j) {
            if (available[j]) {
                considered.push_back(j);
            }
        }
        while (!considered.empty()) {
            auto best = considered.begin();
            int bestOverlap = -1;
            for (auto j = considered.begin(); j != considered.end(); ++j) {
                const auto overlap = static_cast<int>(std::count_if(bonds[*j].begin(), bonds[*j].end(),
                                                                    [&](int bond) { return inUnion[bond] != 0; }));
                if (overlap > bestOverlap) {
                    bestOverlap = overlap;
                    best = j;
                }
            }
            const std::size_t chosen = *best;
            considered.erase(best);
            available[chosen] = 0;
            if (!addsNothing(chosen)) {
                keepRing(chosen);
            }
        }
    }
    std::vector<Ring> keptRings;
    std::vector<Ring> extraRings;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        (kept[r] ? keptRings : extraRings).push_back(std::move(rings[r]));
    }
    rings = std::move(keptRings);
    return extraRings;
}

void SmallestRingSearch::trimBonds(int atom, std::set<int>& changed)
{
    for (const Neighbour& neighbour : neighboursOf(atom)) {
        if (!inPlay[neighbour.bond]) {
            continue;
        }
        if (degree[neighbour.atom] <= 2) {
            changed.insert(neighbour.atom);
        }
        inPlay[neighbour.bond] = 0;
        --degree[neighbour.atom];
        --degree[atom];
    }
}

// One start atom per chain of atoms with two bonds in play, the first of each
// chain in fragment order: the others would find the same rings.
std::vector<int> SmallestRingSearch::pickD2Nodes(const std::vector<int>& fragment)
{
    std::vector<int> starts;
    std::vector<char> covered(molecule.getNumAtoms(), 0);
    std::vector<int> chain;
    for (const int atom : fragment) {
        if (degree[atom] != 2 || covered[atom]) {
            continue;
        }
        starts.push_back(atom);
        covered[atom] = 1;
        chain.assign(1, atom);
        while (!chain.empty()) {
            const int at = chain.back();
            chain.pop_back();
            for (const Neighbour& neighbour : neighboursOf(at)) {
                if (inPlay[neighbour.bond] && !covered[neighbour.atom] && degree[neighbour.atom] == 2) {
                    covered[neighbour.atom] = 1;
                    chain.push_back(neighbour.atom);
                }
            }
        }
    }
    return starts;
}

// Bridges found by one depth-first walk that tracks the earliest atom each subtree
// reaches back to; then the atoms joined by bonds that are no bridge, numbered.
void SmallestRingSearch::findCycleComponents(const std::vector<int>& fragment)
{
    constexpr int kUnseen = -1;
    std::vector<int> order(molecule.getNumAtoms(), kUnseen);
    std::vector<int> reach(molecule.getNumAtoms(), 0);
    std::vector<char> bridge(molecule.getNumBonds(), 0);
    struct Step {
        int atom;
        int viaBond;
        std::size_t next;  // the next neighbour to look at
    };
    std::vector<Step> stack;
    int seen = 0;
    for (const int root : fragment) {
        if (order[root] != kUnseen) {
            continue;
        }
        order[root] = reach[root] = seen++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Step& step = stack.back();
            const std::span<const Neighbour> near = neighboursOf(step.atom);
            if (step.next < near.size()) {
                const Neighbour neighbour = near[step.next++];
                if (!inPlay[neighbour.bond] || neighbour.bond == step.viaBond) {
                    continue;
                }
                if (order[neighbour.atom] == kUnseen) {
                    order[neighbour.atom] = reach[neighbour.atom] = seen++;
                    stack.push_back({neighbour.atom, neighbour.bond, 0});
                } else {
                    reach[step.atom] = std::min(reach[step.atom], order[neighbour.atom]);
                }
                continue;
            }
            const Step finished = step;
            stack.pop_back();
            if (!stack.empty()) {
                const int above = stack.back().atom;
                reach[above] = std::min(reach[above], reach[finished.atom]);
                bridge[finished.viaBond] = reach[finished.atom] > order[above] ? 1 : 0;
            }
        }
    }

    int components = 0;
    std::vector<int> reached;
    for (const int atom : fragment) {
        cycleComponent[atom] = kUnseen;
    }
    for (const int root : fragment) {
        if (cycleComponent[root] != kUnseen) {
            continue;
        }
        cycleComponent[root] = components;
        reached.assign(1, root);
        bool onCycle = false;
        while (!reached.empty()) {
            const int at = reached.back();
            reached.pop_back();
            for (const Neighbour& neighbour : neighboursOf(at)) {
                if (inPlay[neighbour.bond] && !bridge[neighbour.bond] &&
                    cycleComponent[neighbour.atom] == kUnseen) {
                    cycleComponent[neighbour.atom] = components;
                    reached.push_back(neighbour.atom);
                    onCycle = true;
                }
            }
        }
        if (onCycle) {
            ++components;
        } else {
            cycleComponent[root] = kOnNoCycle;
        }
    }
}

void SmallestRingSearch::findRingsD2nodes(const std::vector<int>& starts, std::vector<Ring>& found)
{
    StartsByRing metBy;
    SharedStarts sharesRingWith;
    for (const int start : starts) {
        std::vector<Ring> rings;
        smallestRingsBfs(start, rings);
        for (const Ring& ring : rings) {
            keep(ring, found);
            std::vector<int>& starters = metBy[computeRingInvariant(ring)];
            for (const int other : starters) {
                sharesRingWith[start].push_back(other);
                sharesRingWith[other].push_back(start);
            }
            starters.push_back(start);
        }
        // An atom in no ring holds only chains: they are taken out of play at once.
        if (rings.empty()) {
            std::set<int> changed{start};
            while (!changed.empty()) {
                const int atom = *changed.begin();
                changed.erase(changed.begin());
                trimBonds(atom, changed);
            }
        }
    }
    findSSSRforDupCands(metBy, sharesRingWith, found);
}

// A ring met from several start atoms may hide another ring of one of them: each
// walks again with the bonds of the others that share a ring with it out of play,
// and the smallest rings those walks meet are kept. Rings in the library's order.
void SmallestRingSearch::findSSSRforDupCands(const StartsByRing& metBy, const SharedStarts& sharesRingWith,
                                             std::vector<Ring>& found)
{
    std::vector<const StartsByRing::value_type*> shared;
    for (const auto& entry : metBy) {
        if (entry.second.size() > 1) {
            shared.push_back(&entry);
        }
    }
    std::sort(shared.begin(), shared.end(),
              [](const auto* a, const auto* b) { return comesBefore(a->first, b->first); });
    std::vector<int> takenOut;
    for (const auto* entry : shared) {
        std::vector<Ring> rings;
        std::size_t smallest = std::numeric_limits<std::size_t>::max();
        for (const int start : entry->second) {
            takenOut.clear();
            for (const int other : sharesRingWith.at(start)) {
                for (const Neighbour& neighbour : neighboursOf(other)) {
                    if (inPlay[neighbour.bond]) {
                        inPlay[neighbour.bond] = 0;
                        takenOut.push_back(neighbour.bond);
                    }
                }
            }
            const std::size_t before = rings.size();
            smallestRingsBfs(start, rings);
            for (const int bond : takenOut) {
                inPlay[bond] = 1;
            }
            for (std::size_t r = before; r < rings.size(); ++r) {
                smallest = std::min(smallest, rings[r].size());
            }
        }
        for (const Ring& ring : rings) {
            if (ring.size() == smallest) {
                keep(ring, found);
            }
        }
    }
}

// No atom with two bonds in play is left: the first with three finds its smallest
// rings, and when it lies in fewer than three, the smallest ones through the
// neighbours that those leave out.
void SmallestRingSearch::findRingsD3Node(int start, std::vector<Ring>& found)
{
    std::vector<Ring> rings;
    const std::size_t ringCount = smallestRingsBfs(start, rings);
    for (const Ring& ring : rings) {
        keep(ring, found);
    }
    if (ringCount >= 3) {
        return;
    }
    std::vector<int> near;
    for (const Neighbour& neighbour : neighboursOf(start)) {
        if (inPlay[neighbour.bond] && near.size() < 3) {
            near.push_back(neighbour.atom);
        }
    }
    if (near.size() < 3) {
        throw OutsideMainPass{};
    }
    const auto holds = [](const Ring& ring, int atom) {
        return std::find(ring.begin(), ring.end(), atom) != ring.end();
    };
    const auto keepAvoiding = [&](int forbidden) {
        std::vector<Ring> others;
        smallestRingsBfs(start, others, forbidden);
        for (const Ring& ring : others) {
            keep(ring, found);
        }
    };
    if (ringCount == 2) {
        const auto shared = std::find_if(near.begin(), near.end(),
                                         [&](int atom) { return holds(rings[0], atom) && holds(rings[1], atom); });
        if (shared == near.end()) {
            throw OutsideMainPass{};
        }
        keepAvoiding(*shared);
    } else if (ringCount == 1) {
        std::vector<int> inRing;
        if (!holds(rings[0], near[0])) {
            inRing = {near[1], near[2]};
        } else if (!holds(rings[0], near[1])) {
            inRing = {near[0], near[2]};
        } else if (!holds(rings[0], near[2])) {
            inRing = {near[0], near[1]};
        } else {
            throw OutsideMainPass{};
        }
        keepAvoiding(inRing[1]);
        keepAvoiding(inRing[0]);
    }
}

void SmallestRingSearch::keep(const Ring& ring, std::vector<Ring>& found)
{
    if (kept.insert(computeRingInvariant(ring)).second) {
        found.push_back(ring);
    }
}

std::size_t SmallestRingSearch::smallestRingsBfs(int root, std::vector<Ring>& rings, int forbidden)
{
    const int component = cycleComponent[root];
    if (component == kOnNoCycle) {
        return 0;
    }
    ++walk;
    const auto touch = [&](int atom) {
        if (walkOf[atom] != walk) {
            walkOf[atom] = walk;
            colour[atom] = White;
            parent[atom] = -1;
            depth[atom] = 0;
            branch[atom] = -1;
        }
    };
    if (forbidden >= 0) {
        touch(forbidden);
        colour[forbidden] = Black;
    }
    touch(root);
    queue.assign(1, root);
    std::size_t head = 0;
    std::size_t ringSize = std::numeric_limits<std::size_t>::max();
    const std::size_t ringsBefore = rings.size();
    while (head < queue.size()) {
        if (queue.size() - head >= kWalkQueueLimit) {
            throw OutsideMainPass{};
        }
        const int current = queue[head++];
        colour[current] = Black;
        const std::size_t nextDepth = depth[current] + 1;
        if (nextDepth > ringSize) {
            break;
        }
        for (const Neighbour& neighbour : neighboursOf(current)) {
            if (!inPlay[neighbour.bond] || cycleComponent[neighbour.atom] != component) {
                continue;
            }
            const int next = neighbour.atom;
            touch(next);
            if (colour[next] == Black || parent[current] == next) {
                continue;
            }
            if (colour[next] == White) {
                parent[next] = current;
                branch[next] = current == root ? next : branch[current];
                colour[next] = Grey;
                depth[next] = static_cast<unsigned>(nextDepth);
                queue.push_back(next);
                continue;
            }
            // Met again by another path: the two paths close a ring through the root
            // when they leave it by different neighbours, else they join before it.
            if (branch[next] == branch[current]) {
                continue;
            }
            const std::size_t size = depth[current] + 1 + depth[next];
            if (size > ringSize) {
                return rings.size() - ringsBefore;
            }
            ringSize = size;
            Ring& ring = rings.emplace_back(size);
            for (int at = current, i = static_cast<int>(depth[current]); at != -1; at = parent[at], --i) {
                ring[static_cast<std::size_t>(i)] = at;
            }
            for (int at = next, i = static_cast<int>(depth[current]) + 1; at != root; at = parent[at], ++i) {
                ring[static_cast<std::size_t>(i)] = at;
            }
        }
    }
    return rings.size() - ringsBefore;
}

}  // namespace

std::optional<SmallestRingSet> smallestRingSet(const RDKit::ROMol& molecule)
{
    if (!linkedLibraryIsOfPinnedSeries()) {
        return std::nullopt;
    }
    try {
        SmallestRingSearch search(molecule);
        SmallestRingSet set;
        set.atomRings = search.findSSSR(set.extraRings);
        set.bondRings.reserve(set.atomRings.size());
        for (const Ring& ring : set.atomRings) {
            set.bondRings.push_back(search.convertToBonds(ring));
        }
        return set;
    } catch (const OutsideMainPass&) {
        return std::nullopt;
    }
}

}  // namespace core
