#include "core/inchi/rebuilt_charges.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace core {

namespace {

constexpr int kCarbon = 6;

// A place in the search: an atom, and whether the next bond of the path must be
// a double bond.
struct Step {
    unsigned atom = 0;
    bool wantsDouble = true;
};

bool isOfOrder(const RDKit::Bond& bond, bool isDouble)
{
    return bond.getBondType() == (isDouble ? RDKit::Bond::DOUBLE : RDKit::Bond::SINGLE);
}

// The atoms of every simple path from `start` whose bonds run double, single,
// double and so on and end with a double bond, shortest first: a breadth-first
// search over the atom and the order of the bond to take next.
std::vector<std::vector<unsigned>> alternatingPaths(const RDKit::ROMol& molecule, unsigned start)
{
    const auto key = [](const Step& step) { return step.atom * 2 + (step.wantsDouble ? 1 : 0); };
    std::vector<std::optional<Step>> cameFrom(molecule.getNumAtoms() * 2);
    std::vector<bool> seen(molecule.getNumAtoms() * 2, false);
    std::vector<Step> queue{{start, true}};
    seen[key(queue.front())] = true;
    std::vector<std::vector<unsigned>> paths;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Step from = queue[next];
        for (const RDKit::Bond* bond : molecule.atomBonds(molecule.getAtomWithIdx(from.atom))) {
            const Step to{bond->getOtherAtomIdx(from.atom), !from.wantsDouble};
            if (!isOfOrder(*bond, from.wantsDouble) || seen[key(to)]) {
                continue;
            }
            seen[key(to)] = true;
            cameFrom[key(to)] = from;
            queue.push_back(to);
            if (!from.wantsDouble) {
                continue;
            }
            std::vector<unsigned> path{to.atom};
            for (std::optional<Step> back = from; back; back = cameFrom[key(*back)]) {
                path.push_back(back->atom);
            }
            std::reverse(path.begin(), path.end());
            std::vector<unsigned> sorted = path;
            std::sort(sorted.begin(), sorted.end());
            if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
                paths.push_back(std::move(path));
            }
        }
    }
    return paths;
}

bool hasPermittedValence(RDKit::Atom& atom)
{
    try {
        constexpr bool kStrict = true;
        atom.calcExplicitValence(kStrict);
        return true;
    } catch (const RDKit::AtomValenceException&) {
        return false;
    }
}

// Turns each double bond of the path single and each single bond double, and moves
// one positive charge from the path's end to its start; backwards, undoes that.
enum class Way {
    Forwards,
    Backwards
};
void shiftAlong(RDKit::RWMol& molecule, const std::vector<unsigned>& path, Way way)
{
    const bool forwards = way == Way::Forwards;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const bool wasDouble = i % 2 == 0;
        molecule.getBondBetweenAtoms(path[i], path[i + 1])
            ->setBondType(wasDouble != forwards ? RDKit::Bond::DOUBLE : RDKit::Bond::SINGLE);
    }
    const int charge = forwards ? 1 : -1;
    RDKit::Atom* start = molecule.getAtomWithIdx(path.front());
    RDKit::Atom* end = molecule.getAtomWithIdx(path.back());
    start->setFormalCharge(start->getFormalCharge() + charge);
    end->setFormalCharge(end->getFormalCharge() - charge);
}

// An anion made next to a cation that carries a hydrogen takes the hydrogen, and
// both become neutral.
bool takesNeighboursProton(const RDKit::Atom& anion, const RDKit::Atom& cation)
{
    return anion.getFormalCharge() < 0 && cation.getFormalCharge() > 0 && cation.getNumExplicitHs() > 0;
}

void neutraliseByProtonShift(RDKit::RWMol& molecule, const std::vector<unsigned>& path)
{
    RDKit::Atom* anion = molecule.getAtomWithIdx(path.back());
    RDKit::Atom* cation = molecule.getAtomWithIdx(path[path.size() - 2]);
    if (!takesNeighboursProton(*anion, *cation)) {
        return;
    }
    cation->setNumExplicitHs(cation->getNumExplicitHs() - 1);
    cation->setFormalCharge(cation->getFormalCharge() - 1);
    anion->setNumExplicitHs(anion->getNumExplicitHs() + 1);
    anion->setFormalCharge(anion->getFormalCharge() + 1);
}

// How many of the atoms a move along the path touches are left charged once the
// shift is done and its proton has moved; the molecule has been shifted.
int chargedAfterMove(const RDKit::ROMol& molecule, const std::vector<unsigned>& path)
{
    const RDKit::Atom& start = *molecule.getAtomWithIdx(path.front());
    const RDKit::Atom& end = *molecule.getAtomWithIdx(path.back());
    const RDKit::Atom& beforeEnd = *molecule.getAtomWithIdx(path[path.size() - 2]);
    const int protonMoves = takesNeighboursProton(end, beforeEnd) ? 1 : 0;
    int charged = (end.getFormalCharge() + protonMoves != 0 ? 1 : 0);
    charged += (beforeEnd.getFormalCharge() - protonMoves != 0 ? 1 : 0);
    if (&start != &beforeEnd) {
        charged += start.getFormalCharge() != 0 ? 1 : 0;
    }
    return charged;
}

// Moves one bond's worth of valence off the overfull atom along the path that
// leaves the fewest charges, then the one that ends on an atom other than carbon,
// then the shortest, among those whose far atom can take the change; false when
// there is none.
bool relieveOverfullAtom(RDKit::RWMol& molecule, unsigned overfull)
{
    struct Move {
        const std::vector<unsigned>* path;
        std::tuple<int, bool, std::size_t> cost;
    };
    const std::vector<std::vector<unsigned>> paths = alternatingPaths(molecule, overfull);
    std::optional<Move> best;
    for (const std::vector<unsigned>& path : paths) {
        shiftAlong(molecule, path, Way::Forwards);
        if (hasPermittedValence(*molecule.getAtomWithIdx(path.back()))) {
            const bool endsOnCarbon = molecule.getAtomWithIdx(path.back())->getAtomicNum() == kCarbon;
            const Move move{&path, {chargedAfterMove(molecule, path), endsOnCarbon, path.size()}};
            if (!best || move.cost < best->cost) {
                best = move;
            }
        }
        shiftAlong(molecule, path, Way::Backwards);
    }
    if (!best) {
        return false;
    }
    shiftAlong(molecule, *best->path, Way::Forwards);
    neutraliseByProtonShift(molecule, *best->path);
    return true;
}

}  // namespace

void sanitizeRebuiltStructure(RDKit::RWMol& molecule)
{
    // Every move takes one bond order out of the molecule, so the moves run out.
    for (;;) {
        RDKit::RWMol sanitized(molecule);
        try {
            RDKit::MolOps::sanitizeMol(sanitized);
            // Copy-assigned: assigning a molecule by move would leak the atoms it replaces.
            molecule = sanitized;
            return;
        } catch (const RDKit::AtomValenceException& error) {
            if (!relieveOverfullAtom(molecule, error.getAtomIdx())) {
                throw;
            }
        }
    }
}

}  // namespace core
