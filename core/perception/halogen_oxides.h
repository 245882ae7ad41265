#pragma once

// The double bonds of halogen oxides and oxyacids, put back where the library's
// clean-up split them into charges.

namespace RDKit {
class RWMol;
}

namespace core {

// Puts back the double bonds of a halogen oxide or oxyacid that the chemistry
// library's clean-up split into charges: [Cl+3]([O-])([O-])([O-])O becomes
// Cl(=O)(=O)(=O)O again, and the same for chlorate, bromate, iodate and their
// kin. The InChI library tells the two forms apart and names perchloric acid by
// the double-bonded one, which is the form every source writes. Only a halogen
// whose neighbours are all oxygen, as the clean-up requires, is touched.
void joinHalogenOxideCharges(RDKit::RWMol& molecule);

}  // namespace core
