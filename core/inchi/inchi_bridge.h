#pragma once

// core/inchi: standard InChI, InChIKeys and structures from InChI through the IUPAC
// library, the molecule it is given, and checks of InChI text before the library
// reads it. Builds on model/ and perception/.

#include <memory>
#include <string>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

// Standard InChI, structures from InChI and InChIKeys through the IUPAC InChI
// library. Not re-entrant: the InChI library keeps global state, so every function
// here must be called from one thread only (the GUI thread). None of them raises.
namespace core {

// The InChI library's return codes that the callers tell apart.
inline constexpr int kInchiOkay = 0;
inline constexpr int kInchiWarning = 1;
inline constexpr int kInchiError = 2;

struct InchiOutput {
    std::string inchi;    // empty on failure
    int returnCode = 0;   // the library's return code
    std::string message;  // the library's message text
    std::string log;
    std::string auxInfo;
};

// Standard InChI without options. Stereo comes from the coordinates and the
// wedge and hash bonds when the molecule has a 2D or 3D conformer that is not all
// zeros; chiral tags and double-bond stereo are passed as 0D parities as well, and
// the library uses those wherever the geometry leaves the stereo open (every
// centre and bond of a molecule without coordinates, a flat centre without a
// wedge). A halogen oxide that the chemistry library's clean-up stored
// with split charges is given with its double bonds, the form the standard InChI
// of perchloric acid and its kin is made from. A molecule the library cannot take (more than 1023 atoms, an atom with
// more than 20 bonds, an aromatic system without a Kekulé form, a mass number it
// cannot record) gives an empty InChI, return code kInchiError and a message that
// says why.
InchiOutput moleculeToInchi(const RDKit::ROMol& molecule);
// moleculeToInchi's answer, its input built on a full copy of the molecule that
// stereo labelling has gone over (inchiLibraryInputOnLabelledCopy).
InchiOutput labelledCopyToInchi(RDKit::RWMol& labelled, const RDKit::ROMol& molecule);

struct InchiParseResult {
    std::unique_ptr<RDKit::RWMol> molecule;  // null on failure
    int returnCode = 0;                      // the library's return code
    std::string message;                     // the library's message, or why the molecule could not be built
    std::string log;
};

// The structure of a standard or non-standard InChI, sanitised and with its
// hydrogens removed (isotopic hydrogens stay as atoms), tetrahedral centres and
// double-bond stereo from the InChI's parities. No molecule unless the library
// answered success or warning, rebuilt the atoms, hydrogens, isotopes and charges
// the InChI states (it says when it did not), and the molecule sanitises. Text that is not laid
// out as an InChI (isWellFormedInchi) never reaches the library and gets return
// code kInchiError.
InchiParseResult parseInchi(const std::string& inchi);

// parseInchi's molecule alone.
std::unique_ptr<RDKit::RWMol> moleculeFromInchi(const std::string& inchi);

// The InChIKey of a standard or non-standard InChI; empty on failure and for
// text that is not laid out as an InChI.
std::string inchiToInchiKey(const std::string& inchi);

}  // namespace core
