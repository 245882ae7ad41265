#include "core/perception/shortcuts/local_stereocentres.h"

#include "core/model/chemistry_versions.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/QueryOps.h>
#include <GraphMol/ROMol.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace core {

bool knownLegacyStereoReads()
{
    return linkedLibraryIsOfPinnedSeries() && RDKit::Chirality::getUseLegacyStereoPerception();
}

namespace {

// Tags and cis/trans directions make the perception label centres and bonds and
// rank again with those labels, which can tell more neighbours apart anywhere in
// the drawing; query atoms are ranked without their hydrogens.
bool ranksBeyondConstitution(const RDKit::ROMol& molecule)
{
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getChiralTag() != RDKit::Atom::CHI_UNSPECIFIED || atom->hasQuery()) {
            return true;
        }
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        const RDKit::Bond::BondDir direction = bond->getBondDir();
        if (direction == RDKit::Bond::ENDUPRIGHT || direction == RDKit::Bond::ENDDOWNRIGHT || bond->hasQuery()) {
            return true;
        }
    }
    return false;
}

bool hasProtiumNeighbour(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    for (const RDKit::Atom* neighbour : molecule.atomNeighbors(&atom)) {
        if (neighbour->getAtomicNum() == 1 && neighbour->getIsotope() == 0) {
            return true;
        }
    }
    return false;
}

// The perception's test of the atom's own surroundings, made before it compares
// the neighbours: at most four and at least three neighbours and hydrogens, at
// least three of them real neighbours but for phosphines and arsines, and a
// three-coordinate atom without one hydrogen only where its lone pair holds still
// (nitrogen in a three-membered ring or at a bridgehead, phosphorus, arsenic,
// sulfoxide-like sulfur and selenium).
bool isLegalCentre(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    const unsigned neighbours = RDKit::Chirality::detail::getAtomNonzeroDegree(&atom);
    const unsigned hydrogens = atom.getTotalNumHs();
    const int element = atom.getAtomicNum();
    const bool phosphineLike = element == 15 || element == 33;
    if (neighbours + hydrogens > 4 || neighbours + hydrogens < 3 || (neighbours < 3 && !phosphineLike)) {
        return false;
    }
    if (neighbours != 3) {
        return true;
    }
    if (hydrogens == 1) {
        return !hasProtiumNeighbour(molecule, atom);
    }
    switch (element) {
    case 7:
        return molecule.getRingInfo()->isAtomInRingOfSize(atom.getIdx(), 3) || RDKit::queryIsAtomBridgehead(&atom);
    case 15:
    case 33:
        return true;
    case 16:
    case 34:
        return atom.getExplicitValence() == 4 || (atom.getExplicitValence() == 3 && atom.getFormalCharge() == 1);
    default:
        return false;
    }
}

// The atom's class before the first round of the ranking: its element, isotope and
// atom-map number, packed and compared as the library packs and compares them.
double initialInvariant(const RDKit::Atom& atom)
{
    constexpr unsigned kMassBits = 10;
    constexpr int kMassRange = 1 << kMassBits;
    constexpr int kMapNumberRange = 1024;
    int mass = 0;
    if (atom.getIsotope() != 0) {
        mass = static_cast<int>(atom.getIsotope()) -
               static_cast<int>(RDKit::PeriodicTable::getTable()->getMostCommonIsotope(atom.getAtomicNum()));
        if (mass >= 0) {
            ++mass;
        }
    }
    mass += kMassRange / 2;
    mass = mass < 0 ? 0 : mass % kMassRange;
    int mapNumber = -1;
    atom.getPropIfPresent(RDKit::common_properties::molAtomMapNumber, mapNumber);
    mapNumber = (mapNumber + 1) % kMapNumberRange;
    unsigned long invariant = static_cast<unsigned long>(atom.getAtomicNum() % 128);
    invariant = (invariant << kMassBits) | static_cast<unsigned long>(mass);
    invariant = (invariant << kMassBits) | static_cast<unsigned long>(mapNumber);
    return static_cast<double>(invariant);
}

