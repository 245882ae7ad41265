// Where perception puts the hydrogens an aromatic ring system was drawn without:
// the NH of pyrrole, both NH of uracil, the CH of a ring carbanion.

#include "core/perception/hydrogen_placement.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include <GraphMol/MolOps.h>

#include "core/model/aromatic_flags.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/shortcuts/fused_ring_aromaticity.h"

namespace core {
namespace {

bool isHydrogenCandidate(const RDKit::Atom& atom)
{
    if (!atom.getIsAromatic() || atom.getAtomicNum() == 0 || atom.getDegree() != 2 ||
        atom.getTotalNumHs(false) != 0) {
        return false;
    }
    // A ring carbanion or carbocation (cyclopentadienide, tropylium) is left
    // without its hydrogen by the library in an aromatic ring, as a ring nitrogen is.
    return atom.getAtomicNum() == 6 ? std::abs(atom.getFormalCharge()) == 1 : atom.getFormalCharge() == 0;
}

// Whether the library's aromaticity perception of the molecule, whose system was
// just kekulized, makes aromatic again every bond of the system that was aromatic.
// Without the hydrogens a Kekulé form of imidazolone or porphine is no longer
// aromatic: the drawing's aromatic bonds ask for the tautomer that is. With
// shortcuts the library's perception is mirrored where the mirror answers: the
// library's own costs a fused system's every combination of rings, once per trial.
// Returns how many of those bonds it makes aromatic again.
std::size_t aromaticAgain(RDKit::RWMol& kekulized, const std::vector<unsigned>& aromaticBonds, bool shortcuts)
{
    kekulized.updatePropertyCache(false);
    if (shortcuts) {
        setAromaticityMirrored(kekulized);
    } else {
        RDKit::MolOps::setAromaticity(kekulized);
    }
    return static_cast<std::size_t>(std::count_if(aromaticBonds.begin(), aromaticBonds.end(), [&](unsigned bond) {
        return kekulized.getBondWithIdx(bond)->getIsAromatic();
    }));
}

void keptAromatic(HydrogenTrialOutcome& outcome, const std::vector<unsigned>& aromaticBonds, std::size_t kept)
{
    outcome.aromaticBondsKept = kept;
    outcome.aromatic = kept == aromaticBonds.size();
}

std::vector<unsigned> aromaticBondsOf(const RDKit::ROMol& molecule, const SystemSelection& selection)
{
    std::vector<unsigned> aromatic;
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (selection.bonds.test(bond->getIdx()) && bond->getIsAromatic()) {
            aromatic.push_back(bond->getIdx());
        }
    }
    return aromatic;
}

// Everything a trial may write to the selected atoms and bonds.
class SelectionState {
public:
    SelectionState(RDKit::RWMol& molecule, const SystemSelection& selection)
    {
        // The library finds a bond by index by walking its bond list, so one walk
        // over the bonds beats looking up each selected one.
        for (RDKit::Bond* bond : molecule.bonds()) {
            if (selection.bonds.test(bond->getIdx())) {
                bonds.push_back({bond, bond->getBondType(), bond->getIsAromatic()});
            }
        }
        for (auto index = selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
             index = selection.atoms.find_next(index)) {
            RDKit::Atom* atom = molecule.getAtomWithIdx(static_cast<unsigned>(index));
            atoms.push_back({atom, atom->getIsAromatic(), atom->getNumExplicitHs(), atom->getNoImplicit()});
        }
    }

    // The atoms that a Kekulé assignment since gave a double bond on a bond that
    // was aromatic.
    boost::dynamic_bitset<> doubleBondedAtoms(std::size_t atomCount) const
    {
        boost::dynamic_bitset<> atoms(atomCount);
        for (const SavedBond& saved : bonds) {
            if (saved.aromatic && saved.bond->getBondType() == RDKit::Bond::DOUBLE) {
                atoms.set(saved.bond->getBeginAtomIdx());
                atoms.set(saved.bond->getEndAtomIdx());
            }
        }
        return atoms;
    }

