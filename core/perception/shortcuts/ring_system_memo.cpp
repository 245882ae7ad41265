/*
 * Builds the integer keys under which perception's per-system results are remembered, and prepares
 * molecules for restricted runs. appendRingSystemKey flattens a system's rings, atoms, bonds and
 * outside neighbours into one sequence, and RingSystemMemo looks up and stores entries by that
 * sequence. installRings narrows the molecule's ring information to chosen rings, and
 * updateAtomCaches refreshes the caches the library's steps read.
 */
#include "core/perception/shortcuts/ring_system_memo.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

using Key = RingSystemMemo::Key;

void appendAtom(Key& key, const RDKit::Atom& atom)
{
    // Eight values per atom in fixed order: element, charge, explicit hydrogens, no-implicit flag,
    // radicals, aromatic flag, isotope and degree.
    key.insert(key.end(),
               {atom.getAtomicNum(), atom.getFormalCharge(), atom.getNumExplicitHs(), atom.getNoImplicit() ? 1 : 0,
                atom.getNumRadicalElectrons(), atom.getIsAromatic() ? 1 : 0, atom.getIsotope(), atom.getDegree()});
}

}  // namespace

void appendRingSystemKey(RingSystemMemo::Key& key, const RDKit::ROMol& molecule, const RDKit::RingInfo& rings,
                         const RingSystemParts& system, const std::vector<std::size_t>& systemOfAtom,
                         std::size_t position, const PerceptionInputs* inputs)
{
    // Bonds go into the key by their rank among the bonds it names: a retype, which
    // moves one bond to the end of the bond list and every later one a place back,
    // leaves the key of a system away from that bond as it was. The library's steps
    // read bond indexes only for the order in which they walk the bonds.
    thread_local std::vector<unsigned> named;  // room reused from system to system
    // The buffer is thread-local, so threads building keys never share it.
    named.clear();
    for (const std::size_t ring : system.rings) {
        const std::vector<int>& bonds = rings.bondRings()[ring];
        named.insert(named.end(), bonds.begin(), bonds.end());
    }
    for (const unsigned index : system.atoms) {
        for (const RDKit::Bond* bond : molecule.atomBonds(molecule.getAtomWithIdx(index))) {
            named.push_back(bond->getIdx());
        }
    }
    // Sorting and deduplicating let rankOf use binary search, and a ring bond also met at an atom
    // counts once. Named bonds 4, 9, 9, 12 become 4, 9, 12, so bond 12 gets rank 2.
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    const auto rankOf = [&](unsigned bond) {
        return static_cast<std::int64_t>(std::lower_bound(named.begin(), named.end(), bond) - named.begin());
    };

    for (const std::size_t ring : system.rings) {
        const std::vector<int>& atoms = rings.atomRings()[ring];
        const std::vector<int>& bonds = rings.bondRings()[ring];
        // Each ring leads with its size so that neighbouring rings' atom lists stay
        // distinguishable. Atoms go in by index, bonds by rank.
        key.push_back(static_cast<std::int64_t>(atoms.size()));
        key.insert(key.end(), atoms.begin(), atoms.end());
        for (const int bond : bonds) {
            key.push_back(rankOf(static_cast<unsigned>(bond)));
        }
    }
    // Sizes and indexes are never negative, so -1 cleanly separates the ring part from the atom
    // part.
    key.push_back(-1);
    for (const unsigned index : system.atoms) {
        const RDKit::Atom& atom = *molecule.getAtomWithIdx(index);
        appendAtom(key, atom);
        if (inputs != nullptr) {
            const auto count = inputs->overriddenCounts.find(index);
            // -1 marks an atom with no override, which stays distinct from an override of zero
            // hydrogens.
            key.push_back(count == inputs->overriddenCounts.end() ? -1 : static_cast<std::int64_t>(count->second));
            key.push_back(inputs->preferred.contains(index) ? 1 : 0);
        }
        for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
            const RDKit::Atom& other = *bond->getOtherAtom(&atom);
            // The neighbour's index is absolute rather than ranked, and the bond direction goes in
            // as well as the type.
            key.insert(key.end(), {rankOf(bond->getIdx()), other.getIdx(), bond->getBondType(),
                                   bond->getIsAromatic() ? 1 : 0, bond->getBondDir()});
            // A neighbour outside this system is described in full; atoms of this system get their
            // description in their own turn.
            if (systemOfAtom[other.getIdx()] != position) {
                appendAtom(key, other);
            }
        }
    }
}

void installRings(RDKit::RWMol& molecule, const RDKit::RingInfo& allRings, std::vector<std::size_t> ringIndexes)
{
    // Taken by value and sorted so rings go in ascending index order whatever order the caller
    // passes.
    std::sort(ringIndexes.begin(), ringIndexes.end());
    RDKit::RingInfo& restricted = *molecule.getRingInfo();
    // Reset and then initialized, so rings held before are dropped.
    restricted.reset();
    restricted.initialize();
    for (const std::size_t ring : ringIndexes) {
        restricted.addRing(allRings.atomRings()[ring], allRings.bondRings()[ring]);
    }
}

void updateAtomCaches(RDKit::RWMol& molecule, std::span<const unsigned> atoms)
{
    for (const unsigned index : atoms) {
        RDKit::Atom* atom = molecule.getAtomWithIdx(index);
        // A non-strict refresh, so an unusual valence does not throw here.
        atom->updatePropertyCache(false);
        for (RDKit::Atom* neighbour : molecule.atomNeighbors(atom)) {
            neighbour->updatePropertyCache(false);
        }
    }
}

RingSystemMemo::Entry* RingSystemMemo::find(KeyView key)
{
    const auto found = entries.find(key);
    // The pointer stays valid until that entry is erased, for example when older runs are
    // forgotten.
    return found == entries.end() ? nullptr : &found->second;
}

void RingSystemMemo::remember(KeyView key, Entry entry)
{
    // emplace keeps an entry already under the same key, so remembering a key twice keeps the
    // first entry.
    entries.emplace(Key(key.begin(), key.end()), std::move(entry));
}

}  // namespace core
