#pragma once

// Molecules whose standard InChI has mobile hydrogens that the InChI library puts
// where no chemist draws them (an imidic acid, a dihydroxypyrimidine, a thiol),
// with the SMILES of the form a chemist draws. The last two have stereo layers
// that must come through the tautomer search.
namespace test_support {

struct MobileHydrogenCase {
    const char* name;
    const char* inchi;
    const char* usualSmiles;
};

inline constexpr MobileHydrogenCase kMobileHydrogenCases[] = {
    {"paracetamol", "InChI=1S/C8H9NO2/c1-6(10)9-7-2-4-8(11)5-3-7/h2-5,11H,1H3,(H,9,10)", "CC(=O)Nc1ccc(O)cc1"},
    {"acetanilide", "InChI=1S/C8H9NO/c1-7(10)9-8-5-3-2-4-6-8/h2-6H,1H3,(H,9,10)", "CC(=O)Nc1ccccc1"},
    {"uracil", "InChI=1S/C4H4N2O2/c7-3-1-2-5-4(8)6-3/h1-2H,(H2,5,6,7,8)", "O=c1cc[nH]c(=O)[nH]1"},
    {"thymine", "InChI=1S/C5H6N2O2/c1-3-2-6-5(9)7-4(3)8/h2H,1H3,(H2,6,7,8,9)", "Cc1c[nH]c(=O)[nH]c1=O"},
    {"2-pyridone", "InChI=1S/C5H5NO/c7-5-3-1-2-4-6-5/h1-4H,(H,6,7)", "O=c1cccc[nH]1"},
    {"guanine", "InChI=1S/C5H5N5O/c6-5-9-3-2(4(11)10-5)7-1-8-3/h1H,(H4,6,7,8,9,10,11)",
     "Nc1nc2[nH]cnc2c(=O)[nH]1"},
    {"4,5-dimethylthiazole-2(3H)-thione", "InChI=1S/C5H7NS2/c1-3-4(2)8-5(7)6-3/h1-2H3,(H,6,7)",
     "Cc1[nH]c(=S)sc1C"},
    {"(E)-N-methylbut-2-enamide", "InChI=1S/C5H9NO/c1-3-4-5(7)6-2/h3-4H,1-2H3,(H,6,7)/b4-3+", "C/C=C/C(=O)NC"},
    {"L-alanine", "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1", "C[C@H](N)C(=O)O"},
};

}  // namespace test_support
