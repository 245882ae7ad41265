#pragma once

#include <GraphMol/Bond.h>

#include <vector>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

namespace core {

// The cis/trans of a double bond as an InChI's parity states it: the bond, a
// neighbour of each end, and whether those two lie on the same side or not.
struct StatedDoubleBond {
    unsigned bond = 0;
    unsigned beginNeighbour = 0;
    unsigned endNeighbour = 0;
    RDKit::Bond::BondStereo stereo = RDKit::Bond::STEREONONE;
};

// The double bonds of the molecule with a cis or trans and a neighbour of each
// end to state it by.
std::vector<StatedDoubleBond> statedDoubleBonds(const RDKit::ROMol& molecule);

// Puts back the stated cis/trans that the chemistry library's stereo perception
// took away. The library ranks the neighbours of each end by the graph alone, so
// where the two ring neighbours of a quinoid ring's atom differ only by the
// geometry of the double bond at the ring's far end (a quinone methide imine, an
// aminotriphenylmethane dye), it finds both ends symmetric, calls neither bond
// stereo and leaves the geometry to the layout. The InChI states both, and both
// are kept, on any bond that is still a double bond, not aromatic, with both
// neighbours still bonded to its ends. Indexes are those of the molecule the
// stereo was taken from; no atom may have been removed in between.
void restateDoubleBonds(RDKit::RWMol& molecule, const std::vector<StatedDoubleBond>& stated);

}  // namespace core
