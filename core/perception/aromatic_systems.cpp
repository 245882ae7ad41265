#include "core/perception/aromatic_systems.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include <boost/dynamic_bitset.hpp>

#include "core/model/kekule_assignment.h"
#include "core/model/ring_systems.h"
#include "core/perception/kekule_pairing.h"

namespace core {
namespace {

constexpr unsigned kMaxKekuleBackTracks = 100;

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
    constexpr bool kMarkAtomsBonds = true;
    kekulizeChosen(molecule, selection.atoms, selection.bonds, kMarkAtomsBonds, kMaxKekuleBackTracks);
}

// What the library's Kekulé assignment may have written to the selection when it
// raises, and, when asked, to the atoms' hydrogens: its marking step drops the
// one explicit hydrogen of a neutral aromatic nitrogen or phosphorus before its
// last check, which can still raise.
bool kekulizeRestoring(RDKit::RWMol& molecule, const SystemSelection& selection, bool restoreHydrogens,
                       bool shortcuts)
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
    const bool kekulized = [&] {
        if (shortcuts && lacksKekuleForm(molecule, selection)) {
            return false;
        }
        try {
            kekulizeSystem(molecule, selection);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }();
    if (!kekulized) {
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
    }
    return kekulized;
}

}  // namespace

LibraryBondTypes libraryBondTypes(const RDKit::ROMol& molecule)
{
    LibraryBondTypes types;
    types.reserve(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        types.push_back(bond->getBondType());
    }
    return types;
}

bool kekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection, bool shortcuts)
{
    constexpr bool kRestoreHydrogens = false;
    return kekulizeRestoring(molecule, selection, kRestoreHydrogens, shortcuts);
}

bool tryKekulizeInPlace(RDKit::RWMol& molecule, const SystemSelection& selection)
{
    constexpr bool kRestoreHydrogens = true;
    constexpr bool kShortcuts = true;
    return kekulizeRestoring(molecule, selection, kRestoreHydrogens, kShortcuts);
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

void kekulizeSystems(RDKit::RWMol& molecule, const AromaticSystems& aromatic, bool shortcuts)
{
    // With one system, trying all at once would try that system twice where it has
    // no Kekulé form, and the library's failure in a large one is its slowest answer.
    if (!aromatic.all.hasAromaticBond ||
        (shortcuts && aromatic.selections.size() > 1 && tryKekulizeInPlace(molecule, aromatic.all))) {
        return;
    }
    for (const SystemSelection& selection : aromatic.selections) {
        kekulizeInPlace(molecule, selection, shortcuts);
    }
}

void kekulizeEveryAromaticSystem(RDKit::RWMol& molecule, bool shortcuts)
{
    kekulizeSystems(molecule, aromaticSystemsOf(molecule), shortcuts);
}

}  // namespace core
