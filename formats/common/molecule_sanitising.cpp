/*
 * Runs the library's sanitisation for the readers. Each pass works on a copy that is copy-assigned
 * back only when it succeeds. When kekulisation fails, the fallback runs on the molecule itself
 * without the Kekulé step. That fallback is taken only when the file drew aromatic bonds, or when
 * the editor forms every aromatic ring.
 */
#include "formats/common/molecule_sanitising.h"

#include "formats/common/aromatic_input.h"
#include "formats/common/four_bond_nitrogen.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SanitException.h>

namespace formats_common {

void sanitizeWithOperations(RDKit::RWMol& molecule, unsigned int operations)
{
    molecule.updatePropertyCache(false);
    unsigned int failedOperation = 0;
    // The failed operation reported here goes unread; a failure still reaches the caller as the
    // library's exception.
    RDKit::MolOps::sanitizeMol(molecule, failedOperation, operations);
}

void sanitizeBuiltMolecule(RDKit::RWMol& molecule, bool fileGaveAromaticBond)
{
    chargeFourBondNitrogens(molecule);
    RDKit::RWMol sanitized(molecule);
    try {
        sanitizeWithOperations(sanitized, kSanitizeAllButRadicals);
    } catch (const RDKit::AtomKekulizeException&) {
        throw;
    } catch (const RDKit::KekulizeException&) {
        if (!fileGaveAromaticBond) {
            throw;
        }
        // Same operations minus kekulisation, on the original, since the copy failed.
        sanitizeWithOperations(molecule, kSanitizeAllButRadicalsAndKekulize);
        return;
    }
    // Copy-assigned: assigning a molecule by move would leak the atoms it replaces.
    molecule = sanitized;
}

void sanitizeKeepingRingsTheEditorForms(RDKit::RWMol& molecule, unsigned int operations)
{
    RDKit::RWMol sanitized(molecule);
    try {
        sanitizeWithOperations(sanitized, operations);
    } catch (const RDKit::KekulizeException&) {
        // Here the original is sanitised without the Kekulé step before the editor check, so a
        // rethrow leaves it changed.
        sanitizeWithOperations(molecule, operations & ~RDKit::MolOps::SANITIZE_KEKULIZE);
        if (!editorFormsEveryAromaticRing(molecule)) {
            throw;
        }
        return;
    }
    molecule = sanitized;
}

}  // namespace formats_common
