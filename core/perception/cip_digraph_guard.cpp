#include "core/perception/cip_digraph_guard.h"

#include <CIPLabeler/CIPLabeler.h>
#include <CIPLabeler/TooManyNodesException.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>
#include <boost/range/irange.hpp>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// The labeller ranks the branches at a stereo atom on a hierarchical digraph: the
// paths from the atom, a path that comes back to an atom already on it ending in a
// duplicate of that atom, and each extra order of a multiple bond giving one more
// duplicate. Rule 1a compares two branches sphere by sphere and stops where they
// differ; at each pair of nodes whose children tie, it first ranks each node's
// children among themselves the same way. It builds the digraph only as far as
// these comparisons reach. Near a dense symmetric cage (a borane's icosahedron)
// branches tie sphere after sphere while the paths multiply, and the labeller
// builds its limit of nodes before it raises, which takes seconds.
//
// The walk here grows the same digraph the same way, counting for each branch the
// atomic numbers in each sphere. Branches whose counts differ at a sphere differ
// in rule 1a by then too (branches that tie pair their nodes atom for atom), so a
// branch that differs from every other grows no further, and a node's children
// are ranked only where they tie with those of a node in a branch still tied. The
// walk ends where rule 1a is bound to have settled every pair, or where the tied
// branches run out of paths, or when it has made the library's limit of nodes,
// which the labeller's comparisons would make too before raising.

namespace core {

namespace {

constexpr unsigned kImplicitHydrogen = std::numeric_limits<unsigned>::max();
constexpr int kNoParent = -1;
constexpr int kNoBond = -1;
constexpr std::size_t kCageSizedDigraph = 4096;

int bondOrderOf(RDKit::Bond::BondType type)
{
    switch (type) {
    case RDKit::Bond::ZERO:
    case RDKit::Bond::HYDROGEN:
    case RDKit::Bond::DATIVE:
    case RDKit::Bond::DATIVEL:
    case RDKit::Bond::DATIVER:
        return 0;
    case RDKit::Bond::DOUBLE:
        return 2;
    case RDKit::Bond::TRIPLE:
        return 3;
    case RDKit::Bond::QUADRUPLE:
        return 4;
    case RDKit::Bond::QUINTUPLE:
        return 5;
    case RDKit::Bond::HEXTUPLE:
        return 6;
    default:
        return 1;
    }
}

// The molecule as the labeller reads it, gathered once for all its digraphs: each
// atom's atomic number, hydrogens and bonds, with the bond orders of a Kekulé form
// of the molecule (an aromatic bond that has none counts as single), none for
// dative and zero-order bonds. The Kekulé form, a copy of the molecule, is made
// only when a walk first reaches an aromatic atom.
class LabellerGraph {
public:
    struct Bond {
        unsigned neighbour = 0;
        unsigned index = 0;
    };

    explicit LabellerGraph(const RDKit::ROMol& molecule) : molecule_(molecule)
    {
        for (const RDKit::Atom* atom : molecule.atoms()) {
            atoms_.push_back({static_cast<std::uint8_t>(atom->getAtomicNum()), atom->getTotalNumHs(), false,
                              static_cast<unsigned>(bonds_.size())});
            for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
                atoms_.back().aromaticBonds |= bond->getBondType() == RDKit::Bond::AROMATIC;
                bonds_.push_back({bond->getOtherAtomIdx(atom->getIdx()), bond->getIdx()});
            }
        }
        for (const RDKit::Bond* bond : molecule.bonds()) {
            orders_.push_back(bondOrderOf(bond->getBondType()));
        }
    }

    std::uint8_t atomicNumber(unsigned atom) const { return atoms_[atom].atomicNumber; }
    unsigned hydrogens(unsigned atom) const { return atoms_[atom].hydrogens; }

    std::span<const Bond> bondsOf(unsigned atom) const
    {
        const unsigned end = atom + 1 < atoms_.size() ? atoms_[atom + 1].firstBond : bonds_.size();
        return std::span<const Bond>(bonds_).subspan(atoms_[atom].firstBond, end - atoms_[atom].firstBond);
    }

