#include "core/perception/hydrogen_search.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include <GraphMol/Atom.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>

#include "core/model/chemistry_versions.h"
#include "core/perception/general_matching.h"
#include "core/perception/kekule_pairing.h"

namespace core {
namespace {

// Systems of at most this many rings with aromatic bonds ask the library about
// every set that has a pairing; larger ones only about the sets the electron count
// calls aromatic, as each of those asks costs a search through combinations of rings.
constexpr std::size_t kMostRingsAskedEverySet = 4;

// Past the trials' number, the matching search asks the library about at most this
// many more sets for one whose Kekulé form is aromatic.
constexpr std::size_t kMostTrialsPastTheTrialsNumber = 16;

// Where no set's Kekulé form is aromatic, the sets weighed for the form that keeps
// the most bonds aromatic: the first this many in trial order, so that a large
// system that is aromatic in no form costs a bounded wait.
constexpr std::size_t kMostSetsWeighed = 256;

// The electrons an atom without a double bond in its ring system gives to the
// aromaticity perception of that system, as the library's default model counts
// them; -1 where the atom keeps the ring from being aromatic. Read from the atom's
// property cache.
int donatedElectrons(const RDKit::ROMol& molecule, const RDKit::Atom& atom, const SystemSelection& selection)
{
    const int electrons = RDKit::MolOps::countAtomElec(&atom);
    const RDKit::Atom* outsidePartner = nullptr;
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if (!selection.bonds.test(bond->getIdx()) && bond->getValenceContrib(&atom) > 1.5) {
            outsidePartner = bond->getOtherAtom(&atom);
        }
    }
    if (electrons < 0) {
        return -1;
    }
    if (electrons == 0) {
        return outsidePartner != nullptr ? 0 : -1;
    }
    if (electrons == 1) {
        if (outsidePartner != nullptr) {
            return RDKit::PeriodicTable::getTable()->moreElectroNegative(outsidePartner->getAtomicNum(),
                                                                         atom.getAtomicNum())
                       ? 0
                       : 1;
        }
        return atom.getFormalCharge() == 1 ? 0 : -1;
    }
    return outsidePartner != nullptr ? 1 : 2;
}

// Atoms whose electrons the count below gives as the library's model does: neutral
// carbon, nitrogen, oxygen and sulfur with at most three neighbours and hydrogens
// and no radical. Boron, ring ions and hypervalent atoms are left to the library.
bool isCountable(const RDKit::Atom& atom)
{
    const int element = atom.getAtomicNum();
    return (element == 6 || element == 7 || element == 8 || element == 16) && atom.getFormalCharge() == 0 &&
           atom.getNumRadicalElectrons() == 0 && atom.getDegree() + atom.getTotalNumHs() <= 3;
}

// How the position in the order of trials of a set of candidate positions (sorted),
// among n candidates: the empty set is trial 0. Counted in doubles: only whether it
// comes within the trials' number matters.
double trialNumber(const std::vector<std::size_t>& positions, std::size_t n)
{
    const auto binomial = [](std::size_t from, std::size_t choose) {
        double value = 1.0;
        for (std::size_t i = 0; i < choose; ++i) {
            value = value * static_cast<double>(from - i) / static_cast<double>(i + 1);
        }
        return value;
    };
    const std::size_t size = positions.size();
    double number = 0.0;
    for (std::size_t smaller = 0; smaller < size; ++smaller) {
        number += binomial(n, smaller);
    }
    std::size_t first = 0;
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t skipped = first; skipped < positions[i]; ++skipped) {
            number += binomial(n - 1 - skipped, size - 1 - i);
        }
        first = positions[i] + 1;
    }
    return number;
}

// The pairing model of one ring system: its aromatic atoms, which need a double
// bond, and how a hydrogen on each candidate changes that.
class KekuleModel {
public:
    enum class Decision : std::uint8_t {
        Open,
        Hydrogen,
        NoHydrogen
    };

