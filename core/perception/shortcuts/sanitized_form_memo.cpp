#include "core/perception/shortcuts/sanitized_form_memo.h"

#include <utility>

#include <boost/dynamic_bitset.hpp>
#include <GraphMol/MolOps.h>

#include "core/model/chemistry_versions.h"
#include "core/model/kekule_assignment.h"
#include "core/perception/shortcuts/fused_ring_aromaticity.h"

namespace core {

SanitizedFormMemo::Entry SanitizedFormMemo::stateOf(const RDKit::RWMol& copy, std::size_t system) const
{
    Entry entry;
    const std::vector<unsigned>& atoms = systems.layout.systems[system];
    entry.atoms.reserve(atoms.size());
    for (const unsigned index : atoms) {
        const RDKit::Atom& atom = *copy.getAtomWithIdx(index);
        entry.atoms.push_back({atom.getIsAromatic(), atom.getNumRadicalElectrons(), atom.getTotalNumHs()});
    }
    entry.bonds.reserve(systems.bonds[system].size());
    for (const RDKit::Bond* bond : systems.bonds[system]) {
        entry.bonds.push_back({bond->getBondType(), bond->getIsAromatic()});
    }
    return entry;
}

void SanitizedFormMemo::putState(RDKit::RWMol& copy, std::size_t system, const Entry& entry) const
{
    const std::vector<unsigned>& atoms = systems.layout.systems[system];
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        RDKit::Atom* atom = copy.getAtomWithIdx(atoms[i]);
        atom->setIsAromatic(entry.atoms[i].aromatic);
        atom->setNumRadicalElectrons(entry.atoms[i].radicalElectrons);
        atom->setNumExplicitHs(entry.atoms[i].hydrogens);
        atom->setNoImplicit(true);
    }
    const std::vector<RDKit::Bond*>& bonds = systems.bonds[system];
    for (std::size_t i = 0; i < bonds.size(); ++i) {
        bonds[i]->setBondType(entry.bonds[i].type);
        bonds[i]->setIsAromatic(entry.bonds[i].aromatic);
    }
}

bool SanitizedFormMemo::sanitize(RDKit::RWMol& copy)
{
    RDKit::RingInfo allRings = std::move(*copy.getRingInfo());
    if (!systems.key(copy, allRings)) {
        *copy.getRingInfo() = std::move(allRings);
        return false;
    }
    const std::size_t systemCount = systems.layout.systems.size();
    const auto [known, unknown] = systems.lookUp(entries);

    // The library's Kekulé assignment of the unknown systems takes every bond at
    // their atoms, as its whole-molecule run does.
    boost::dynamic_bitset<> atoms(copy.getNumAtoms());
    boost::dynamic_bitset<> bonds(copy.getNumBonds());
    for (const std::size_t s : unknown) {
        for (const unsigned index : systems.layout.systems[s]) {
            atoms.set(index);
            for (const RDKit::Bond* bond : copy.atomBonds(copy.getAtomWithIdx(index))) {
                bonds.set(bond->getIdx());
            }
        }
    }
    systems.installRingsOf(copy, allRings, unknown);
    constexpr bool kMarkAtomsBonds = true;
    kekulizeChosen(copy, atoms, bonds, kMarkAtomsBonds, kDefaultKekuleBackTracks);
    // Radicals and the hydrogen adjustment go atom by atom; on the known systems'
    // atoms they are overwritten below with what their own run gave.
    RDKit::MolOps::assignRadicals(copy);
    if (!unknown.empty()) {
        setAromaticityMirrored(copy);
    }
    RDKit::MolOps::adjustHs(copy);

    // Nothing is remembered before every step is through. A call that finds every
    // system known is part of the run that last added one, so that asking about
    // one state again keeps the previous state's systems.
    const std::uint64_t run = unknown.empty() ? runs.current() : runs.start();
    for (std::size_t s = 0; s < systemCount; ++s) {
        if (known[s] != nullptr) {
            putState(copy, s, *known[s]);
            known[s]->lastRun = run;
            continue;
        }
        Entry entry = stateOf(copy, s);
        entry.lastRun = run;
        const RingSystemMemo::KeyView key = systems.keyOf(s);
        entries.emplace(RingSystemMemo::Key(key.begin(), key.end()), std::move(entry));
    }
    runs.forgetOlder(entries);
    *copy.getRingInfo() = std::move(allRings);
    return true;
}

void sanitizeForAtomCounts(RDKit::RWMol& molecule, RingSearchMemo& ringSearches, SanitizedFormMemo& sanitizedForms)
{
    // The steps are the pinned series' own; another series may take others.
    if (!linkedLibraryIsOfPinnedSeries()) {
        RDKit::MolOps::sanitizeMol(molecule);
        return;
    }
    // The library's own sanitisation clears the ring information before its ring
    // search, so the memo cannot hand it a search: the same steps in its order.
    // The hydrogen adjustment, its last step, reads valences, bonds, charges and
    // aromatic flags only, and leaves every atom's valences worked out; the
    // library checks none of them again, so an atom over-valent only in the
    // Kekulé form keeps its count.
    molecule.clearComputedProps();
    RDKit::MolOps::cleanUp(molecule);
    molecule.updatePropertyCache(true);
    ringSearches.findRings(molecule, RingSearchKind::Symmetrized);
    if (!sanitizedForms.sanitize(molecule)) {
        RDKit::MolOps::Kekulize(molecule);
        RDKit::MolOps::assignRadicals(molecule);
        setAromaticityMirrored(molecule);
        RDKit::MolOps::adjustHs(molecule);
    }
}

}  // namespace core
