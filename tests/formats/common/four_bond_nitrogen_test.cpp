#include "formats/common/four_bond_nitrogen.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every atom's formal charge after the nitrogens had their say, in atom order.
std::vector<int> chargesAfter(const std::string& smiles)
{
    RDKit::SmilesParserParams params;
    params.sanitize = false;
    params.removeHs = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, params));
    EXPECT_NE(molecule, nullptr) << smiles;
    formats_common::chargeFourBondNitrogens(*molecule);
    std::vector<int> charges;
    for (const auto* atom : molecule->atoms()) {
        charges.push_back(atom->getFormalCharge());
    }
    return charges;
}

TEST(FourBondNitrogen, ANeutralNitrogenWithFourBondsIsTheChargedOne)
{
    struct Case {
        const char* smiles;
        std::vector<int> charges;
    };
    const Case cases[] = {
        // nitro written N(=O)O: the charge-separated group
        {"CN(=O)O", {0, 1, 0, -1}},
        {"c1ccccc1N(=O)O", {0, 0, 0, 0, 0, 0, 1, 0, -1}},
        // hydrogens drawn as atoms count as bonds: an iminium and an ammonium
        {"C=N([H])[H]", {0, 1, 0, 0}},
        {"CN([H])([H])[H]", {0, 1, 0, 0, 0}},
        // hydrogens given as a count count too
        {"C=[NH2]", {0, 1}},
        // an oxygen with a hydrogen of its own keeps it: a protonated nitro acid
        {"CN(=O)[OH]", {0, 1, 0, 0}},
        // left to others or left alone: the five-bond nitro (the library's clean-up),
        // groups already charged, ordinary nitrogens, aromatic ones
        {"CN(=O)=O", {0, 0, 0, 0}},
        {"C[N+](=O)[O-]", {0, 1, 0, -1}},
        {"CN(C)C", {0, 0, 0, 0}},
        {"C=NO", {0, 0, 0}},
        {"c1cc[n](C)c1", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        EXPECT_EQ(chargesAfter(c.smiles), c.charges);
    }
}

}  // namespace
