/*
 * Builds the names refusal sentences use: a molecule by its place only when the file holds
 * several, an atom by its quoted id or else its one-based place.
 */
#include "formats/cml/cml_records.h"

#include "formats/common/quoted_text.h"

namespace formats_cml {

std::string describeMolecule(std::size_t index, std::size_t moleculeCount)
{
    return moleculeCount == 1 ? "This file" : "Molecule " + std::to_string(index + 1) + " of this file";
}

std::string describeAtom(const CmlAtom& atom, std::size_t index)
{
    return atom.id.empty() ? "atom " + std::to_string(index + 1)
                           : "atom " + formats_common::quotedFileText(atom.id);
}

}  // namespace formats_cml
