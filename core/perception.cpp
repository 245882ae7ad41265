/*
 * Finds the fused ring systems of RDKit molecules that have aromatic-typed bonds and tries to give
 * each a Kekulé form. ringSystems groups rings that share atoms; aromaticSystemsOf keeps the
 * systems with aromatic-typed bonds and builds per-system atom and bond selections plus their
 * union. kekulizeRingSystems and findHydrogenPlacements drive the library's restricted Kekulé
 * assignment through kekulizeInPlace, which saves the selection's bond types and aromatic flags
 * first and puts them back when the library raises, so a failed trial leaves those as they were.
 * For each system that still fails, findHydrogenPlacements tries one added hydrogen on candidate
 * atoms until the system kekulizes.
 */
#include "core/perception.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

namespace core {
namespace {

// Back-track limit handed to the library on each Kekulé attempt.
constexpr unsigned kMaxKekuleBackTracks = 100;

bool hasAromaticBond(const RDKit::ROMol& molecule, const RDKit::Atom& atom) {
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if (bond->getBondType() == RDKit::Bond::AROMATIC) {
            return true;
        }
    }
    return false;
}

bool sharesAtom(const std::vector<int>& first, const std::vector<int>& second) {
    return std::any_of(first.begin(), first.end(), [&](int atom) {
        return std::find(second.begin(), second.end(), atom) != second.end();
    });
}

std::vector<std::vector<unsigned>> systemsOfRings(const std::vector<std::vector<int>>& rings) {
    constexpr int kNoLabel = -1;
    // labels[r] is ring r's system number; it stays kNoLabel until ring r itself or an earlier
    // ring sharing an atom with it is reached.
    std::vector<int> labels(rings.size(), kNoLabel);
    int systemCount = 0;
    for (std::size_t j = 0; j < rings.size(); ++j) {
        if (labels[j] == kNoLabel) {
            labels[j] = systemCount++;
        }
        // Each pair is compared once, j before i; a later ring touching ring j takes or merges
        // into j's label.
        for (std::size_t i = j + 1; i < rings.size(); ++i) {
            if (!sharesAtom(rings[i], rings[j])) {
                continue;
            }
            if (labels[i] == kNoLabel) {
                labels[i] = labels[j];
            } else if (labels[i] != labels[j]) {
                // Ring i joins two systems that were started apart: merge them.
                std::replace(labels.begin(), labels.end(), labels[i], labels[j]);
            }
        }
    }
    // Label numbers run up to systemCount, but merges leave some of them with no ring.
    std::vector<std::vector<unsigned>> systems(static_cast<std::size_t>(systemCount));
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::vector<unsigned>& system = systems[static_cast<std::size_t>(labels[r])];
        for (const int atom : rings[r]) {
            const auto index = static_cast<unsigned>(atom);
            // Fused rings share atoms, so each atom is kept once per system, in the order the
            // rings list it.
            if (std::find(system.begin(), system.end(), index) == system.end()) {
                system.push_back(index);
            }
        }
    }
    // Drops the systems of labels that were merged away, so the remaining order follows the
    // surviving label numbers.
    std::erase_if(systems, [](const std::vector<unsigned>& system) { return system.empty(); });
    return systems;
}

// The atoms and bonds (both ends inside) of one ring system, as the library's
// restricted Kekulé assignment takes them.
struct SystemSelection {
    boost::dynamic_bitset<> atoms;
    boost::dynamic_bitset<> bonds;
    bool hasAromaticBond = false;
};

