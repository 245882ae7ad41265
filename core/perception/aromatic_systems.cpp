#include "core/perception/aromatic_systems.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <numeric>
#include <span>
#include <utility>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

namespace core {
namespace {

constexpr unsigned kMaxKekuleBackTracks = 100;

RingSystemLayout systemsOfRings(const std::vector<std::vector<int>>& rings)
{
    constexpr int kNoLabel = -1;
    int atomCount = 0;
    for (const std::vector<int>& ring : rings) {
        for (const int atom : ring) {
            atomCount = std::max(atomCount, atom + 1);
        }
    }
    // Each ring meets only the rings it shares an atom with, not every later ring.
    // The rings of atom a, ascending, are ringsByAtom[firstRingOfAtom[a] ..
    // firstRingOfAtom[a + 1]): one array instead of a vector per atom.
    std::vector<std::size_t> firstRingOfAtom(static_cast<std::size_t>(atomCount) + 1, 0);
    for (const std::vector<int>& ring : rings) {
        for (const int atom : ring) {
            ++firstRingOfAtom[static_cast<std::size_t>(atom) + 1];
        }
    }
    std::partial_sum(firstRingOfAtom.begin(), firstRingOfAtom.end(), firstRingOfAtom.begin());
    std::vector<std::size_t> ringsByAtom(firstRingOfAtom.back());
    std::vector<std::size_t> filled(firstRingOfAtom.begin(), firstRingOfAtom.end() - 1);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (const int atom : rings[r]) {
            ringsByAtom[filled[static_cast<std::size_t>(atom)]++] = r;
        }
    }
    const auto ringsOfAtom = [&](int atom) {
        const auto a = static_cast<std::size_t>(atom);
        return std::span(ringsByAtom).subspan(firstRingOfAtom[a], firstRingOfAtom[a + 1] - firstRingOfAtom[a]);
    };
    std::vector<int> labels(rings.size(), kNoLabel);
    std::vector<std::size_t> metBy(rings.size(), rings.size());
    int systemCount = 0;
    for (std::size_t j = 0; j < rings.size(); ++j) {
        if (labels[j] == kNoLabel) {
            labels[j] = systemCount++;
        }
        const int label = labels[j];
        // Every later ring that shares an atom ends with ring j's label, together
        // with every ring of its system, whichever of them comes first.
        for (const int atom : rings[j]) {
            for (const std::size_t i : ringsOfAtom(atom)) {
                if (i <= j || metBy[i] == j) {
                    continue;
                }
                metBy[i] = j;
                if (labels[i] == kNoLabel) {
                    labels[i] = label;
                } else if (labels[i] != label) {
                    // Copied first: the replace-all overwrites labels[i] on its way.
                    const int merged = labels[i];
                    std::replace(labels.begin(), labels.end(), merged, label);
                }
            }
        }
    }
    RingSystemLayout layout{std::vector<std::vector<unsigned>>(static_cast<std::size_t>(systemCount)),
                            std::vector<std::vector<std::size_t>>(static_cast<std::size_t>(systemCount))};
    std::vector<bool> placed(static_cast<std::size_t>(atomCount), false);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::vector<unsigned>& system = layout.systems[static_cast<std::size_t>(labels[r])];
        layout.rings[static_cast<std::size_t>(labels[r])].push_back(r);
        for (const int atom : rings[r]) {
            // Rings sharing an atom share a system, so an atom placed once is placed
            // in this system.
            if (!placed[static_cast<std::size_t>(atom)]) {
                placed[static_cast<std::size_t>(atom)] = true;
                system.push_back(static_cast<unsigned>(atom));
            }
        }
    }
    // A label whose rings all moved to another system has no rings and no atoms.
    std::erase_if(layout.systems, [](const std::vector<unsigned>& system) { return system.empty(); });
    std::erase_if(layout.rings, [](const std::vector<std::size_t>& rings) { return rings.empty(); });
    return layout;
}

// The selection of every system, found in one walk over the bonds.
std::vector<SystemSelection> selectSystems(const RDKit::ROMol& molecule,
                                           const std::vector<std::vector<unsigned>>& systems)
{
    constexpr std::size_t kNoSystem = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> systemOfAtom(molecule.getNumAtoms(), kNoSystem);
    std::vector<SystemSelection> selections;
    selections.reserve(systems.size());
    for (std::size_t s = 0; s < systems.size(); ++s) {
        selections.push_back({boost::dynamic_bitset<>(molecule.getNumAtoms()),
                              boost::dynamic_bitset<>(molecule.getNumBonds()), false});
        for (const unsigned atom : systems[s]) {
            selections[s].atoms.set(atom);
            systemOfAtom[atom] = s;
        }
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        const std::size_t s = systemOfAtom[bond->getBeginAtomIdx()];
        if (s != kNoSystem && s == systemOfAtom[bond->getEndAtomIdx()]) {
            selections[s].bonds.set(bond->getIdx());
            selections[s].hasAromaticBond |= bond->getBondType() == RDKit::Bond::AROMATIC;
        }
    }
    return selections;
}

