#pragma once

#include <memory>
#include <string>

namespace RDKit {
class RWMol;
}

namespace core {

// The InChI library gives an InChI's mobile hydrogens to whichever atoms of their
// group its own order reaches first, so paracetamol comes out as an imidic acid
// and uracil as a dihydroxypyrimidine. This gives the chemistry library's
// canonical tautomer of `read`, the molecule the InChI library made of `inchi`
// (ties in the library's score going to the form with more amide N-H), when that
// tautomer has the standard InChI of `read` (so `inchi` may spell its branches in
// any order), and `read` otherwise: for a non-standard InChI or one without mobile
// hydrogens, a tautomer search that outgrows its bounds, or a tautomer of another
// InChI. A double bond of the
// tautomer has the cis/trans `read` gives it and no other. GUI thread only, as
// every call into the InChI library; never raises.
std::unique_ptr<RDKit::RWMol> usualTautomer(std::unique_ptr<RDKit::RWMol> read, const std::string& inchi);

}  // namespace core