SystemSelection selectSystem(const RDKit::ROMol& molecule, const std::vector<unsigned>& system) {
    // Bitsets span the whole molecule, so their bit indexes are the library's atom and bond
    // indexes.
    SystemSelection selection{boost::dynamic_bitset<>(molecule.getNumAtoms()),
                              boost::dynamic_bitset<>(molecule.getNumBonds()), false};
    for (const unsigned atom : system) {
        selection.atoms.set(atom);
    }
    // Walks every bond of the molecule, so selecting all systems this way costs one full walk per
    // system.
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (selection.atoms.test(bond->getBeginAtomIdx()) &&
            selection.atoms.test(bond->getEndAtomIdx())) {
            selection.bonds.set(bond->getIdx());
            // Only bonds with both ends inside the system count toward hasAromaticBond.
            selection.hasAromaticBond |= bond->getBondType() == RDKit::Bond::AROMATIC;
        }
    }
    return selection;
}

// Raises when the system has no Kekulé form.
void kekulizeSystem(RDKit::RWMol& molecule, const SystemSelection& selection) {
    // The `true` asks the library to mark atoms and bonds, so besides bond types it may also
    // rewrite aromatic flags in the selection; kekulizeInPlace saves both kinds.
    RDKit::MolOps::details::KekulizeFragment(molecule, selection.atoms, selection.bonds, true,
                                             kMaxKekuleBackTracks);
}

// Kekulizes the selected systems in place; when the library raises, puts back what
// it may have written and answers false.
bool kekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection) {
    // Saves every selected bond's type before the call, since a raise may come after some bonds
    // were already rewritten.
    std::vector<std::pair<RDKit::Bond*, RDKit::Bond::BondType>> savedBonds;
    for (auto index = selection.bonds.find_first(); index != boost::dynamic_bitset<>::npos;
         index = selection.bonds.find_next(index)) {
        RDKit::Bond* bond = molecule.getBondWithIdx(static_cast<unsigned>(index));
        savedBonds.emplace_back(bond, bond->getBondType());
    }
    std::vector<std::pair<RDKit::Atom*, bool>> savedAtoms;
    for (auto index = selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
         index = selection.atoms.find_next(index)) {
        RDKit::Atom* atom = molecule.getAtomWithIdx(static_cast<unsigned>(index));
        savedAtoms.emplace_back(atom, atom->getIsAromatic());
    }
    try {
        kekulizeSystem(molecule, selection);
        return true;
    } catch (const std::exception&) {
        // Each bond's aromatic flag is rebuilt from its saved type.
        for (const auto& [bond, type] : savedBonds) {
            bond->setBondType(type);
            bond->setIsAromatic(type == RDKit::Bond::AROMATIC);
        }
        // Atoms get back only their aromatic flag; hydrogen settings are neither saved nor
        // restored here.
        for (const auto& [atom, aromatic] : savedAtoms) {
            atom->setIsAromatic(aromatic);
        }
        return false;
    }
}

// The aromatic ring systems with their selections, and all of them as one.
//
// Ring systems share no atom and the bonds between them are not aromatic, so the
// library's Kekulé assignment of one system never reads another: all systems
// kekulize together exactly when each does alone, and each gets the same bonds.
// Trying them together first costs one call instead of one per system.
struct AromaticSystems {
    std::vector<std::vector<unsigned>> systems;
    std::vector<SystemSelection> selections;
    SystemSelection all;
};

AromaticSystems aromaticSystemsOf(const RDKit::ROMol& molecule) {
    // `all` starts empty and gathers the union of every kept system's atoms and bonds.
    AromaticSystems aromatic{{}, {}, {boost::dynamic_bitset<>(molecule.getNumAtoms()),
                                      boost::dynamic_bitset<>(molecule.getNumBonds()), false}};
    for (std::vector<unsigned>& system : ringSystems(molecule)) {
        SystemSelection selection = selectSystem(molecule, system);
        // Systems without aromatic-typed bonds are skipped, so `systems` and `selections` stay
        // parallel and hold only aromatic systems.
        if (!selection.hasAromaticBond) {
            continue;
        }
        aromatic.all.atoms |= selection.atoms;
        aromatic.all.bonds |= selection.bonds;
        aromatic.all.hasAromaticBond = true;
        aromatic.systems.push_back(std::move(system));
        aromatic.selections.push_back(std::move(selection));
    }
    return aromatic;
}

