#pragma once

// Drug-sized molecules with stereocentres, E/Z bonds, charges and fused rings, the
// file-import benchmarks' shared input, and a SMILES-to-2D-molecule helper.

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <array>
#include <memory>

namespace bench {

inline constexpr std::array kDrugMolecules{
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
    "CC(=O)Oc1ccccc1C(=O)O",
    "CC(=O)Nc1ccc(O)cc1",
    "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
    "CC(C)(C)NC[C@H](O)c1ccc(O)c(CO)c1",
    "C[C@H](N)C(=O)N[C@@H](Cc1ccccc1)C(=O)O",
    "O=C(O)/C=C/c1ccc(O)c(O)c1",
    "C[N+](C)(C)CCOC(=O)C.[Cl-]",
    "Clc1ccc2c(c1)C(=NCC(=O)N2)c1ccccc1",
    "CC1(C)S[C@@H]2[C@H](NC(=O)Cc3ccccc3)C(=O)N2[C@H]1C(=O)O",
    "COc1ccc2[nH]cc(CCN(C)C)c2c1",
    "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    "CCN(CC)C(=O)[C@H]1CN(C)[C@@H]2Cc3c[nH]c4cccc(C2=C1)c34",
    "FC(F)(F)c1ccc(Oc2ccc(cc2)[C@@H](CCNC)O)cc1",
    "O=C([O-])c1ccccc1O.[Na+]",
};

// Record i of a file of such molecules, laid out in 2D by the library.
inline std::unique_ptr<RDKit::RWMol> drugMoleculeIn2d(int record)
{
    std::unique_ptr<RDKit::RWMol> molecule(
        RDKit::SmilesToMol(kDrugMolecules[static_cast<std::size_t>(record) % kDrugMolecules.size()]));
    RDDepict::compute2DCoords(*molecule);
    return molecule;
}

}  // namespace bench