    // None when some atom's need is not described by the model.
    static std::optional<KekuleModel> of(const HydrogenSearchInput& input)
    {
        KekuleModel model;
        RDKit::RWMol& base = input.base;
        std::vector<std::size_t> vertexOfAtom(base.getNumAtoms(), kNoVertex);
        for (auto index = input.selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
             index = input.selection.atoms.find_next(index)) {
            const RDKit::Atom& atom = *base.getAtomWithIdx(static_cast<unsigned>(index));
            if (!atom.getIsAromatic()) {
                continue;
            }
            if (!isPaired(atom)) {
                return std::nullopt;
            }
            const DoubleBondNeed need = doubleBondNeed(base, atom);
            if (need == DoubleBondNeed::Optional) {
                return std::nullopt;
            }
            model.countable &= isCountable(atom);
            vertexOfAtom[index] = model.atoms.size();
            model.atoms.push_back(static_cast<unsigned>(index));
            model.neededWithout.push_back(need == DoubleBondNeed::Needed);
            model.electronsWithout.push_back(donatedElectrons(base, atom, input.selection));
        }
        model.neededWith = model.neededWithout;
        model.electronsWith = model.electronsWithout;
        model.candidateVertex.reserve(input.candidates.size());
        for (const unsigned candidate : input.candidates) {
            const std::size_t vertex = vertexOfAtom[candidate];
            if (vertex == kNoVertex) {
                return std::nullopt;
            }
            model.candidateVertex.push_back(vertex);
            // The need with the hydrogen in, put back afterwards.
            RDKit::Atom& atom = *base.getAtomWithIdx(candidate);
            const unsigned explicitHydrogens = atom.getNumExplicitHs();
            const bool noImplicit = atom.getNoImplicit();
            giveOneHydrogen(atom);
            atom.updatePropertyCache(false);
            const DoubleBondNeed need = doubleBondNeed(base, atom);
            model.electronsWith[vertex] = donatedElectrons(base, atom, input.selection);
            atom.setNumExplicitHs(explicitHydrogens);
            atom.setNoImplicit(noImplicit);
            atom.updatePropertyCache(false);
            // A hydrogen that makes an atom need a double bond (a thiophene sulfur
            // raised to four bonds) is not described.
            if (need == DoubleBondNeed::Optional ||
                (need == DoubleBondNeed::Needed && !model.neededWithout[vertex])) {
                return std::nullopt;
            }
            model.neededWith[vertex] = need == DoubleBondNeed::Needed;
        }
        model.bonds.reserve(input.selection.bonds.count());
        for (const RDKit::Bond* bond : base.bonds()) {
            if (!input.selection.bonds.test(bond->getIdx()) || !bond->getIsAromatic()) {
                continue;
            }
            const std::size_t a = vertexOfAtom[bond->getBeginAtomIdx()];
            const std::size_t b = vertexOfAtom[bond->getEndAtomIdx()];
            if (a != kNoVertex && b != kNoVertex) {
                model.bonds.emplace_back(a, b);
            }
        }
        model.aromaticRings = aromaticRingsOf(base, input.selection, vertexOfAtom);
        return model;
    }

    std::size_t candidateCount() const { return candidateVertex.size(); }

    // Whether the electron count describes every atom of the system, and the system
    // is large enough for it to matter. Rings taken together can make a system
    // aromatic where none is on its own; in a small system the library is asked.
    bool counts() const { return countable && aromaticRings.size() > kMostRingsAskedEverySet; }

    // Calls `visit` with the candidate positions of every set that has a pairing, in
    // the order of trials, until it answers false; once `onlyAromatic` is true, only
    // of those whose rings may still count 4n+2 electrons each. Each set costs at most
    // two pairings per candidate: a choice that leaves no set of the size is dropped
    // at once.
    void forEachPairedSet(const std::function<bool(const std::vector<std::size_t>&)>& visit,
                          const bool& onlyAromatic) const
    {
        std::vector<Decision> decisions(candidateCount(), Decision::Open);
        std::vector<std::size_t> chosen;
        for (std::size_t size = 1; size <= candidateCount(); ++size) {
            if (completable(decisions, size) && !visitFrom(0, size, decisions, chosen, visit, onlyAromatic)) {
                return;
            }
        }
    }

    bool hasPairing(const std::vector<std::size_t>& positions) const
    {
        std::vector<Decision> decisions(candidateCount(), Decision::NoHydrogen);
        for (const std::size_t position : positions) {
            decisions[position] = Decision::Hydrogen;
        }
        return completable(decisions, positions.size());
    }

    // Whether the library's Kekulé form of a set gave double bonds to exactly the
    // atoms the model says need one.
    bool agrees(const boost::dynamic_bitset<>& doubleBonded, const std::vector<std::size_t>& positions) const
    {
        std::vector<bool> needed = neededWithout;
        for (const std::size_t position : positions) {
            needed[candidateVertex[position]] = neededWith[candidateVertex[position]];
        }
        for (std::size_t v = 0; v < atoms.size(); ++v) {
            if (needed[v] != doubleBonded.test(atoms[v])) {
                return false;
            }
        }
        return true;
    }

