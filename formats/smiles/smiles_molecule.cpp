#include "formats/smiles/smiles_molecule.h"

#include "formats/common/aromatic_input.h"
#include "formats/common/molecule_sanitising.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <exception>
#include <memory>

namespace formats_smiles {

namespace {

// The library's reading of a SMILES, step by step as its parser takes them with its
// default parameters, so that the bonds written aromatic can be told apart before
// sanitising kekulizes them: explicit hydrogen atoms folded into their neighbours'
// counts, every sanitisation operation, then stereochemistry with clean-up.
std::unique_ptr<RDKit::RWMol> readAsTheLibraryDoes(const std::string& smiles)
{
    RDKit::SmilesParserParams asWritten;
    asWritten.sanitize = false;
    asWritten.removeHs = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, asWritten));
    if (!molecule) {
        return nullptr;
    }
    constexpr bool kImplicitOnly = false;
    constexpr bool kUpdateExplicitCount = true;
    constexpr bool kSanitize = false;
    RDKit::MolOps::removeHs(*molecule, kImplicitOnly, kUpdateExplicitCount, kSanitize);
    const std::vector<unsigned int> writtenAromatic = formats_common::aromaticBondIndexes(*molecule);
    formats_common::sanitizeKeepingRingsTheEditorForms(*molecule, RDKit::MolOps::SANITIZE_ALL);
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    constexpr bool kFlagPossibleStereoCenters = true;
    RDKit::MolOps::assignStereochemistry(*molecule, kCleanIt, kForce, kFlagPossibleStereoCenters);
    formats_common::restoreWrittenAromaticRingBonds(*molecule, writtenAromatic);
    return molecule;
}

}  // namespace

std::optional<core::LayoutJob> layoutJobFromSmiles(const std::string& smiles)
{
    try {
        std::unique_ptr<RDKit::RWMol> molecule = readAsTheLibraryDoes(smiles);
        if (!molecule) {
            return std::nullopt;
        }
        return core::LayoutJob{std::move(molecule)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace formats_smiles
