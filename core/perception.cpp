#include "core/perception.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

namespace core {
namespace {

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
    std::vector<int> labels(rings.size(), kNoLabel);
    int systemCount = 0;
    for (std::size_t j = 0; j < rings.size(); ++j) {
        if (labels[j] == kNoLabel) {
            labels[j] = systemCount++;
        }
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
    std::vector<std::vector<unsigned>> systems(static_cast<std::size_t>(systemCount));
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::vector<unsigned>& system = systems[static_cast<std::size_t>(labels[r])];
        for (const int atom : rings[r]) {
            const auto index = static_cast<unsigned>(atom);
            if (std::find(system.begin(), system.end(), index) == system.end()) {
                system.push_back(index);
            }
        }
    }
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
    SystemSelection selection{boost::dynamic_bitset<>(molecule.getNumAtoms()),
                              boost::dynamic_bitset<>(molecule.getNumBonds()), false};
    for (const unsigned atom : system) {
        selection.atoms.set(atom);
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (selection.atoms.test(bond->getBeginAtomIdx()) &&
            selection.atoms.test(bond->getEndAtomIdx())) {
            selection.bonds.set(bond->getIdx());
            selection.hasAromaticBond |= bond->getBondType() == RDKit::Bond::AROMATIC;
        }
    }
    return selection;
}

// Raises when the system has no Kekulé form.
void kekulizeSystem(RDKit::RWMol& molecule, const SystemSelection& selection) {
    RDKit::MolOps::details::KekulizeFragment(molecule, selection.atoms, selection.bonds, true,
                                             kMaxKekuleBackTracks);
}

bool kekulizes(const RDKit::RWMol& molecule, const SystemSelection& selection) {
    RDKit::RWMol trial(molecule);
    try {
        kekulizeSystem(trial, selection);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool isHydrogenCandidate(const RDKit::Atom& atom) {
    return atom.getIsAromatic() && atom.getAtomicNum() != 6 && atom.getAtomicNum() != 0 &&
           atom.getDegree() == 2 && atom.getFormalCharge() == 0 && atom.getTotalNumHs(false) == 0;
}

bool kekulizesWithHydrogenOn(const RDKit::RWMol& base, const SystemSelection& selection,
                             unsigned atomIndex) {
    RDKit::RWMol trial(base);
    try {
        RDKit::Atom* atom = trial.getAtomWithIdx(atomIndex);
        atom->setNumExplicitHs(1);
        atom->setNoImplicit(true);
        trial.updatePropertyCache(false);
        kekulizeSystem(trial, selection);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::vector<std::vector<unsigned>> ringSystems(const RDKit::ROMol& molecule) {
    if (molecule.getRingInfo()->isInitialized()) {
        return systemsOfRings(molecule.getRingInfo()->atomRings());
    }
    RDKit::RWMol copy(molecule);
    RDKit::MolOps::symmetrizeSSSR(copy);
    return systemsOfRings(copy.getRingInfo()->atomRings());
}

void kekulizeRingSystems(RDKit::RWMol& molecule) {
    for (const std::vector<unsigned>& system : ringSystems(molecule)) {
        const SystemSelection selection = selectSystem(molecule, system);
        if (!selection.hasAromaticBond) {
            continue;
        }
        std::vector<std::pair<RDKit::Bond*, RDKit::Bond::BondType>> savedBonds;
        for (auto index = selection.bonds.find_first(); index != boost::dynamic_bitset<>::npos;
             index = selection.bonds.find_next(index)) {
            RDKit::Bond* bond = molecule.getBondWithIdx(static_cast<unsigned>(index));
            savedBonds.emplace_back(bond, bond->getBondType());
        }
        std::vector<std::pair<RDKit::Atom*, bool>> savedAtoms;
        for (const unsigned index : system) {
            RDKit::Atom* atom = molecule.getAtomWithIdx(index);
            savedAtoms.emplace_back(atom, atom->getIsAromatic());
        }
        try {
            kekulizeSystem(molecule, selection);
        } catch (const std::exception&) {
            // A failed assignment may have written part of the system: put it back.
            for (const auto& [bond, type] : savedBonds) {
                bond->setBondType(type);
                bond->setIsAromatic(type == RDKit::Bond::AROMATIC);
            }
            for (const auto& [atom, aromatic] : savedAtoms) {
                atom->setIsAromatic(aromatic);
            }
        }
    }
}

std::vector<unsigned> findHydrogenPlacements(const RDKit::RWMol& molecule,
                                             const std::set<unsigned>& excludedAtoms,
                                             const std::map<unsigned, unsigned>& fixedHydrogenCounts,
                                             const std::set<unsigned>& preferredAtoms) {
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
    for (const std::vector<unsigned>& system : ringSystems(base)) {
        const SystemSelection selection = selectSystem(base, system);
        if (!selection.hasAromaticBond || kekulizes(base, selection)) {
            continue;
        }
        std::vector<unsigned> candidates;
        for (const unsigned index : system) {
            if (isHydrogenCandidate(*base.getAtomWithIdx(index)) && !excludedAtoms.contains(index)) {
                candidates.push_back(index);
            }
        }
        std::sort(candidates.begin(), candidates.end(), [&](unsigned a, unsigned b) {
            const bool aPreferred = preferredAtoms.contains(a);
            const bool bPreferred = preferredAtoms.contains(b);
            return aPreferred != bPreferred ? aPreferred : a < b;
        });
        const auto placed = std::find_if(candidates.begin(), candidates.end(), [&](unsigned index) {
            return kekulizesWithHydrogenOn(base, selection, index);
        });
        if (placed != candidates.end()) {
            placements.push_back(*placed);
        }
    }
    return placements;
}

void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex) {
    RDKit::Atom* atom = molecule.getAtomWithIdx(atomIndex);
    atom->setIsAromatic(hasAromaticBond(molecule, *atom));
}

void refreshAtomAromaticFlags(RDKit::RWMol& molecule) {
    for (RDKit::Atom* atom : molecule.atoms()) {
        atom->setIsAromatic(hasAromaticBond(molecule, *atom));
    }
}

}  // namespace core
