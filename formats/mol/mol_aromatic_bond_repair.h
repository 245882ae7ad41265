#pragma once

#include <string>
#include <vector>

namespace RDKit {
class RWMol;
}

namespace formats_mol {

// Indexes of the bonds a record marks aromatic although they lie in no ring. Uses the
// fast ring search and resets the ring information afterwards, so sanitising still
// finds its own rings. Raises what the library raises.
std::vector<unsigned int> aromaticBondsOutsideRings(RDKit::RWMol& molecule);

// Makes the collected bonds that sanitising left aromatic single, keeps the aromatic
// flag only on atoms that still have an aromatic bond, and returns the note that
// tells the user. The collection must not be empty.
std::string repairAromaticBondsOutsideRings(RDKit::RWMol& molecule, const std::vector<unsigned int>& bondIndexes,
                                            int recordNumber);

}  // namespace formats_mol