// How many times the ranking counts a neighbour: twice the bond order, so that an
// aromatic bond weighs between a single and a double one; but once for a double
// bond to a three- or four-coordinate phosphorus, whose d-orbital share CIP rules
// leave out.
int neighbourWeight(const RDKit::Bond& bond, const RDKit::Atom& neighbour)
{
    if (bond.getBondType() == RDKit::Bond::DOUBLE && neighbour.getAtomicNum() == 15 &&
        (neighbour.getDegree() == 3 || neighbour.getDegree() == 4)) {
        return 1;
    }
    return RDKit::getTwiceBondType(bond);
}

constexpr int kUnknownClass = -1;

// Atoms of the molecule over which the ranking is followed, each with its depth
// (bonds from the centre) and its neighbours inside the region with their weights.
struct Region {
    std::vector<unsigned> atoms;
    std::vector<int> depth;
    std::vector<int> hydrogens;
    std::vector<std::vector<std::pair<int, int>>> neighbours;
    // A ball that holds the centre's whole fragment.
    bool closed = false;
};

// Fills in the hydrogens and the neighbours inside of the region's atoms.
void linkRegion(const RDKit::ROMol& molecule, Region& region)
{
    std::unordered_map<unsigned, int> position;
    for (std::size_t i = 0; i < region.atoms.size(); ++i) {
        position.emplace(region.atoms[i], static_cast<int>(i));
    }
    region.hydrogens.resize(region.atoms.size());
    region.neighbours.resize(region.atoms.size());
    for (std::size_t i = 0; i < region.atoms.size(); ++i) {
        const RDKit::Atom* atom = molecule.getAtomWithIdx(region.atoms[i]);
        region.hydrogens[i] = static_cast<int>(atom->getTotalNumHs());
        for (const RDKit::Bond* bond : molecule.atomBonds(atom)) {
            const RDKit::Atom* neighbour = bond->getOtherAtom(atom);
            const auto inside = position.find(neighbour->getIdx());
            if (inside != position.end()) {
                region.neighbours[i].emplace_back(inside->second, neighbourWeight(*bond, *neighbour));
            }
        }
    }
}

// The atoms within `radius` bonds of the centre, the centre first. Closed when the
// ball holds the centre's whole fragment.
Region ballAround(const RDKit::ROMol& molecule, unsigned centre, int radius)
{
    Region region;
    std::unordered_map<unsigned, int> depth{{centre, 0}};
    region.atoms.push_back(centre);
    region.depth.push_back(0);
    region.closed = true;
    for (std::size_t next = 0; next < region.atoms.size(); ++next) {
        const int nextDepth = region.depth[next] + 1;
        for (const RDKit::Atom* neighbour : molecule.atomNeighbors(molecule.getAtomWithIdx(region.atoms[next]))) {
            if (depth.contains(neighbour->getIdx())) {
                continue;
            }
            if (nextDepth > radius) {
                region.closed = false;
                continue;
            }
            depth.emplace(neighbour->getIdx(), nextDepth);
            region.atoms.push_back(neighbour->getIdx());
            region.depth.push_back(nextDepth);
        }
    }
    linkRegion(molecule, region);
    return region;
}

// The centre and the atoms reachable from the given neighbours without passing
// through it, when they are at most `limit`; none otherwise.
std::optional<Region> branchesFrom(const RDKit::ROMol& molecule, unsigned centre,
                                   const std::vector<unsigned>& starts, std::size_t limit)
{
    Region region;
    region.atoms.push_back(centre);
    std::unordered_set<unsigned> seen{centre};
    for (const unsigned start : starts) {
        if (seen.insert(start).second) {
            region.atoms.push_back(start);
        }
    }
    for (std::size_t next = 1; next < region.atoms.size(); ++next) {
        for (const RDKit::Atom* neighbour : molecule.atomNeighbors(molecule.getAtomWithIdx(region.atoms[next]))) {
            if (seen.insert(neighbour->getIdx()).second) {
                if (region.atoms.size() == limit + 1) {
                    return std::nullopt;
                }
                region.atoms.push_back(neighbour->getIdx());
            }
        }
    }
    region.depth.assign(region.atoms.size(), 0);
    linkRegion(molecule, region);
    return region;
}

