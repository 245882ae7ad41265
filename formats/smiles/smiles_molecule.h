#pragma once

#include "core/layout/layout_job.h"

#include <GraphMol/SmilesParse/SmilesParse.h>

#include <optional>
#include <string>

namespace formats_smiles {

// The library's SMILES parameters as every reading of a SMILES uses them: a
// hydrogen written as an atom ([H]C=O, [H][C@@]12...) is an atom of the molecule,
// as the MOL and CML readers keep the hydrogen atoms a file lists, so that what
// comes in is what was written. Hydrogens written as counts ([NH4+]) stay counts.
RDKit::SmilesParserParams keepingWrittenHydrogens();

// One SMILES string read by the library, sanitised, its written hydrogen atoms
// kept, as the SMILES reader and a paste read it; none when the library cannot
// read it. Its rings written aromatic reach the editor aromatic wherever
// sanitising kekulized them out of aromaticity or found no Kekulé form at all, so
// that the editor gives them the hydrogens it gives the same rings drawn (the NH
// of c1ccnc1); a ring the editor gives no form either leaves the SMILES unread.
// Never throws.
std::optional<core::LayoutJob> layoutJobFromSmiles(const std::string& smiles);

}  // namespace formats_smiles
