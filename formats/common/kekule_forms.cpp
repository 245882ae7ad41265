#include "formats/common/kekule_forms.h"

#include "core/model/structure.h"
#include "core/perception/aromatic_systems.h"
#include "formats/common/read_back_refusal.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <vector>

namespace formats_common {

namespace {

std::vector<unsigned int> aromaticRingAtoms(const RDKit::ROMol& molecule)
{
    std::vector<unsigned int> atoms;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getIsAromatic() && molecule.getRingInfo()->numAtomRings(atom->getIdx()) > 0) {
            atoms.push_back(atom->getIdx());
        }
    }
    return atoms;
}

}  // namespace

std::optional<std::string> missingKekuleFormRefusal(const core::Structure& structure, std::string_view formatName)
{
    // The rings found afresh, as a reader finds them in the molecule it builds.
    RDKit::RWMol copy(structure.molecule);
    copy.updatePropertyCache(false);
    RDKit::MolOps::findSSSR(copy);
    // The canvas's own Kekulé step, ring system by ring system: it answers for a
    // large system without a form from the pairing of its atoms, where the library
    // back-tracks through the whole system first (minutes for a sheet of thousands).
    constexpr bool kShortcuts = true;
    core::kekulizeRingSystems(copy, kShortcuts);
    if (const std::vector<unsigned int> unformed = aromaticRingAtoms(copy); !unformed.empty()) {
        return readBackRefusal(structure, copy, RDKit::KekulizeException("no Kekulé form", unformed), formatName);
    }
    try {
        // Only aromatic atoms in no ring are left, which the library names at once.
        RDKit::MolOps::Kekulize(copy);
    } catch (const RDKit::MolSanitizeException& failure) {
        return readBackRefusal(structure, copy, failure, formatName);
    }
    return std::nullopt;
}

}  // namespace formats_common