struct SignatureHash {
    std::size_t operator()(const std::vector<int>& signature) const
    {
        std::size_t hash = signature.size();
        for (const int value : signature) {
            hash ^= std::hash<int>()(value) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        }
        return hash;
    }
};

// Classes before the first round; each atom that `setApart` names gets a class of
// its own.
std::vector<int> initialClasses(const RDKit::ROMol& molecule, const Region& region,
                                const std::vector<bool>& setApart, int& classCount)
{
    std::map<double, int> ids;
    std::vector<int> classes(region.atoms.size());
    for (std::size_t i = 0; i < region.atoms.size(); ++i) {
        if (!setApart[i]) {
            const double invariant = initialInvariant(*molecule.getAtomWithIdx(region.atoms[i]));
            classes[i] = ids.try_emplace(invariant, static_cast<int>(ids.size())).first->second;
        }
    }
    classCount = static_cast<int>(ids.size());
    for (std::size_t i = 0; i < region.atoms.size(); ++i) {
        if (setApart[i]) {
            classes[i] = classCount++;
        }
    }
    return classes;
}

// One round of the ranking for the region's atoms no deeper than `deepest`: an
// atom's new class is its class with the weighted classes of its neighbours and its
// hydrogen count. Deeper atoms, some of whose neighbours lie outside, become
// unknown: an atom's class after k rounds reads atoms up to k bonds away.
std::vector<int> refine(const Region& region, const std::vector<int>& classes, int deepest, int& classCount)
{
    std::unordered_map<std::vector<int>, int, SignatureHash> ids;
    std::vector<int> next(region.atoms.size(), kUnknownClass);
    std::vector<std::pair<int, int>> weighted;
    for (std::size_t i = 0; i < region.atoms.size(); ++i) {
        if (region.depth[i] > deepest) {
            continue;
        }
        weighted.clear();
        for (const auto& [neighbour, weight] : region.neighbours[i]) {
            // A zero-order bond counts its neighbour no times.
            if (weight > 0) {
                weighted.emplace_back(classes[neighbour], weight);
            }
        }
        std::sort(weighted.begin(), weighted.end());
        std::vector<int> signature{classes[i], region.hydrogens[i]};
        for (std::size_t j = 0; j < weighted.size(); ++j) {
            if (j > 0 && weighted[j].first == weighted[j - 1].first) {
                signature.back() += weighted[j].second;
            } else {
                signature.push_back(weighted[j].first);
                signature.push_back(weighted[j].second);
            }
        }
        next[i] = ids.try_emplace(std::move(signature), static_cast<int>(ids.size())).first->second;
    }
    classCount = static_cast<int>(ids.size());
    return next;
}

// Region positions of the neighbours, which sit at depth 1 of a ball.
std::vector<int> positionsIn(const Region& region, const std::vector<unsigned>& neighbours)
{
    std::vector<int> positions;
    for (const unsigned neighbour : neighbours) {
        positions.push_back(static_cast<int>(std::find(region.atoms.begin(), region.atoms.end(), neighbour) -
                                             region.atoms.begin()));
    }
    return positions;
}

// Whether two atoms of a region stay alike through every round of the ranking over
// the whole molecule, shown on the region alone: it is refined until stable with
// the atoms that `setApart` names, among them every atom with neighbours outside,
// in classes of their own. Those classes, with every atom outside in a class of its
// own, form a partition finer than the first classes that no round splits; the
// ranking only ever splits classes, so it never parts the two if these are alike.
bool alikeWithBorderApart(const RDKit::ROMol& molecule, const Region& region, const std::vector<bool>& setApart,
                          int first, int second)
{
    int classCount = 0;
    std::vector<int> classes = initialClasses(molecule, region, setApart, classCount);
    for (;;) {
        int nextCount = 0;
        classes = refine(region, classes, INT_MAX, nextCount);
        if (nextCount == classCount) {
            return classes[first] == classes[second];
        }
        classCount = nextCount;
    }
}

