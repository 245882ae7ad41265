/*
 * Kekulizes only the chosen atoms and bonds. With the pinned library series it calls the library's
 * restricted routine directly. With another series it copies the molecule and strips aromaticity
 * and wedge directions outside the choice in the copy. It then kekulizes the whole copy and writes
 * the chosen bonds' types and flags, and the chosen atoms' aromatic and hydrogen settings, back
 * into the caller's molecule.
 */
#include "core/model/kekule_assignment.h"

#include <GraphMol/MolOps.h>

#include "core/model/chemistry_versions.h"

namespace core {
namespace {

void kekulizeThroughWholeMolecule(RDKit::RWMol& molecule, const boost::dynamic_bitset<>& atoms,
                                  const boost::dynamic_bitset<>& bonds, bool markAtomsBonds,
                                  unsigned maxBackTracks)
{
    // The library's assignment first works out the chosen atoms' implicit valences
    // in place, and callers read them.
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (atoms.test(atom->getIdx())) {
            // This runs on the caller's molecule, not on the copy, so these valences stay where
            // callers read them.
            atom->calcImplicitValence(false);
        }
    }
    // The copy takes every change made outside the choice, so the caller's other bonds keep their
    // types, aromatic flags and directions.
    RDKit::RWMol alone(molecule);
    // Outside the choice nothing is aromatic, and no wedge starts a walk through it.
    for (RDKit::Bond* bond : alone.bonds()) {
        if (bonds.test(bond->getIdx())) {
            continue;
        }
        bond->setBondDir(RDKit::Bond::NONE);
        if (bond->getIsAromatic()) {
            bond->setIsAromatic(false);
            if (bond->getBondType() == RDKit::Bond::AROMATIC) {
                // An aromatic-typed bond outside the choice becomes single, so the whole-molecule
                // pass has nothing to assign there.
                bond->setBondType(RDKit::Bond::SINGLE);
            }
        }
    }
    for (RDKit::Atom* atom : alone.atoms()) {
        if (!atoms.test(atom->getIdx())) {
            atom->setIsAromatic(false);
        }
    }
    // If this raises, the only writes already made to the caller's molecule are the valences
    // computed above.
    RDKit::MolOps::Kekulize(alone, markAtomsBonds, maxBackTracks);
    for (RDKit::Bond* bond : molecule.bonds()) {
        if (bonds.test(bond->getIdx())) {
            // The indexes match because the copy holds the same atoms and bonds in the same order.
            const RDKit::Bond* assigned = alone.getBondWithIdx(bond->getIdx());
            bond->setBondType(assigned->getBondType());
            bond->setIsAromatic(assigned->getIsAromatic());
        }
    }
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (!atoms.test(atom->getIdx())) {
            continue;
        }
        const RDKit::Atom* assigned = alone.getAtomWithIdx(atom->getIdx());
        atom->setIsAromatic(assigned->getIsAromatic());
        // The property cache is refreshed only where the explicit hydrogen count or the
        // no-implicit flag changed. Other chosen atoms keep their cached values.
        if (atom->getNumExplicitHs() != assigned->getNumExplicitHs() ||
            atom->getNoImplicit() != assigned->getNoImplicit()) {
            atom->setNumExplicitHs(assigned->getNumExplicitHs());
            atom->setNoImplicit(assigned->getNoImplicit());
            atom->updatePropertyCache(false);
        }
    }
}

}  // namespace

void kekulizeChosen(RDKit::RWMol& molecule, const boost::dynamic_bitset<>& atoms,
                    const boost::dynamic_bitset<>& bonds, bool markAtomsBonds, unsigned maxBackTracks)
{
    // The series check is worked out once and then read from an atomic, so this branch costs
    // little on each call.
    if (linkedLibraryIsOfPinnedSeries()) {
        RDKit::MolOps::details::KekulizeFragment(molecule, atoms, bonds, markAtomsBonds, maxBackTracks);
    } else {
        kekulizeThroughWholeMolecule(molecule, atoms, bonds, markAtomsBonds, maxBackTracks);
    }
}

}  // namespace core