    void putBack() const
    {
        for (const SavedBond& saved : bonds) {
            saved.bond->setBondType(saved.type);
            saved.bond->setIsAromatic(saved.aromatic);
        }
        for (const SavedAtom& saved : atoms) {
            saved.atom->setIsAromatic(saved.aromatic);
            saved.atom->setNumExplicitHs(saved.explicitHydrogens);
            saved.atom->setNoImplicit(saved.noImplicit);
        }
        for (const SavedAtom& saved : atoms) {
            saved.atom->updatePropertyCache(false);
        }
    }

private:
    struct SavedBond {
        RDKit::Bond* bond;
        RDKit::Bond::BondType type;
        bool aromatic;
    };
    struct SavedAtom {
        RDKit::Atom* atom;
        bool aromatic;
        unsigned explicitHydrogens;
        bool noImplicit;
    };
    std::vector<SavedBond> bonds;
    std::vector<SavedAtom> atoms;
};

// A trial on a fresh copy of the base molecule.
HydrogenTrialOutcome trialOnCopy(const RDKit::RWMol& base, const SystemSelection& selection,
                                 const std::vector<unsigned>& aromaticBonds, std::span<const unsigned> atoms)
{
    RDKit::RWMol trial(base);
    try {
        for (const unsigned index : atoms) {
            giveOneHydrogen(*trial.getAtomWithIdx(index));
        }
        trial.updatePropertyCache(false);
        const SelectionState before(trial, selection);
        if (!kekulizeInPlace(trial, selection)) {
            return {};
        }
        HydrogenTrialOutcome outcome{true, false, before.doubleBondedAtoms(trial.getNumAtoms())};
        if (!aromaticBonds.empty()) {
            keptAromatic(outcome, aromaticBonds, aromaticAgain(trial, aromaticBonds, false));
        }
        return outcome;
    } catch (const std::exception&) {
        return {};
    }
}

// The same trial on a molecule that other trials share, put back as it was
// afterwards; only the aromaticity test copies the molecule, once the system has
// a Kekulé form.
HydrogenTrialOutcome trialInPlace(RDKit::RWMol& shared, const SystemSelection& selection,
                                  const std::vector<unsigned>& aromaticBonds, std::span<const unsigned> atoms)
{
    const SelectionState before(shared, selection);
    HydrogenTrialOutcome outcome;
    try {
        for (const unsigned index : atoms) {
            RDKit::Atom* atom = shared.getAtomWithIdx(index);
            giveOneHydrogen(*atom);
            atom->updatePropertyCache(false);
        }
        constexpr bool kShortcuts = true;
        outcome.kekulized = kekulizeInPlace(shared, selection, kShortcuts);
        if (outcome.kekulized) {
            outcome.doubleBonded = before.doubleBondedAtoms(shared.getNumAtoms());
        }
        if (outcome.kekulized && !aromaticBonds.empty()) {
            RDKit::RWMol test(shared);
            keptAromatic(outcome, aromaticBonds, aromaticAgain(test, aromaticBonds, true));
        }
    } catch (const std::exception&) {
        outcome = {};
    }
    before.putBack();
    return outcome;
}

std::vector<unsigned> orderedCandidates(const RDKit::ROMol& base, const std::vector<unsigned>& system,
                                        const std::set<unsigned>& excludedAtoms,
                                        const std::set<unsigned>& preferredAtoms)
{
    std::vector<unsigned> candidates;
    for (const unsigned index : system) {
        if (isHydrogenCandidate(*base.getAtomWithIdx(index)) && !excludedAtoms.contains(index)) {
            candidates.push_back(index);
        }
    }
    // Ring carbons come after every heteroatom, so a system that a nitrogen's
    // hydrogen serves keeps it there.
    const auto rank = [&](unsigned atom) {
        return std::tuple(base.getAtomWithIdx(atom)->getAtomicNum() == 6, !preferredAtoms.contains(atom), atom);
    };
    std::sort(candidates.begin(), candidates.end(), [&](unsigned a, unsigned b) { return rank(a) < rank(b); });
    return candidates;
}

// When every system has a Kekulé form, found aromatic again where it has
// candidates, no system needs a hydrogen: the usual case, settled with one trial
// instead of one per system.
bool noSystemNeedsHydrogens(RDKit::RWMol& shared, const AromaticSystems& aromatic,
                            const std::vector<std::vector<unsigned>>& candidates)
{
    std::vector<unsigned> aromaticBonds;
    for (std::size_t s = 0; s < aromatic.systems.size(); ++s) {
        if (!candidates[s].empty()) {
            const std::vector<unsigned> bonds = aromaticBondsOf(shared, aromatic.selections[s]);
            aromaticBonds.insert(aromaticBonds.end(), bonds.begin(), bonds.end());
        }
    }
    const HydrogenTrialOutcome outcome = trialInPlace(shared, aromatic.all, aromaticBonds, {});
    return outcome.kekulized && (aromaticBonds.empty() || outcome.aromatic);
}

// Gives a ring system back the bond types it was drawn with, aromatic flags to
// match, as before the Kekulé step.
void putBackAsDrawn(RDKit::RWMol& molecule, const std::vector<unsigned>& system, const SystemSelection& selection,
                    const LibraryBondTypes& drawnTypes)
{
    for (RDKit::Bond* bond : molecule.bonds()) {
        if (selection.bonds.test(bond->getIdx())) {
            bond->setBondType(drawnTypes[bond->getIdx()]);
            bond->setIsAromatic(drawnTypes[bond->getIdx()] == RDKit::Bond::AROMATIC);
        }
    }
    for (const unsigned atom : system) {
        refreshAtomAromaticFlag(molecule, atom);
    }
    for (const unsigned atom : system) {
        molecule.getAtomWithIdx(atom)->updatePropertyCache(false);
        for (RDKit::Atom* neighbour : molecule.atomNeighbors(molecule.getAtomWithIdx(atom))) {
            neighbour->updatePropertyCache(false);
        }
    }
}

}  // namespace

