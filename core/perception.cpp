#include "core/perception.h"

#include "core/structure.h"

namespace core {
namespace {

bool hasAromaticBond(const RDKit::RWMol& molecule, const RDKit::Atom& atom) {
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if (bond->getBondType() == RDKit::Bond::AROMATIC) {
            return true;
        }
    }
    return false;
}

}  // namespace

void refreshAtomAromaticFlag(RDKit::RWMol& molecule, unsigned atomIndex) {
    RDKit::Atom* atom = molecule.getAtomWithIdx(atomIndex);
    atom->setIsAromatic(hasAromaticBond(molecule, *atom));
}

void refreshAtomAromaticFlags(RDKit::RWMol& molecule) {
    for (RDKit::Atom* atom : molecule.atoms()) {
        atom->setIsAromatic(hasAromaticBond(molecule, *atom));
    }
}

PerceptionDelta Structure::perceiveAromaticity() {
    return {};
}

void Structure::applyAutomaticHydrogens(const HydrogenCountMap& newHydrogens) {
    for (const auto& [id, count] : automaticHydrogens) {
        if (newHydrogens.contains(id)) {
            continue;
        }
        const auto index = atomIndexById.find(id);
        const AtomRecord* record = findAtom(id);
        // An atom's own hydrogen override stays in force.
        if (index == atomIndexById.end() || (record != nullptr && record->overrides.implicitHCount)) {
            continue;
        }
        RDKit::Atom* atom = molecule.getAtomWithIdx(index->second);
        atom->setNumExplicitHs(0);
        atom->setNoImplicit(false);
    }
    for (const auto& [id, count] : newHydrogens) {
        const auto index = atomIndexById.find(id);
        if (index == atomIndexById.end()) {
            continue;
        }
        RDKit::Atom* atom = molecule.getAtomWithIdx(index->second);
        atom->setNumExplicitHs(count);
        atom->setNoImplicit(true);
    }
}

void Structure::applyPerceptionDelta(const PerceptionDelta& delta) {
    for (const auto& [id, type] : delta.previousBondTypes) {
        const auto record = bonds.find(id);
        const auto index = bondIndexById.find(id);
        if (record == bonds.end() || index == bondIndexById.end()) {
            continue;
        }
        record->second.type = type;
        setLibraryBondType(*molecule.getBondWithIdx(index->second), type);
    }
    kekuleTypes = delta.previousKekuleTypes;
    refreshAtomAromaticFlags(molecule);
    applyAutomaticHydrogens(delta.previousAutomaticHydrogens);
    automaticHydrogens = delta.previousAutomaticHydrogens;
    overriddenAutomaticHydrogens = delta.previousOverriddenAutomaticHydrogens;
}

}  // namespace core