    // Whether, with hydrogens on the set, every ring of the system that holds an
    // aromatic bond counts 4n+2 electrons on its own: then the library finds the
    // Kekulé form aromatic again at its first step. It may still do so through
    // rings taken together where this says no.
    bool predictsAromatic(const std::vector<std::size_t>& positions) const
    {
        if (aromaticRings.empty()) {
            return false;
        }
        std::vector<bool> withHydrogen(atoms.size(), false);
        for (const std::size_t position : positions) {
            withHydrogen[candidateVertex[position]] = true;
        }
        for (const std::vector<std::size_t>& ring : aromaticRings) {
            int electrons = 0;
            for (const std::size_t v : ring) {
                const bool needed = withHydrogen[v] ? neededWith[v] : neededWithout[v];
                const int donated = withHydrogen[v] ? electronsWith[v] : electronsWithout[v];
                if (!needed && donated < 0) {
                    return false;
                }
                electrons += needed ? 1 : donated;
            }
            if (electrons % 4 != 2) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr std::size_t kNoVertex = static_cast<std::size_t>(-1);

    // The rings inside the system that hold a bond aromatic in the molecule, as
    // lists of vertices.
    static std::vector<std::vector<std::size_t>> aromaticRingsOf(const RDKit::ROMol& molecule,
                                                                 const SystemSelection& selection,
                                                                 const std::vector<std::size_t>& vertexOfAtom)
    {
        std::optional<RDKit::RWMol> withRings;
        const RDKit::RingInfo* rings = molecule.getRingInfo();
        if (!rings->isInitialized()) {
            withRings.emplace(molecule);
            RDKit::MolOps::symmetrizeSSSR(*withRings);
            rings = withRings->getRingInfo();
        }
        std::vector<bool> aromaticBond(molecule.getNumBonds(), false);
        for (const RDKit::Bond* bond : molecule.bonds()) {
            aromaticBond[bond->getIdx()] = selection.bonds.test(bond->getIdx()) && bond->getIsAromatic();
        }
        std::vector<std::vector<std::size_t>> found;
        for (std::size_t r = 0; r < rings->atomRings().size(); ++r) {
            const std::vector<int>& ringBonds = rings->bondRings()[r];
            if (std::none_of(ringBonds.begin(), ringBonds.end(),
                             [&](int bond) { return aromaticBond[static_cast<std::size_t>(bond)]; })) {
                continue;
            }
            std::vector<std::size_t> ring;
            for (const int atom : rings->atomRings()[r]) {
                const std::size_t vertex = vertexOfAtom[static_cast<std::size_t>(atom)];
                if (vertex == kNoVertex) {
                    ring.clear();
                    break;
                }
                ring.push_back(vertex);
            }
            if (!ring.empty()) {
                found.push_back(std::move(ring));
            }
        }
        return found;
    }

    bool visitFrom(std::size_t position, std::size_t size, std::vector<Decision>& decisions,
                   std::vector<std::size_t>& chosen,
                   const std::function<bool(const std::vector<std::size_t>&)>& visit,
                   const bool& onlyAromatic) const
    {
        if (chosen.size() == size) {
            return visit(chosen);
        }
        // A set with this candidate comes before every set without it.
        for (const Decision decision : {Decision::Hydrogen, Decision::NoHydrogen}) {
            decisions[position] = decision;
            if ((!onlyAromatic ||
                 decidedRingsCountRight(decisions, position + 1,
                                        size - chosen.size() - (decision == Decision::Hydrogen ? 1 : 0))) &&
                completable(decisions, size)) {
                if (decision == Decision::Hydrogen) {
                    chosen.push_back(position);
                }
                const bool goOn = visitFrom(position + 1, size, decisions, chosen, visit, onlyAromatic);
                if (decision == Decision::Hydrogen) {
                    chosen.pop_back();
                }
                if (!goOn) {
                    decisions[position] = Decision::Open;
                    return false;
                }
            }
        }
        decisions[position] = Decision::Open;
        return true;
    }

    // Whether every ring whose candidates are all decided counts 4n+2 electrons. The
    // candidates from `firstOpen` on are open; with none left to choose, they all
    // go without a hydrogen.
    bool decidedRingsCountRight(const std::vector<Decision>& decisions, std::size_t firstOpen,
                                std::size_t stillToChoose) const
    {
        std::vector<int> state(atoms.size(), 0);  // 0 fixed, 1 hydrogen, 2 open
        for (std::size_t position = 0; position < candidateCount(); ++position) {
            const bool open = position >= firstOpen && stillToChoose > 0;
            state[candidateVertex[position]] = open ? 2 : decisions[position] == Decision::Hydrogen ? 1 : 0;
        }
        for (const std::vector<std::size_t>& ring : aromaticRings) {
            int electrons = 0;
            bool decided = true;
            for (const std::size_t v : ring) {
                if (state[v] == 2) {
                    decided = false;
                    break;
                }
                const bool needed = state[v] == 1 ? neededWith[v] : neededWithout[v];
                const int donated = state[v] == 1 ? electronsWith[v] : electronsWithout[v];
                if (!needed && donated < 0) {
                    return false;
                }
                electrons += needed ? 1 : donated;
            }
            if (decided && electrons % 4 != 2) {
                return false;
            }
        }
        return true;
    }

    // Whether some set of exactly `size` candidates that keeps the decisions has a
    // pairing. Candidates whose need a hydrogen takes away and that are still open
    // may stay unpaired: that many extra vertices, each joined to every one of them,
    // make a perfect matching pick which. Candidates whose need a hydrogen leaves
    // as it is may join the set freely.
    bool completable(const std::vector<Decision>& decisions, std::size_t size) const
    {
        std::vector<bool> present(atoms.size());
        for (std::size_t v = 0; v < atoms.size(); ++v) {
            present[v] = neededWithout[v];
        }
        std::vector<bool> optional(atoms.size(), false);
        std::size_t withHydrogen = 0;
        std::size_t free = 0;
        for (std::size_t position = 0; position < candidateCount(); ++position) {
            const std::size_t v = candidateVertex[position];
            const bool changes = neededWith[v] != neededWithout[v];
            switch (decisions[position]) {
            case Decision::Hydrogen:
                ++withHydrogen;
                present[v] = neededWith[v];
                break;
            case Decision::NoHydrogen:
                break;
            case Decision::Open:
                if (changes) {
                    present[v] = false;
                    optional[v] = true;
                } else {
                    ++free;
                }
                break;
            }
        }
        std::vector<std::size_t> vertexOf(atoms.size(), kNoVertex);
        std::size_t vertexCount = 0;
        std::size_t optionalCount = 0;
        for (std::size_t v = 0; v < atoms.size(); ++v) {
            if (present[v] || optional[v]) {
                vertexOf[v] = vertexCount++;
                optionalCount += optional[v] ? 1 : 0;
            }
        }
        for (std::size_t joining = 0; joining <= free && withHydrogen + joining <= size; ++joining) {
            const std::size_t unpaired = size - withHydrogen - joining;
            if (unpaired > optionalCount || (vertexCount + unpaired) % 2 != 0) {
                continue;
            }
            GeneralMatching matching(vertexCount + unpaired);
            for (const auto& [a, b] : bonds) {
                if (vertexOf[a] != kNoVertex && vertexOf[b] != kNoVertex) {
                    matching.addEdge(vertexOf[a], vertexOf[b]);
                }
            }
            for (std::size_t extra = 0; extra < unpaired; ++extra) {
                for (std::size_t v = 0; v < atoms.size(); ++v) {
                    if (optional[v]) {
                        matching.addEdge(vertexCount + extra, vertexOf[v]);
                    }
                }
            }
            if (matching.hasPerfectMatching()) {
                return true;
            }
        }
        return false;
    }

    std::vector<unsigned> atoms;  // aromatic atoms of the system, by library index
    std::vector<bool> neededWithout;
    std::vector<bool> neededWith;
    // Electrons given to aromaticity where the atom has no double bond, -1 where
    // it keeps a ring from being aromatic; with a hydrogen, for candidates.
    std::vector<int> electronsWithout;
    std::vector<int> electronsWith;
    std::vector<std::vector<std::size_t>> aromaticRings;
    bool countable = true;
    std::vector<std::size_t> candidateVertex;
    std::vector<std::pair<std::size_t, std::size_t>> bonds;
};

std::vector<unsigned> atomsAt(const std::vector<unsigned>& candidates, const std::vector<std::size_t>& positions)
{
    std::vector<unsigned> atoms;
    atoms.reserve(positions.size());
    for (const std::size_t position : positions) {
        atoms.push_back(candidates[position]);
    }
    return atoms;
}

// Calls `visit` with the positions of each set of `count` candidates in trial
// order, the empty set first, until it returns false or `most` sets were visited.
void forEachSetInTrialOrder(std::size_t count, std::size_t most,
                            const std::function<bool(const std::vector<std::size_t>&)>& visit)
{
    std::size_t trials = 0;
    for (std::size_t size = 0; size <= count; ++size) {
        std::vector<std::size_t> positions(size);
        std::iota(positions.begin(), positions.end(), std::size_t{0});
        while (true) {
            if (trials++ == most || !visit(positions)) {
                return;
            }
            std::size_t last = size;
            while (last > 0 && positions[last - 1] == count - size + last - 1) {
                --last;
            }
            if (last == 0) {
                break;
            }
            ++positions[last - 1];
            std::iota(positions.begin() + static_cast<std::ptrdiff_t>(last), positions.end(),
                      positions[last - 1] + 1);
        }
    }
}

// The fewest bonds, through the system, between two of the atoms; 0 for fewer than
// two atoms.
std::size_t closestPairDistance(const HydrogenSearchInput& input, const std::vector<unsigned>& atoms)
{
    const RDKit::ROMol& molecule = input.base;
    std::size_t closest = 0;
    for (std::size_t from = 0; from + 1 < atoms.size(); ++from) {
        std::vector<std::size_t> distance(molecule.getNumAtoms(), std::numeric_limits<std::size_t>::max());
        std::deque<unsigned> queue{atoms[from]};
        distance[atoms[from]] = 0;
        while (!queue.empty()) {
            const unsigned atom = queue.front();
            queue.pop_front();
            for (const RDKit::Atom* neighbour : molecule.atomNeighbors(molecule.getAtomWithIdx(atom))) {
                const unsigned next = neighbour->getIdx();
                if (input.selection.atoms.test(next) && distance[next] > distance[atom] + 1) {
                    distance[next] = distance[atom] + 1;
                    queue.push_back(next);
                }
            }
        }
        for (std::size_t to = from + 1; to < atoms.size(); ++to) {
            closest = closest == 0 ? distance[atoms[to]] : std::min(closest, distance[atoms[to]]);
        }
    }
    return closest;
}

// Where no set gives a Kekulé form aromatic again on every aromatic bond (drawn
// porphine: the library never finds all four of its pyrroles aromatic at once), the
// drawing asks for the form that keeps the most of them aromatic. Fewer hydrogens
// win a tie, then hydrogens farther apart (porphine's inner NH sit on opposite
// pyrroles, where they crowd each other least), then the first set in trial order.
// Where none of the sets weighed has a Kekulé form, the first that has one stays
// the answer. Both searches end here once they found some Kekulé form and no
// aromatic one, so they agree; the matching search spares the library the sets
// without a pairing.
using SetFilter = std::function<bool(const std::vector<std::size_t>&)>;
std::vector<unsigned> mostAromaticKekuleForm(const HydrogenSearchInput& input, const HydrogenTrialOutcome& asDrawn,
                                             const SetFilter& mayHaveKekuleForm,
                                             const std::vector<unsigned>& firstKekuleForm)
{
    std::optional<std::vector<unsigned>> best;
    std::size_t mostKept = 0;
    std::size_t bestSpread = 0;
    forEachSetInTrialOrder(
        input.candidates.size(), kMostSetsWeighed, [&](const std::vector<std::size_t>& positions) {
            if (!positions.empty() && !mayHaveKekuleForm(positions)) {
                return true;
            }
            std::vector<unsigned> chosen = atomsAt(input.candidates, positions);
            const HydrogenTrialOutcome outcome = positions.empty() ? asDrawn : input.trial(chosen);
            if (!outcome.kekulized || (best && outcome.aromaticBondsKept < mostKept)) {
                return true;
            }
            const std::size_t spread = closestPairDistance(input, chosen);
            const bool better = !best || outcome.aromaticBondsKept > mostKept ||
                                (chosen.size() == best->size() && spread > bestSpread);
            if (better) {
                best = std::move(chosen);
                mostKept = outcome.aromaticBondsKept;
                bestSpread = spread;
            }
            return true;
        });
    return best.value_or(firstKekuleForm);
}

// The trial search, given the outcome of the system as drawn.
std::vector<unsigned> byTrialsFrom(const HydrogenSearchInput& input, const HydrogenTrialOutcome& asDrawn)
{
    const std::vector<unsigned>& candidates = input.candidates;
    if (asDrawn.kekulized && (asDrawn.aromatic || candidates.empty())) {
        return {};
    }
    std::optional<std::vector<unsigned>> anyKekuleForm;
    if (asDrawn.kekulized) {
        anyKekuleForm.emplace();
    }
    std::optional<std::vector<unsigned>> aromaticForm;
    forEachSetInTrialOrder(candidates.size(), kMostHydrogenTrials, [&](const std::vector<std::size_t>& positions) {
        if (positions.empty()) {
            return true;
        }
        std::vector<unsigned> chosen = atomsAt(candidates, positions);
        const HydrogenTrialOutcome outcome = input.trial(chosen);
        if (outcome.kekulized && outcome.aromatic) {
            aromaticForm = std::move(chosen);
            return false;
        }
        if (outcome.kekulized && !anyKekuleForm) {
            anyKekuleForm = std::move(chosen);
        }
        return true;
    });
    if (aromaticForm) {
        return *aromaticForm;
    }
    const SetFilter everySet = [](const std::vector<std::size_t>&) { return true; };
    return anyKekuleForm ? mostAromaticKekuleForm(input, asDrawn, everySet, *anyKekuleForm)
                         : std::vector<unsigned>{};
}

}  // namespace

std::vector<unsigned> fewestHydrogensByTrials(const HydrogenSearchInput& input)
{
    return byTrialsFrom(input, input.trial({}));
}

std::vector<unsigned> fewestHydrogens(const HydrogenSearchInput& input)
{
    // The model copies the pinned series' Kekulé and electron rules; with another
    // series only the library's trials can be trusted.
    if (!linkedLibraryIsOfPinnedSeries()) {
        return fewestHydrogensByTrials(input);
    }
    // Without candidates no hydrogen can be placed, whatever the system as drawn.
    if (input.candidates.empty()) {
        return {};
    }
    const HydrogenTrialOutcome asDrawn = input.trial({});
    if (asDrawn.kekulized && asDrawn.aromatic) {
        return {};
    }
    const std::optional<KekuleModel> model = KekuleModel::of(input);
    if (!model || model->hasPairing({}) != asDrawn.kekulized ||
        (asDrawn.kekulized && (!model->agrees(asDrawn.doubleBonded, {}) ||
                               (model->counts() && model->predictsAromatic({}) != asDrawn.aromatic)))) {
        return byTrialsFrom(input, asDrawn);
    }
    std::optional<std::vector<unsigned>> anyKekuleForm;
    if (asDrawn.kekulized) {
        anyKekuleForm.emplace();
    }
    std::optional<std::vector<unsigned>> aromaticForm;
    bool described = true;
    std::size_t trialsPastTheNumber = 0;
    // Once some set has a Kekulé form, only the sets the electron count calls
    // aromatic are worth the library's trial.
    bool onlyAromatic = model->counts() && anyKekuleForm.has_value();
    model->forEachPairedSet(
        [&](const std::vector<std::size_t>& positions) {
            const bool predictedAromatic = model->counts() && model->predictsAromatic(positions);
            if (model->counts() && anyKekuleForm && !predictedAromatic) {
                return true;
            }
            if (trialNumber(positions, model->candidateCount()) >= static_cast<double>(kMostHydrogenTrials) &&
                trialsPastTheNumber++ == kMostTrialsPastTheTrialsNumber) {
                return false;
            }
            std::vector<unsigned> chosen = atomsAt(input.candidates, positions);
            const HydrogenTrialOutcome outcome = input.trial(chosen);
            if (!outcome.kekulized) {
                // The library's back-tracking gave up on a form that exists.
                return true;
            }
            if (!model->agrees(outcome.doubleBonded, positions) ||
                (model->counts() && outcome.aromatic != predictedAromatic)) {
                described = false;
                return false;
            }
            if (outcome.aromatic) {
                aromaticForm = std::move(chosen);
                return false;
            }
            if (!anyKekuleForm) {
                anyKekuleForm = std::move(chosen);
                onlyAromatic = model->counts();
            }
            return true;
        },
        onlyAromatic);
    if (!described) {
        return byTrialsFrom(input, asDrawn);
    }
    if (aromaticForm) {
        return *aromaticForm;
    }
    const SetFilter paired = [&](const std::vector<std::size_t>& positions) {
        return model->hasPairing(positions);
    };
    return anyKekuleForm ? mostAromaticKekuleForm(input, asDrawn, paired, *anyKekuleForm)
                         : std::vector<unsigned>{};
}

}  // namespace core
