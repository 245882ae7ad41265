#pragma once

// What the editor makes of a parsed structure before anything is placed: the
// structure it would build, with one perception run, away from any document.

#include "core/model/structure_types.h"

#include <vector>

namespace core {

struct ParsedStructure;
struct Structure;

// Builds the parsed structure into an empty scratch structure with the structure's
// own mutators, as a placement builds it through its commands, and perceives once.
// Returns the ids of the parsed atoms, in atom order. Bonds naming an atom outside
// the list are skipped. Raises what the mutators raise.
std::vector<AtomId> buildPerceivedStructure(const ParsedStructure& parsed, Structure& scratch);

// Whether the editor gives every aromatic ring system of the parsed structure an
// alternating single/double form, with the hydrogens it places on such a ring
// itself (the NH of pyrrole drawn without it). False also when the editor cannot
// build the structure.
bool editorFormsEveryAromaticRing(const ParsedStructure& parsed);

}  // namespace core
