#include "formats/common/kekule_form.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

#include <memory>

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

}  // namespace formats_common
