#pragma once

#include <string>

namespace RDKit {
class RWMol;
}

namespace formats_mol {

// Takes the "either cis or trans" mark off every double bond that carries it and
// returns how many did. A drawing has no such bond: each shows the geometry its
// coordinates give, and the user is told so.
unsigned int clearEitherDoubleBonds(RDKit::RWMol& molecule);

// The note for the cleared bonds of one record; the count must not be 0.
std::string eitherDoubleBondNote(int recordNumber, unsigned int count);

}  // namespace formats_mol
