/*
 * Runs the library's Kekulé assignment on chosen ring systems alone. Their atoms and bonds are
 * marked in molecule-wide bitsets, their atom caches are refreshed, and only their rings are
 * installed before kekulizeChosen. RingSystemsBefore records bond types and atom hydrogen settings
 * so a failed assignment can be undone. kekulizeRingSystemsOneByOne takes a record, tries one
 * system and puts it back when the attempt throws.
 */
#include "core/perception/shortcuts/ring_system_kekule.h"

#include <exception>

#include <boost/dynamic_bitset.hpp>

#include "core/model/kekule_assignment.h"

namespace core {

void kekulizeRingSystems(RDKit::RWMol& molecule, const KeyedRingSystems& systems, const RDKit::RingInfo& allRings,
                         const std::vector<std::size_t>& which)
{
    // Bits are indexed by atom and bond index across the whole molecule; only the chosen systems'
    // members are set.
    boost::dynamic_bitset<> atoms(molecule.getNumAtoms());
    boost::dynamic_bitset<> bonds(molecule.getNumBonds());
    for (const std::size_t s : which) {
        for (const unsigned atom : systems.layout.systems[s]) {
            atoms.set(atom);
        }
        for (const RDKit::Bond* bond : systems.bonds[s]) {
            bonds.set(bond->getIdx());
        }
        // Caches of the system's atoms and their neighbours are refreshed before the assignment
        // reads them.
        updateAtomCaches(molecule, systems.layout.systems[s]);
    }
    // This replaces the molecule's ring information, which is why the full set arrives separately
    // in allRings.
    systems.installRingsOf(molecule, allRings, which);
    constexpr bool kMarkAtomsBonds = false;
    kekulizeChosen(molecule, atoms, bonds, kMarkAtomsBonds, kDrawnKekuleBackTracks);
}

RingSystemsBefore::RingSystemsBefore(RDKit::RWMol& molecule, const KeyedRingSystems& systems,
                                     const std::vector<std::size_t>& which)
{
    for (const std::size_t s : which) {
        for (RDKit::Bond* bond : systems.bonds[s]) {
            bonds.emplace_back(bond, bond->getBondType());
        }
        for (const unsigned index : systems.layout.systems[s]) {
            RDKit::Atom* atom = molecule.getAtomWithIdx(index);
            // Explicit hydrogens and the no-implicit flag are the atom settings the assignment may
            // change.
            atoms.push_back({atom, atom->getNumExplicitHs(), atom->getNoImplicit()});
        }
    }
}

void RingSystemsBefore::putBack() const
{
    for (const auto& [bond, type] : bonds) {
        bond->setBondType(type);
    }
    for (const AtomBefore& before : atoms) {
        before.atom->setNumExplicitHs(before.explicitHydrogens);
        before.atom->setNoImplicit(before.noImplicit);
    }
}

std::vector<std::size_t> kekulizeRingSystemsOneByOne(RDKit::RWMol& molecule, const KeyedRingSystems& systems,
                                                     const RDKit::RingInfo& allRings,
                                                     const std::vector<std::size_t>& which)
{
    std::vector<std::size_t> withoutKekuleForm;
    for (const std::size_t s : which) {
        // One record per system, taken just before its try, so putBack reverts only that system.
        const RingSystemsBefore before(molecule, systems, {s});
        try {
            kekulizeRingSystems(molecule, systems, allRings, {s});
        } catch (const std::exception&) {
            before.putBack();
            withoutKekuleForm.push_back(s);
        }
    }
    return withoutKekuleForm;
}

}  // namespace core
