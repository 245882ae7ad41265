/*
 * Builds one call's index of ring systems by mapping each atom to its system and gathering each
 * system's inner bonds. The systems' keys are laid end to end in one buffer with start offsets.
 * installRingsOf narrows the molecule's rings to the chosen systems.
 */
#include "core/perception/shortcuts/keyed_ring_systems.h"

#include <limits>
#include <utility>

namespace core {
namespace {

constexpr std::size_t kNoSystem = std::numeric_limits<std::size_t>::max();

bool isAromatic(const RDKit::Bond& bond)
{
    // Either the flag or the aromatic bond type counts.
    return bond.getIsAromatic() || bond.getBondType() == RDKit::Bond::AROMATIC;
}

}  // namespace

bool KeyedRingSystems::key(RDKit::RWMol& molecule, const RDKit::RingInfo& rings)
{
    layout = ringSystemLayout(rings);
    systemOfAtom.assign(molecule.getNumAtoms(), kNoSystem);
    for (std::size_t s = 0; s < layout.systems.size(); ++s) {
        for (const unsigned atom : layout.systems[s]) {
            systemOfAtom[atom] = s;
        }
    }
    for (const RDKit::Atom* atom : molecule.atoms()) {
        // Keying stops here, leaving the bonds and keys of the earlier molecule in place.
        if (atom->getIsAromatic() && systemOfAtom[atom->getIdx()] == kNoSystem) {
            return false;
        }
    }
    bonds.assign(layout.systems.size(), {});
    for (RDKit::Bond* bond : molecule.bonds()) {
        const std::size_t s = systemOfAtom[bond->getBeginAtomIdx()];
        // A bond belongs to a system only when both ends lie in the same one. A bond between
        // systems or outside them is allowed unless aromatic.
        if (s != kNoSystem && s == systemOfAtom[bond->getEndAtomIdx()]) {
            bonds[s].push_back(bond);
        } else if (isAromatic(*bond)) {
            return false;
        }
    }
    keys.clear();
    keyBegins.clear();
    for (std::size_t s = 0; s < layout.systems.size(); ++s) {
        keyBegins.push_back(keys.size());
        appendRingSystemKey(keys, molecule, rings, {layout.systems[s], layout.rings[s]}, systemOfAtom, s, nullptr);
    }
    // This closing offset lets keyOf(s) span keyBegins[s] to keyBegins[s+1]. With keys of 5 and 3
    // values, keyBegins is 0, 5, 8.
    keyBegins.push_back(keys.size());
    return true;
}

void KeyedRingSystems::installRingsOf(RDKit::RWMol& molecule, const RDKit::RingInfo& allRings,
                                      const std::vector<std::size_t>& systems) const
{
    std::vector<std::size_t> rings;
    for (const std::size_t s : systems) {
        rings.insert(rings.end(), layout.rings[s].begin(), layout.rings[s].end());
    }
    installRings(molecule, allRings, std::move(rings));
}

}  // namespace core