    // The order the labeller reads for a bond of the given atom.
    int orderOf(unsigned atom, const Bond& bond)
    {
        if (atoms_[atom].aromaticBonds && !kekule_) {
            takeKekuleOrders();
        }
        return orders_[bond.index];
    }

private:
    struct Atom {
        std::uint8_t atomicNumber = 0;
        unsigned hydrogens = 0;
        bool aromaticBonds = false;
        unsigned firstBond = 0;
    };

    void takeKekuleOrders()
    {
        kekule_.emplace(molecule_);
        try {
            RDKit::MolOps::Kekulize(*kekule_);
        } catch (const RDKit::MolSanitizeException&) {
            // The labeller goes on with the aromatic bonds as single ones.
        }
        for (const RDKit::Bond* bond : kekule_->bonds()) {
            orders_[bond->getIdx()] = bondOrderOf(bond->getBondType());
        }
    }

    const RDKit::ROMol& molecule_;
    std::vector<Atom> atoms_;
    std::vector<Bond> bonds_;
    std::vector<int> orders_;
    std::optional<RDKit::RWMol> kekule_;
};

// The atomic numbers of some nodes as a multiset: their count and a sum of
// scattered values, so that equal multisets always compare equal and unequal ones
// all but always unequal (where they do not, the walk only goes on further than it
// needed to).
struct AtomicNumbers {
    std::uint32_t count = 0;
    std::uint64_t scatteredSum = 0;
    bool dummy = false;

    void add(int atomicNumber)
    {
        ++count;
        // A 64-bit mixing step (splitmix64's finaliser) spreads the small numbers.
        std::uint64_t value = static_cast<std::uint64_t>(atomicNumber) + 0x9e3779b97f4a7c15ULL;
        value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
        value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
        scatteredSum += value ^ (value >> 31);
        dummy = dummy || atomicNumber == 0;
    }

    auto operator<=>(const AtomicNumbers&) const = default;
};

struct DigraphNode {
    unsigned atom = kImplicitHydrogen;
    int parent = kNoParent;
    int fromBond = kNoBond;
    // The children, made one after the other when the node was expanded.
    int firstChild = 0;
    std::uint16_t childCount = 0;
    std::uint8_t atomicNumber = 1;
    // A path's end, which the digraph grows from; duplicates and hydrogens are leaves.
    bool pathEnd = false;
    bool expanded = false;
    // Whether the branches from this node have been ranked among themselves.
    bool childrenRanked = false;
};

// A node of a sphere and the branch of the ranked group it lies in.
struct SphereNode {
    int node = 0;
    std::size_t branch = 0;
};

// One digraph of the labeller, rooted at a stereo atom or at the first atom of a
// stereo bond, grown as the labeller grows it.
class DigraphWalk {
public:
    DigraphWalk(LabellerGraph& graph, unsigned origin) : graph_(graph)
    {
        nodes_.push_back({origin, kNoParent, kNoBond, 0, 0, atomicNumberOf(origin), true, false, false});
    }

    static constexpr int kOrigin = 0;

    std::size_t size() const { return nodes_.size(); }
    bool atLimit() const { return nodes_.size() >= kCipDigraphNodeLimit; }
    // Whether two branches at the stereo element tied under rule 1a to their ends,
    // which sends the labeller on to its later rules over the whole digraph.
    bool leftATie() const { return leftATie_; }

    // Ranks the branches at a node of the stereo element, as rule 1a ranks them.
    // The branch through leftOut (the other end of a stereo bond) is none.
    void rankBranchesAt(int node, std::optional<unsigned> leftOut = std::nullopt)
    {
        std::vector<int> branches;
        for (const int child : expand(node)) {
            if (!(leftOut && nodes_[child].pathEnd && nodes_[child].atom == *leftOut)) {
                branches.push_back(child);
            }
        }
        rank(branches, true);
    }

