#include "core/perception/hydrogen_search.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "core/model/chemistry_versions.h"
#include "core/perception/kekule_model.h"

namespace core {
namespace {

// Past the trials' number, the matching search asks the library about at most this
// many more sets for one whose Kekulé form is aromatic.
constexpr std::size_t kMostTrialsPastTheTrialsNumber = 16;

// Where no set's Kekulé form is aromatic, the sets weighed for the form that keeps
// the most bonds aromatic: the first this many in trial order, so that a large
// system that is aromatic in no form costs a bounded wait.
constexpr std::size_t kMostSetsWeighed = 256;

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
    using NextVisits = KekuleModel::NextVisits;
    model->forEachPairedSet(
        [&](const std::vector<std::size_t>& positions) {
            const bool predictedAromatic = model->counts() && model->predictsAromatic(positions);
            if (model->counts() && anyKekuleForm && !predictedAromatic) {
                return NextVisits::AsBefore;
            }
            if (trialNumber(positions, model->candidateCount()) >= static_cast<double>(kMostHydrogenTrials) &&
                trialsPastTheNumber++ == kMostTrialsPastTheTrialsNumber) {
                return NextVisits::Stop;
            }
            std::vector<unsigned> chosen = atomsAt(input.candidates, positions);
            const HydrogenTrialOutcome outcome = input.trial(chosen);
            if (!outcome.kekulized) {
                // The library's back-tracking gave up on a form that exists.
                return NextVisits::AsBefore;
            }
            if (!model->agrees(outcome.doubleBonded, positions) ||
                (model->counts() && outcome.aromatic != predictedAromatic)) {
                described = false;
                return NextVisits::Stop;
            }
            if (outcome.aromatic) {
                aromaticForm = std::move(chosen);
                return NextVisits::Stop;
            }
            if (!anyKekuleForm) {
                anyKekuleForm = std::move(chosen);
                // Once some set has a Kekulé form, only the sets the electron count
                // calls aromatic are worth the library's trial.
                return model->counts() ? NextVisits::OnlyAromatic : NextVisits::AsBefore;
            }
            return NextVisits::AsBefore;
        },
        model->counts() && anyKekuleForm.has_value());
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
