#pragma once

#include "formats/cdxml/cdxml_records.h"
#include "formats/common/hydrogen_counts.h"

#include <GraphMol/RWMol.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

// Turning a fragment's checked records into a sanitised chemistry-library molecule
// at the layout bond length, with its wedges and stereocentres.
namespace formats_cdxml {

struct BuiltMolecule {
    std::unique_ptr<RDKit::RWMol> molecule;
    // One per atom, in node order.
    std::vector<formats_common::FileHydrogenCount> hydrogenCounts;
};

// Atom i of the molecule is node i of the fragment, bond j its bond j. Throws a
// Refusal for what the records cannot mean, and the library's own exceptions for
// chemistry it rejects (see describeBuildFailure).
BuiltMolecule buildMolecule(const CdxmlFragment& fragment, const std::string& fragmentName);

// The refusal sentence for a chemistry failure of buildMolecule, naming atoms by
// the ids the file gives them.
std::string describeBuildFailure(const std::exception& failure, const CdxmlFragment& fragment,
                                 const std::string& fragmentName);

}  // namespace formats_cdxml