    // Grows the whole digraph, as the labeller does when it must label the other
    // stereo elements on it to rank a tied pair by their descriptors.
    void growWhole()
    {
        for (std::size_t node = 0; node < nodes_.size() && !atLimit(); ++node) {
            if (nodes_[node].pathEnd && !nodes_[node].expanded) {
                expand(static_cast<int>(node));
            }
        }
    }

    // The origin's child for the given neighbour.
    int originChildFor(unsigned atom)
    {
        for (const int child : expand(kOrigin)) {
            if (nodes_[child].pathEnd && nodes_[child].atom == atom) {
                return child;
            }
        }
        return kNoParent;
    }

private:
    // Rule 1a compares two branches sphere by sphere, and at each pair of nodes
    // whose children tie it first ranks each node's children among themselves,
    // comparing those branches the same way. So the walk grows each sphere of the
    // branches still tied, and ranks the children of every node there whose
    // children tie with those of a node in a branch it is tied with.
    void rank(const std::vector<int>& roots, bool atStereoElement)
    {
        const std::size_t count = roots.size();
        std::vector<char> tied(count * count, 0);
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = a + 1; b < count; ++b) {
                tied[a * count + b] = 1;
            }
        }
        std::vector<SphereNode> sphere;
        for (std::size_t branch = 0; branch < count; ++branch) {
            sphere.push_back({roots[branch], branch});
        }
        while (!sphere.empty() && !atLimit()) {
            std::vector<AtomicNumbers> numbers(count);
            for (const SphereNode& entry : sphere) {
                numbers[entry.branch].add(nodes_[entry.node].atomicNumber);
            }
            std::vector<char> open(count, 0);
            for (std::size_t a = 0; a < count; ++a) {
                for (std::size_t b = a + 1; b < count; ++b) {
                    char& stillTied = tied[a * count + b];
                    if (stillTied && settled(numbers[a], numbers[b], atStereoElement)) {
                        stillTied = 0;
                    }
                    open[a] |= stillTied;
                    open[b] |= stillTied;
                }
            }
            std::vector<SphereNode> next;
            std::vector<std::pair<AtomicNumbers, SphereNode>> byChildren;
            for (const SphereNode& entry : sphere) {
                if (!open[entry.branch] || !nodes_[entry.node].pathEnd) {
                    continue;
                }
                for (const int child : expand(entry.node)) {
                    next.push_back({child, entry.branch});
                }
                const DigraphNode& grown = nodes_[entry.node];
                if (!grown.childrenRanked && grown.childCount >= 2) {
                    byChildren.emplace_back(childNumbersOf(entry.node), entry);
                }
            }
            std::sort(byChildren.begin(), byChildren.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            for (auto alike = byChildren.begin(); alike != byChildren.end();) {
                const auto end = std::find_if(alike, byChildren.end(),
                                              [&](const auto& entry) { return entry.first != alike->first; });
                std::vector<std::size_t> branches;
                for (auto entry = alike; entry != end; ++entry) {
                    branches.push_back(entry->second.branch);
                }
                std::sort(branches.begin(), branches.end());
                branches.erase(std::unique(branches.begin(), branches.end()), branches.end());
                for (auto entry = alike; entry != end; ++entry) {
                    const std::size_t own = entry->second.branch;
                    const bool pairedInTie = std::any_of(branches.begin(), branches.end(), [&](std::size_t other) {
                        const auto [a, b] = std::minmax(own, other);
                        return a != b && tied[a * count + b];
                    });
                    if (pairedInTie) {
                        rankChildrenOf(entry->second.node);
                    }
                }
                alike = end;
            }
            sphere = std::move(next);
        }
    }

    void rankChildrenOf(int node)
    {
        if (nodes_[node].childrenRanked || atLimit()) {
            return;
        }
        nodes_[node].childrenRanked = true;
        const auto children = expand(node);
        rank(std::vector<int>(children.begin(), children.end()), false);
    }

