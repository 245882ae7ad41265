#pragma once

#include "core/cancellation.h"
#include "core/parsed_structure.h"

#include <memory>
#include <optional>
#include <string>

namespace RDKit {
class RWMol;
}

namespace core {

// A molecule waiting for its 2D layout. It owns the molecule outright, so it can be
// handed to a worker thread.
struct LayoutJob {
    std::unique_ptr<RDKit::RWMol> molecule;
};

// Parses the whole text as SMILES (sanitised); none when the library cannot read it.
std::optional<LayoutJob> layoutJobFromSmiles(const std::string& text);

// Reads an InChI string ("InChI=..." only); none when the library cannot read it.
// The InChI library is not re-entrant: GUI thread only.
std::optional<LayoutJob> layoutJobFromInchi(const std::string& text);

// Clears each atom's pinned hydrogen settings where the library computes the same
// count by itself, so that only the counts that matter travel as overrides.
void dropRedundantHydrogenSettings(RDKit::RWMol& molecule);

// Lays the molecule out, marks wedges and hashes from the new coordinates and
// converts it. The flag is read once, before anything starts; a run never raises
// and gives an empty structure on any failure.
ParsedStructure runLayoutJob(LayoutJob job, CancellationFlag flag);

}  // namespace core
