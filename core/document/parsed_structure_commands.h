#pragma once

#include <vector>

namespace core {

class CompositeCommand;
class PlaceAtomCommand;
struct ParsedStructure;

// Where a parsed structure lands: each position p becomes p * scale + (dx, dy).
struct ParsedPlacement {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// Appends to the composite the commands that build the parsed structure: each atom
// placed, its overrides set where it has any, then each bond. Bonds naming an atom
// outside the list are skipped. Returns the placement command of every parsed atom,
// in atom order; their ids are known once the composite has run.
std::vector<PlaceAtomCommand*> addParsedStructureCommands(const ParsedStructure& parsed,
                                                          const ParsedPlacement& placement,
                                                          CompositeCommand& composite);

}  // namespace core