    std::uint8_t atomicNumberOf(unsigned atom) const
    {
        return atom == kImplicitHydrogen ? 1 : graph_.atomicNumber(atom);
    }

    AtomicNumbers childNumbersOf(int node) const
    {
        AtomicNumbers numbers;
        for (int child = nodes_[node].firstChild; child < nodes_[node].firstChild + nodes_[node].childCount;
             ++child) {
            numbers.add(nodes_[child].atomicNumber);
        }
        return numbers;
    }

    // Whether rule 1a has settled a pair of branches with these atomic numbers in
    // a sphere: they differ, or both have run out of paths (a tie), or one reaches
    // a dummy atom, which the library's rule 1a takes for a tie.
    bool settled(const AtomicNumbers& a, const AtomicNumbers& b, bool atStereoElement)
    {
        const bool dummy = a.dummy || b.dummy;
        if (!(a == b) && !dummy) {
            return true;
        }
        if (dummy || a.count == 0) {
            leftATie_ = leftATie_ || atStereoElement;
            return true;
        }
        return false;
    }

    bool onPathTo(int node, unsigned atom) const
    {
        for (; node != kNoParent; node = nodes_[node].parent) {
            if (nodes_[node].atom == atom) {
                return true;
            }
        }
        return false;
    }

    void addChild(int parent, unsigned atom, int bond, bool pathEnd)
    {
        // Past a few thousand nodes the digraph is a cage's: room for the limit at
        // once, rather than copying it as it doubles.
        if (nodes_.size() == kCageSizedDigraph) {
            nodes_.reserve(kCipDigraphNodeLimit + kCageSizedDigraph);
        }
        nodes_.push_back({atom, parent, bond, 0, 0, atomicNumberOf(atom), pathEnd, false, false});
    }

    // The children the labeller gives a node: a path's next atoms, the duplicates
    // of ring closures and of multiple bonds (none on the origin's own bonds), and
    // the hydrogens the atom carries. Made once, as the library expands a node once.
    boost::integer_range<int> expand(int node)
    {
        if (!nodes_[node].expanded) {
            grow(node);
        }
        return boost::irange(nodes_[node].firstChild, nodes_[node].firstChild + nodes_[node].childCount);
    }

    void grow(int node)
    {
        nodes_[node].expanded = true;
        const int firstChild = static_cast<int>(nodes_.size());
        const int fromBond = nodes_[node].fromBond;
        const unsigned atom = nodes_[node].atom;
        const unsigned origin = nodes_[kOrigin].atom;
        const auto addDuplicates = [&](const LabellerGraph::Bond& bond, int count) {
            for (int i = 0; i < count; ++i) {
                addChild(node, bond.neighbour, static_cast<int>(bond.index), false);
            }
        };
        for (const LabellerGraph::Bond& bond : graph_.bondsOf(atom)) {
            const int extraOrders = graph_.orderOf(atom, bond) - 1;
            if (!onPathTo(node, bond.neighbour)) {
                addChild(node, bond.neighbour, static_cast<int>(bond.index), true);
                if (node != kOrigin) {
                    addDuplicates(bond, extraOrders);
                }
            } else if (static_cast<int>(bond.index) == fromBond) {
                if (bond.neighbour != origin) {
                    addDuplicates(bond, extraOrders);
                }
            } else {
                addDuplicates(bond, 1);
                addDuplicates(bond, extraOrders);
            }
        }
        for (unsigned i = 0; i < graph_.hydrogens(atom); ++i) {
            addChild(node, kImplicitHydrogen, kNoBond, false);
        }
        nodes_[node].firstChild = firstChild;
        nodes_[node].childCount = static_cast<int>(nodes_.size()) - firstChild;
    }

    LabellerGraph& graph_;
    std::vector<DigraphNode> nodes_;
    bool leftATie_ = false;
};

bool labelledAsTetrahedral(const RDKit::Atom& atom)
{
    const auto tag = atom.getChiralTag();
    return tag == RDKit::Atom::CHI_TETRAHEDRAL_CW || tag == RDKit::Atom::CHI_TETRAHEDRAL_CCW;
}