// The same shown on two neighbours' branches: the atoms reachable from them
// without passing the centre, the centre set apart. Suits branches alike to their
// ends, as the two methyls of an isopropyl group or two phenyls.
bool branchesStayAlike(const RDKit::ROMol& molecule, unsigned centre, unsigned first, unsigned second)
{
    constexpr std::size_t kBranchAtoms = 256;
    const std::optional<Region> branches = branchesFrom(molecule, centre, {first, second}, kBranchAtoms);
    if (!branches) {
        return false;
    }
    std::vector<bool> centreApart(branches->atoms.size(), false);
    centreApart[0] = true;
    // branchesFrom puts the two right after the centre.
    return alikeWithBorderApart(molecule, *branches, centreApart, 1, 2);
}

// The same shown on the ball with its outer shell set apart. Suits neighbours alike
// by a symmetry the ball holds, as the two ring neighbours of a cyclohexane carbon
// whose opposite carbon leads on into the drawing.
bool staysAlikeInBall(const RDKit::ROMol& molecule, const Region& ball, int radius, int first, int second)
{
    std::vector<bool> shell(ball.atoms.size());
    for (std::size_t i = 0; i < ball.atoms.size(); ++i) {
        shell[i] = ball.depth[i] == radius;
    }
    return alikeWithBorderApart(molecule, ball, shell, first, second);
}

// Whether the library's ranking leaves two of the centre's neighbours in one class.
// Rounds are followed on a ball around the centre as far as its depth allows,
// the ball doubling while a pair is still alike, until it holds the whole fragment.
bool neighboursAlike(const RDKit::ROMol& molecule, unsigned centre, const std::vector<unsigned>& neighbours)
{
    // The library stops after this many rounds, whatever is still alike.
    const int roundLimit = static_cast<int>(molecule.getNumAtoms() / 2 + 1);
    constexpr int kFirstRadius = 3;
    for (int radius = kFirstRadius;; radius *= 2) {
        const Region ball = ballAround(molecule, centre, radius);
        const std::vector<int> positions = positionsIn(ball, neighbours);
        int classCount = 0;
        std::vector<int> classes =
            initialClasses(molecule, ball, std::vector<bool>(ball.atoms.size()), classCount);
        std::vector<std::pair<int, int>> alike;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            for (std::size_t j = i + 1; j < positions.size(); ++j) {
                alike.emplace_back(static_cast<int>(i), static_cast<int>(j));
            }
        }
        const auto dropParted = [&] {
            std::erase_if(alike, [&](const auto& pair) {
                return classes[positions[pair.first]] != classes[positions[pair.second]];
            });
        };
        dropParted();
        // A neighbour's class is known in the ball for radius - 1 rounds.
        for (int round = 1; !alike.empty() && (ball.closed || round < radius); ++round) {
            if (round > roundLimit) {
                return true;
            }
            int nextCount = 0;
            classes = refine(ball, classes, ball.closed ? INT_MAX : radius - round, nextCount);
            dropParted();
            if (ball.closed && nextCount == classCount) {
                break;
            }
            classCount = nextCount;
        }
        if (alike.empty()) {
            return false;
        }
        if (ball.closed) {
            return true;
        }
        for (const auto& [i, j] : alike) {
            if (staysAlikeInBall(molecule, ball, radius, positions[i], positions[j]) ||
                branchesStayAlike(molecule, centre, neighbours[i], neighbours[j])) {
                return true;
            }
        }
    }
}

}  // namespace

std::optional<bool> localPossibleTetrahedralCentre(const RDKit::ROMol& prepared, unsigned atomIndex)
{
    if (!knownLegacyStereoReads() || ranksBeyondConstitution(prepared)) {
        return std::nullopt;
    }
    const RDKit::Atom* atom = prepared.getAtomWithIdx(atomIndex);
    if (!isLegalCentre(prepared, *atom)) {
        return false;
    }
    std::vector<unsigned> neighbours;
    for (const RDKit::Bond* bond : prepared.atomBonds(atom)) {
        if (RDKit::Chirality::detail::bondAffectsAtomChirality(bond, atom)) {
            neighbours.push_back(bond->getOtherAtomIdx(atomIndex));
        }
    }
    return neighbours.size() < 2 || !neighboursAlike(prepared, atomIndex, neighbours);
}

}  // namespace core
