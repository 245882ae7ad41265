#pragma once

#include <inchi_api.h>

#include <stdexcept>
#include <vector>

namespace RDKit {
class ROMol;
class RWMol;
}  // namespace RDKit

namespace core {

// What the InChI library is given for a molecule: its atoms with their bonds,
// each bond listed once at its begin atom, and the 0D stereo parities.
struct InchiLibraryInput {
    std::vector<inchi_Atom> atoms;
    std::vector<inchi_Stereo0D> parities;

    // The library's call record over these atoms and parities with the given
    // options. The library reads through its non-const pointers and changes nothing.
    inchi_Input callInput(char* options);
};

// A molecule the library cannot be given; the text says why.
class InchiInputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library's input for the molecule as moleculeToInchi describes it: drawn
// with its Kekulé form and halogen oxides with their double bonds (the chemistry
// library's clean-up splits those into charges), stereo from the coordinates and
// wedges where there are any and from the chiral tags and double-bond stereo as
// parities. Raises InchiInputRefused, and what the chemistry library raises.
InchiLibraryInput inchiLibraryInput(const RDKit::ROMol& molecule);

// The same input, built on a full copy of the molecule that stereo labelling has
// gone over (labelsAnyAtomOnCopy), so that the export needs one copy for both: the
// copy's chiral tags, bond directions and stereo and its ring search are first put
// back as the molecule has them, and nothing else that labelling changes is read
// here.
InchiLibraryInput inchiLibraryInputOnLabelledCopy(RDKit::RWMol& labelled, const RDKit::ROMol& molecule);

}  // namespace core