// Raises when the system has no Kekulé form.
void kekulizeSystem(RDKit::RWMol& molecule, const SystemSelection& selection)
{
    RDKit::MolOps::details::KekulizeFragment(molecule, selection.atoms, selection.bonds, true,
                                             kMaxKekuleBackTracks);
}

// What the library's Kekulé assignment may have written to the selection when it
// raises, and, when asked, to the atoms' hydrogens: its marking step drops the
// one explicit hydrogen of a neutral aromatic nitrogen or phosphorus before its
// last check, which can still raise.
bool kekulizeRestoring(RDKit::RWMol& molecule, const SystemSelection& selection, bool restoreHydrogens)
{
    // The library finds a bond by index by walking its bond list, so one walk over
    // the bonds beats looking up each selected one.
    std::vector<std::pair<RDKit::Bond*, RDKit::Bond::BondType>> savedBonds;
    for (RDKit::Bond* bond : molecule.bonds()) {
        if (selection.bonds.test(bond->getIdx())) {
            savedBonds.emplace_back(bond, bond->getBondType());
        }
    }
    struct SavedAtom {
        RDKit::Atom* atom;
        bool aromatic;
        unsigned explicitHydrogens;
        bool noImplicit;
    };
    std::vector<SavedAtom> savedAtoms;
    for (auto index = selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
         index = selection.atoms.find_next(index)) {
        RDKit::Atom* atom = molecule.getAtomWithIdx(static_cast<unsigned>(index));
        savedAtoms.push_back({atom, atom->getIsAromatic(), atom->getNumExplicitHs(), atom->getNoImplicit()});
    }
    try {
        kekulizeSystem(molecule, selection);
        return true;
    } catch (const std::exception&) {
        for (const auto& [bond, type] : savedBonds) {
            bond->setBondType(type);
            bond->setIsAromatic(type == RDKit::Bond::AROMATIC);
        }
        for (const SavedAtom& saved : savedAtoms) {
            saved.atom->setIsAromatic(saved.aromatic);
            if (restoreHydrogens && (saved.atom->getNumExplicitHs() != saved.explicitHydrogens ||
                                     saved.atom->getNoImplicit() != saved.noImplicit)) {
                saved.atom->setNumExplicitHs(saved.explicitHydrogens);
                saved.atom->setNoImplicit(saved.noImplicit);
                saved.atom->updatePropertyCache(false);
            }
        }
        return false;
    }
}

}  // namespace

std::vector<RDKit::Bond::BondType> libraryBondTypes(const RDKit::ROMol& molecule)
{
    std::vector<RDKit::Bond::BondType> types;
    types.reserve(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        types.push_back(bond->getBondType());
    }
    return types;
}

bool kekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection)
{
    constexpr bool kRestoreHydrogens = false;
    return kekulizeRestoring(molecule, selection, kRestoreHydrogens);
}

bool tryKekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection)
{
    constexpr bool kRestoreHydrogens = true;
    return kekulizeRestoring(molecule, selection, kRestoreHydrogens);
}

AromaticSystems aromaticSystemsAmong(const RDKit::ROMol& molecule, std::vector<std::vector<unsigned>> systems)
{
    AromaticSystems aromatic{
        {},
        {},
        {},
        {boost::dynamic_bitset<>(molecule.getNumAtoms()), boost::dynamic_bitset<>(molecule.getNumBonds()), false}};
    std::vector<SystemSelection> selections = selectSystems(molecule, systems);
    for (std::size_t s = 0; s < systems.size(); ++s) {
        if (!selections[s].hasAromaticBond) {
            continue;
        }
        aromatic.all.atoms |= selections[s].atoms;
        aromatic.all.bonds |= selections[s].bonds;
        aromatic.all.hasAromaticBond = true;
        aromatic.systems.push_back(std::move(systems[s]));
        aromatic.selections.push_back(std::move(selections[s]));
        aromatic.positions.push_back(s);
    }
    return aromatic;
}

AromaticSystems aromaticSystemsOf(const RDKit::ROMol& molecule)
{
    return aromaticSystemsAmong(molecule, ringSystems(molecule));
}

std::vector<std::vector<unsigned>> ringSystems(const RDKit::ROMol& molecule)
{
    if (molecule.getRingInfo()->isInitialized()) {
        return systemsOfRings(molecule.getRingInfo()->atomRings()).systems;
    }
    RDKit::RWMol copy(molecule);
    RDKit::MolOps::symmetrizeSSSR(copy);
    return systemsOfRings(copy.getRingInfo()->atomRings()).systems;
}

RingSystemLayout ringSystemLayout(const RDKit::RingInfo& rings)
{
    return systemsOfRings(rings.atomRings());
}

void kekulizeSystems(RDKit::RWMol& molecule, const AromaticSystems& aromatic, bool shortcuts)
{
    if (!aromatic.all.hasAromaticBond || (shortcuts && tryKekulizeInPlace(molecule, aromatic.all))) {
        return;
    }
    for (const SystemSelection& selection : aromatic.selections) {
        kekulizeInPlace(molecule, selection);
    }
}

void kekulizeRingSystems(RDKit::RWMol& molecule, bool shortcuts)
{
    kekulizeSystems(molecule, aromaticSystemsOf(molecule), shortcuts);
}

}  // namespace core