bool labelledAsCisTrans(const RDKit::Bond& bond)
{
    switch (bond.getStereo()) {
    case RDKit::Bond::STEREOE:
    case RDKit::Bond::STEREOZ:
    case RDKit::Bond::STEREOCIS:
    case RDKit::Bond::STEREOTRANS:
        return true;
    default:
        return false;
    }
}

// The nodes one stereo element's digraph needs: rule 1a's comparisons at its atom,
// or at both ends of its bond, and the whole digraph where a tie sends the
// labeller to the other stereo elements.
std::size_t nodesNeeded(DigraphWalk& walk, const RDKit::Bond* bond, bool otherElements)
{
    if (bond == nullptr) {
        walk.rankBranchesAt(DigraphWalk::kOrigin);
    } else {
        const unsigned second = bond->getEndAtomIdx();
        walk.rankBranchesAt(DigraphWalk::kOrigin, second);
        if (!walk.atLimit()) {
            walk.rankBranchesAt(walk.originChildFor(second));
        }
    }
    if (walk.leftATie() && otherElements) {
        walk.growWhole();
    }
    return std::min(walk.size(), kCipDigraphNodeLimit);
}

}  // namespace

std::size_t cipDigraphNodesNeeded(const RDKit::ROMol& molecule, const boost::dynamic_bitset<>& atoms,
                                  const boost::dynamic_bitset<>& bonds)
{
    std::vector<const RDKit::Atom*> centres;
    std::vector<const RDKit::Bond*> stereoBonds;
    for (auto index = atoms.find_first(); index != boost::dynamic_bitset<>::npos; index = atoms.find_next(index)) {
        const RDKit::Atom* atom = molecule.getAtomWithIdx(static_cast<unsigned>(index));
        if (labelledAsTetrahedral(*atom)) {
            centres.push_back(atom);
        }
    }
    for (auto index = bonds.find_first(); index != boost::dynamic_bitset<>::npos; index = bonds.find_next(index)) {
        const RDKit::Bond* bond = molecule.getBondWithIdx(static_cast<unsigned>(index));
        if (labelledAsCisTrans(*bond)) {
            stereoBonds.push_back(bond);
        }
    }
    const bool otherElements = centres.size() + stereoBonds.size() > 1;
    LabellerGraph graph(molecule);
    std::size_t most = 0;
    for (const RDKit::Atom* centre : centres) {
        DigraphWalk walk(graph, centre->getIdx());
        most = std::max(most, nodesNeeded(walk, nullptr, otherElements));
        if (most >= kCipDigraphNodeLimit) {
            return most;
        }
    }
    for (const RDKit::Bond* bond : stereoBonds) {
        DigraphWalk walk(graph, bond->getBeginAtomIdx());
        most = std::max(most, nodesNeeded(walk, bond, otherElements));
        if (most >= kCipDigraphNodeLimit) {
            return most;
        }
    }
    return most;
}

void assignCipLabelsWithinLimit(RDKit::ROMol& molecule, const boost::dynamic_bitset<>& atoms,
                                const boost::dynamic_bitset<>& bonds)
{
    if (cipDigraphNodesNeeded(molecule, atoms, bonds) >= kCipDigraphNodeLimit) {
        throw RDKit::CIPLabeler::TooManyNodesException(
            "The stereo labeller's digraph would pass its limit of nodes before its branches differ.");
    }
    RDKit::CIPLabeler::assignCIPLabels(molecule, atoms, bonds);
}

void assignCipLabelsWithinLimit(RDKit::ROMol& molecule)
{
    boost::dynamic_bitset<> atoms(molecule.getNumAtoms());
    boost::dynamic_bitset<> bonds(molecule.getNumBonds());
    atoms.set();
    bonds.set();
    assignCipLabelsWithinLimit(molecule, atoms, bonds);
}

}  // namespace core