bool kekulizesOnCopy(const RDKit::RWMol& molecule, const SystemSelection& selection) {
    // The trial runs on a full copy, so `molecule` never changes, whatever the outcome.
    RDKit::RWMol trial(molecule);
    return kekulizeInPlace(trial, selection);
}

// Candidates are aromatic, have atomic number neither 6 nor 0, exactly two neighbours, no charge,
// and no hydrogens counting implicit ones; getTotalNumHs(false) leaves hydrogen neighbours out.
bool isHydrogenCandidate(const RDKit::Atom& atom) {
    return atom.getIsAromatic() && atom.getAtomicNum() != 6 && atom.getAtomicNum() != 0 &&
           atom.getDegree() == 2 && atom.getFormalCharge() == 0 && atom.getTotalNumHs(false) == 0;
}

bool kekulizesWithHydrogenOn(const RDKit::RWMol& base, const SystemSelection& selection,
                             unsigned atomIndex) {
    RDKit::RWMol trial(base);
    try {
        RDKit::Atom* atom = trial.getAtomWithIdx(atomIndex);
        // One explicit hydrogen with noImplicit fixes the count at exactly one; the non-strict
        // cache update then recomputes valence for the trial.
        atom->setNumExplicitHs(1);
        atom->setNoImplicit(true);
        trial.updatePropertyCache(false);
        kekulizeSystem(trial, selection);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The same trial on a molecule that other trials share: the atom gets its settings
// back, and the system's bonds are either kekulized or as they were, which no other
// system's trial reads.
bool kekulizesWithHydrogenInPlace(RDKit::RWMol& trial, const SystemSelection& selection,
                                  unsigned atomIndex) {
    RDKit::Atom* atom = trial.getAtomWithIdx(atomIndex);
    // The atom's hydrogen settings are saved so they are put back on every path, success included.
    const unsigned hydrogens = atom->getNumExplicitHs();
    const bool noImplicit = atom->getNoImplicit();
    bool kekulized = false;
    try {
        atom->setNumExplicitHs(1);
        atom->setNoImplicit(true);
        atom->updatePropertyCache(false);
        // kekulizeInPlace already restores the system's bonds on failure; on success they stay
        // kekulized in `trial`, and the search for this system stops there.
        kekulized = kekulizeInPlace(trial, selection);
    } catch (const std::exception&) {
    }
    atom->setNumExplicitHs(hydrogens);
    atom->setNoImplicit(noImplicit);
    atom->updatePropertyCache(false);
    return kekulized;
}

}  // namespace

std::vector<std::vector<unsigned>> ringSystems(const RDKit::ROMol& molecule) {
    // Existing ring information is used as is; otherwise the const molecule is copied so
    // symmetrizeSSSR can fill in rings without changing it.
    if (molecule.getRingInfo()->isInitialized()) {
        return systemsOfRings(molecule.getRingInfo()->atomRings());
    }
    RDKit::RWMol copy(molecule);
    RDKit::MolOps::symmetrizeSSSR(copy);
    return systemsOfRings(copy.getRingInfo()->atomRings());
}

void kekulizeRingSystems(RDKit::RWMol& molecule, bool shortcuts) {
    const AromaticSystems aromatic = aromaticSystemsOf(molecule);
    // With shortcuts, one call tries the union of all systems and, on success, finishes them all;
    // a failed union call restores every selected bond, so the per-system pass below starts from
    // the original types.
    if (!aromatic.all.hasAromaticBond || (shortcuts && kekulizeInPlace(molecule, aromatic.all))) {
        return;
    }
    for (const SystemSelection& selection : aromatic.selections) {
        // A system that fails is restored by kekulizeInPlace and stays aromatic; the answer is not
        // needed here.
        kekulizeInPlace(molecule, selection);
    }
}

std::vector<unsigned> findHydrogenPlacements(const RDKit::RWMol& molecule,
                                             const std::set<unsigned>& excludedAtoms,
                                             const std::map<unsigned, unsigned>& fixedHydrogenCounts,
                                             const std::set<unsigned>& preferredAtoms, bool shortcuts) {
    // Every trial works on this copy or copies of it; the caller's molecule is never written.
    RDKit::RWMol base(molecule);
    base.updatePropertyCache(false);
    // Fixed counts pin each listed atom's hydrogens before any trial, so both the candidate tests
    // and the Kekulé trials see them.
    for (const auto& [index, count] : fixedHydrogenCounts) {
        RDKit::Atom* atom = base.getAtomWithIdx(index);
        atom->setNumExplicitHs(count);
        atom->setNoImplicit(true);
    }
    // The cache is recomputed a second time only when some count was pinned.
    if (!fixedHydrogenCounts.empty()) {
        base.updatePropertyCache(false);
    }

    // Systems are found on the copy, after the fixed counts are applied.
    const AromaticSystems aromatic = aromaticSystemsOf(base);
    std::vector<unsigned> placements;
    if (!aromatic.all.hasAromaticBond) {
        return placements;
    }
    // With shortcuts the base molecule itself serves every trial: a trial leaves its
    // own system's bonds either kekulized or as they were, no other system reads
    // them, and a failed system's atoms are as they were for the candidate tests.
    RDKit::RWMol& trial = base;
    // A successful union call means no system needs a hydrogen.
    if (shortcuts && kekulizeInPlace(trial, aromatic.all)) {
        return placements;
    }
    for (std::size_t s = 0; s < aromatic.systems.size(); ++s) {
        const std::vector<unsigned>& system = aromatic.systems[s];
        const SystemSelection& selection = aromatic.selections[s];
        // A system that kekulizes as is needs no hydrogen; with shortcuts it stays kekulized in
        // `trial`, otherwise only a copy was changed.
        if (shortcuts ? kekulizeInPlace(trial, selection) : kekulizesOnCopy(base, selection)) {
            continue;
        }
        std::vector<unsigned> candidates;
        for (const unsigned index : system) {
            if (isHydrogenCandidate(*base.getAtomWithIdx(index)) && !excludedAtoms.contains(index)) {
                candidates.push_back(index);
            }
        }
        // Preferred atoms come first, then ascending index: candidates 7, 3, 9 with 9 preferred
        // are tried as 9, 3, 7.
        std::sort(candidates.begin(), candidates.end(), [&](unsigned a, unsigned b) {
            const bool aPreferred = preferredAtoms.contains(a);
            const bool bPreferred = preferredAtoms.contains(b);
            return aPreferred != bPreferred ? aPreferred : a < b;
        });
        // Stops at the first atom whose hydrogen lets the system kekulize; later candidates are
        // not tried.
        const auto placed = std::find_if(candidates.begin(), candidates.end(), [&](unsigned index) {
            return shortcuts ? kekulizesWithHydrogenInPlace(trial, selection, index)
                             : kekulizesWithHydrogenOn(base, selection, index);
        });
        // A system where no candidate works adds nothing, so placements can hold fewer entries
        // than there are failing systems.
        if (placed != candidates.end()) {
            placements.push_back(*placed);
        }
    }
    return placements;
}

void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex) {
    RDKit::Atom* atom = molecule.getAtomWithIdx(atomIndex);
    // An atom flagged aromatic whose bonds are now all kekulized loses its flag; one with an
    // aromatic-typed bond gains it.
    atom->setIsAromatic(hasAromaticBond(molecule, *atom));
}

void refreshAtomAromaticFlags(RDKit::RWMol& molecule) {
    // Applies the same rule to every atom, whatever its previous flag.
    for (RDKit::Atom* atom : molecule.atoms()) {
        atom->setIsAromatic(hasAromaticBond(molecule, *atom));
    }
}

}  // namespace core
