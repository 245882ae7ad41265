#pragma once

#include <GraphMol/MolOps.h>

namespace RDKit {
class RWMol;
}

// Sanitising the molecules the readers build from a file's own atoms and bonds,
// with the operation sets they use. Every function throws what sanitisation throws.
namespace formats_common {

// Every sanitisation step but radical detection: a file's radicals stay as drawn.
constexpr unsigned int kSanitizeAllButRadicals =
    RDKit::MolOps::SANITIZE_ALL ^ RDKit::MolOps::SANITIZE_FINDRADICALS;
// As above, and without kekulisation: for aromatic rings a file draws with no
// Kekulé form.
constexpr unsigned int kSanitizeAllButRadicalsAndKekulize =
    kSanitizeAllButRadicals ^ RDKit::MolOps::SANITIZE_KEKULIZE;

// The library's sanitisation with the given operations, after a lenient update of
// the property cache.
void sanitizeWithOperations(RDKit::RWMol& molecule, unsigned int operations);

// Sanitises a molecule built from a file: all steps but radical detection on a copy
// that then replaces it. A neutral nitrogen with four bonds is read as the charged
// one first (chargeFourBondNitrogens). An aromatic ring with no Kekulé form is kept
// aromatic when the file itself drew aromatic bonds; otherwise, and for every other
// failure, the library's exception passes on for the reader to explain.
void sanitizeBuiltMolecule(RDKit::RWMol& molecule, bool fileGaveAromaticBond);

// Sanitises a molecule as read, with the given operations, on a copy that then
// replaces it. An aromatic ring the library finds no Kekulé form for (pyrrole
// written without its NH) is kept aromatic, the molecule sanitised without
// kekulisation, where the editor gives the ring a form with hydrogens of its own,
// as it does to the same ring drawn; otherwise, and for every other failure, the
// library's exception passes on.
void sanitizeKeepingRingsTheEditorForms(RDKit::RWMol& molecule, unsigned int operations);

}  // namespace formats_common
