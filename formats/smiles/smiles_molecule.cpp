#include "formats/smiles/smiles_molecule.h"

#include "formats/common/aromatic_input.h"
#include "formats/common/molecule_sanitising.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <exception>
#include <memory>
#include <vector>

namespace formats_smiles {

RDKit::SmilesParserParams keepingWrittenHydrogens()
{
    RDKit::SmilesParserParams params;
    params.removeHs = false;
    return params;
}

namespace {

// The SMILES as written, before sanitising, with the atoms of the library's reading
// index for index.
std::unique_ptr<RDKit::RWMol> readAsWritten(const std::string& smiles)
{
    RDKit::SmilesParserParams asWritten = keepingWrittenHydrogens();
    asWritten.sanitize = false;
    return std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(smiles, asWritten));
}

// The library's reading of a SMILES whose aromatic ring it finds no Kekulé form
// for, step by step as its parser takes them, with such a ring kept aromatic where
// the editor gives it a form with hydrogens of its own. Raises the library's
// failure otherwise.
std::unique_ptr<RDKit::RWMol> readKeepingAromaticRings(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule = readAsWritten(smiles);
    if (molecule) {
        formats_common::sanitizeKeepingRingsTheEditorForms(*molecule, RDKit::MolOps::SANITIZE_ALL);
        constexpr bool kCleanIt = true;
        constexpr bool kForce = true;
        constexpr bool kFlagPossibleStereoCenters = true;
        RDKit::MolOps::assignStereochemistry(*molecule, kCleanIt, kForce, kFlagPossibleStereoCenters);
    }
    return molecule;
}

bool sameAtomsAndBonds(const RDKit::ROMol& one, const RDKit::ROMol& other)
{
    if (one.getNumAtoms() != other.getNumAtoms() || one.getNumBonds() != other.getNumBonds()) {
        return false;
    }
    for (const RDKit::Atom* atom : one.atoms()) {
        if (atom->getAtomicNum() != other.getAtomWithIdx(atom->getIdx())->getAtomicNum()) {
            return false;
        }
    }
    for (const RDKit::Bond* bond : one.bonds()) {
        const RDKit::Bond* counterpart = other.getBondWithIdx(bond->getIdx());
        if (bond->getBeginAtomIdx() != counterpart->getBeginAtomIdx() ||
            bond->getEndAtomIdx() != counterpart->getEndAtomIdx()) {
            return false;
        }
    }
    return true;
}

// The bonds the SMILES writes aromatic, by their index in the library's reading;
// none where the text as written does not match the reading atom for atom.
std::vector<unsigned int> writtenAromaticBonds(const std::string& smiles, const RDKit::ROMol& read)
{
    const std::unique_ptr<RDKit::RWMol> written = readAsWritten(smiles);
    if (!written || !sameAtomsAndBonds(*written, read)) {
        return {};
    }
    return formats_common::aromaticBondIndexes(*written);
}

}  // namespace

std::optional<core::LayoutJob> layoutJobFromSmiles(const std::string& smiles)
{
    try {
        std::unique_ptr<RDKit::RWMol> molecule;
        try {
            molecule.reset(RDKit::SmilesToMol(smiles, keepingWrittenHydrogens()));
        } catch (const RDKit::KekulizeException&) {
            molecule = readKeepingAromaticRings(smiles);
        }
        if (!molecule) {
            return std::nullopt;
        }
        formats_common::restoreWrittenAromaticRingBonds(*molecule, writtenAromaticBonds(smiles, *molecule));
        return core::LayoutJob{std::move(molecule)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace formats_smiles