std::vector<std::pair<std::size_t, unsigned>> placeHydrogens(RDKit::RWMol& base, const AromaticSystems& aromatic,
                                                             const std::set<unsigned>& excludedAtoms,
                                                             const std::set<unsigned>& preferredAtoms,
                                                             bool shortcuts, const HydrogenSearch& search)
{
    std::vector<std::pair<std::size_t, unsigned>> placements;
    if (!aromatic.all.hasAromaticBond) {
        return placements;
    }
    std::vector<std::vector<unsigned>> candidates;
    candidates.reserve(aromatic.systems.size());
    for (const std::vector<unsigned>& system : aromatic.systems) {
        candidates.push_back(orderedCandidates(base, system, excludedAtoms, preferredAtoms));
    }
    // With one system, the trial of all systems is that system's own first trial.
    if (shortcuts && aromatic.systems.size() > 1 && noSystemNeedsHydrogens(base, aromatic, candidates)) {
        return placements;
    }
    for (std::size_t s = 0; s < aromatic.systems.size(); ++s) {
        const SystemSelection& selection = aromatic.selections[s];
        // A system without candidates can take no hydrogen, so only whether it has
        // a Kekulé form matters.
        const std::vector<unsigned> aromaticBonds =
            candidates[s].empty() ? std::vector<unsigned>{} : aromaticBondsOf(base, selection);
        const HydrogenTrial trial = [&](std::span<const unsigned> atoms) {
            return shortcuts ? trialInPlace(base, selection, aromaticBonds, atoms)
                             : trialOnCopy(base, selection, aromaticBonds, atoms);
        };
        const std::vector<unsigned> placed = search({base, selection, candidates[s], trial});
        for (const unsigned atom : placed) {
            placements.emplace_back(s, atom);
        }
    }
    return placements;
}

std::vector<std::size_t> keepAromaticWhereHydrogensDo(RDKit::RWMol& molecule, const AromaticSystems& drawn,
                                                      const LibraryBondTypes& drawnTypes,
                                                      const LibraryBondTypes& kekulizedTypes,
                                                      const std::set<unsigned>& excludedAtoms,
                                                      const std::set<unsigned>& preferredAtoms, bool shortcuts)
{
    std::vector<std::size_t> kept;
    for (std::size_t s = 0; s < drawn.systems.size(); ++s) {
        const SystemSelection& selection = drawn.selections[s];
        bool kekulized = true;
        bool aromaticLost = false;
        for (const RDKit::Bond* bond : molecule.bonds()) {
            const unsigned index = bond->getIdx();
            if (!selection.bonds.test(index)) {
                continue;
            }
            kekulized &= kekulizedTypes[index] != RDKit::Bond::AROMATIC;
            aromaticLost |= drawnTypes[index] == RDKit::Bond::AROMATIC && !bond->getIsAromatic();
        }
        if (!kekulized || !aromaticLost) {
            continue;
        }
        RDKit::RWMol asDrawn(molecule);
        putBackAsDrawn(asDrawn, drawn.systems[s], selection, drawnTypes);
        // As drawn the system has a Kekulé form, so the search answers hydrogens
        // only when they give one that is aromatic again.
        const AromaticSystems alone = aromaticSystemsAmong(asDrawn, {drawn.systems[s]});
        if (!placeHydrogens(asDrawn, alone, excludedAtoms, preferredAtoms, shortcuts).empty()) {
            putBackAsDrawn(molecule, drawn.systems[s], selection, drawnTypes);
            kept.push_back(s);
        }
    }
    return kept;
}

std::vector<unsigned> findHydrogenPlacements(const RDKit::RWMol& molecule, const std::set<unsigned>& excludedAtoms,
                                             const std::map<unsigned, unsigned>& fixedHydrogenCounts,
                                             const std::set<unsigned>& preferredAtoms, bool shortcuts,
                                             const HydrogenSearch& search)
{
    RDKit::RWMol base(molecule);
    base.updatePropertyCache(false);
    for (const auto& [index, count] : fixedHydrogenCounts) {
        RDKit::Atom* atom = base.getAtomWithIdx(index);
        atom->setNumExplicitHs(count);
        atom->setNoImplicit(true);
    }
    if (!fixedHydrogenCounts.empty()) {
        base.updatePropertyCache(false);
    }
    std::vector<unsigned> placements;
    for (const auto& [system, atom] :
         placeHydrogens(base, aromaticSystemsOf(base), excludedAtoms, preferredAtoms, shortcuts, search)) {
        placements.push_back(atom);
    }
    return placements;
}

}  // namespace core
