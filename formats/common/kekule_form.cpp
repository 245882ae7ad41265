#include "formats/common/kekule_form.h"

#include "core/model/structure.h"
#include "core/perception/aromatic_systems.h"
#include "formats/common/read_back_refusal.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <memory>
#include <vector>

namespace formats_common {

namespace {

constexpr unsigned int kMostKekuleBacktracks = 100;

bool losesAromaticBonds(const RDKit::ROMol& molecule, const RDKit::ROMol& kekule)
{
    RDKit::RWMol perceived(kekule);
    perceived.updatePropertyCache(false);
    RDKit::MolOps::setAromaticity(perceived);
    for (const RDKit::Bond* bond : molecule.bonds()) {
        if (bond->getIsAromatic() && !perceived.getBondWithIdx(bond->getIdx())->getIsAromatic()) {
            return true;
        }
    }
    return false;
}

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

std::unique_ptr<RDKit::RWMol> kekuleForm(const RDKit::ROMol& molecule)
{
    auto kekule = std::make_unique<RDKit::RWMol>(molecule);
    try {
        constexpr bool kClearAromaticFlags = true;
        RDKit::MolOps::Kekulize(*kekule, kClearAromaticFlags, kMostKekuleBacktracks);
    } catch (const RDKit::KekulizeException&) {
        return nullptr;
    }
    return kekule;
}

bool kekuleFormLosesAromaticBonds(const RDKit::ROMol& molecule)
{
    const std::unique_ptr<RDKit::RWMol> kekule = kekuleForm(molecule);
    return kekule && losesAromaticBonds(molecule, *kekule);
}

std::optional<std::string> lostAromaticRingRefusal(const RDKit::ROMol& molecule, std::string_view formatName)
{
    if (!kekuleFormLosesAromaticBonds(molecule)) {
        return std::nullopt;
    }
    return "This structure has a ring drawn aromatic that is not aromatic in its alternating single/double form, "
           "which Tessaform cannot read back from " +
           std::string(formatName) + ", so it was not saved.";
}

void kekulizeWhereAFormExists(RDKit::RWMol& molecule)
{
    const std::unique_ptr<RDKit::RWMol> kekule = kekuleForm(molecule);
    if (kekule && !losesAromaticBonds(molecule, *kekule)) {
        // Copy-assigned: assigning a molecule by move would leak the atoms it replaces.
        molecule = *kekule;
    }
}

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
    core::kekulizeEveryAromaticSystem(copy, kShortcuts);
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
