#pragma once

// Molecules for the CDXML tests; documentFromPastedSmiles (parsed_documents.h)
// puts them on a canvas as a paste would.

namespace formats_test {

// A molecule with something for a CDXML file to carry: charges, isotopes, radicals,
// pinned hydrogens, aromatic rings, stereocentres, several fragments.
inline constexpr const char* kCdxmlTableSmiles[] = {
    "CCO",
    "c1ccccc1",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "c1cc[nH]c1",
    "C[C@H](N)C(=O)O",
    "C[C@@H]1CCCC[C@H]1O",
    "F[C@](Cl)(Br)I",
    "C/C=C/C(=O)O",
    "O=[N+]([O-])c1ccccc1",
    "[NH4+].[Cl-]",
    "CC(=O)[O-].[Na+]",
    "[13CH3]C#N",
    "C[CH2]",
    "[CH2].C1=CC=CC1",
    "[O-][Fe+3]([O-])[O-]",
    "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O",
};

}  // namespace formats_test
