#include "formats/inchi/inchi_atom_weight.h"

#include "core/inchi/inchi_bridge.h"
#include "formats/inchi/inchi_molecule.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(InchiAtomWeight, CountsEveryAtomTheLayersBuild)
{
    struct Case {
        const char* inchi;
        std::size_t atoms;
    };
    const Case cases[] = {
        {"InChI=1S/C6H6/c1-2-4-6-5-3-1/h1-6H", 6},
        {"InChI=1S/C2H4O2.Na/c1-2(3)4;/h1H3,(H,3,4);/q;+1/p-1", 5},
        {"InChI=1S/2ClH.Zn/h2*1H;/q;;+2/p-2", 3},
        {"InChI=1S/2C2H4O2/c2*1-2(3)4/h2*1H3,(H,3,4)", 8},
        {"InChI=1S/H2O/h1H2", 1},
        {"InChI=1S/H2/h1H", 1},
        {"InChI=1S/Xe", 1},
        {"InChI=1S/C12H22O11", 23},
        {"InChI=1/ClH/h1H", 1},
        // Protons the layer adds, each an atom when no atom takes it.
        {"InChI=1S/CH4/h1H4/p+22000", 22001},
        {"InChI=1S/p+3", 3},
        // Isotopic hydrogens, on atoms, over a range, repeated, exchangeable.
        {"InChI=1S/CH4/h1H4/i1D4", 5},
        {"InChI=1S/C2H6/c1-2/h1-2H3/i1D3,2D2T", 8},
        {"InChI=1S/C2H6/c1-2/h1-2H3/i1-2D3", 8},
        {"InChI=1S/2CH4/h2*1H4/i2*1D", 4},
        {"InChI=1S/H2O/h1H2/i/hD2", 3},
        {"InChI=1S/CH4/h1H4/i1+1", 1},
        // The reconnected layer describes the other structure the library may
        // build: the heavier of the two counts.
        {"InChI=1/2ClH.2H3N.Pt/h2*1H;2*1H3;/q;;;;+2/p-2/rCl2H6N2Pt/c1-5(2,3)4/h3-4H3/p+9", 14},
        {"InChI=1/2ClH.2H3N.Pt/h2*1H;2*1H3;/q;;;;+2/p-2/i/hD/rCl2H6N2Pt/c1-5(2,3)4/h3-4H3/i3D", 6},
        // Text the library never reads (core::isWellFormedInchi) weighs nothing.
        {"InChI=1S//", 0},
        {"InChI=1S", 0},
        {"InChI=1S/C6H6..", 0},
        {"InChI=1S/C-6", 0},
        {"InChI=1/CH4/h1H4/r/p+50", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inchi);
        EXPECT_EQ(formats_inchi::atomsBuiltFromInchi(c.inchi), c.atoms);
    }
}

TEST(InchiAtomWeight, AbsurdCountsDoNotWrapAround)
{
    for (const char* absurd :
         {"InChI=1S/99999999999999999999C99999999999999999999", "InChI=1S/CH4/h1H4/p+99999999999999999999999999",
          "InChI=1S/99999999999CH4/h1H4/i99999999999*1-99999999999D99999999999"}) {
        SCOPED_TRACE(absurd);
        EXPECT_GT(formats_inchi::atomsBuiltFromInchi(absurd), std::size_t{1} << 60);
    }
}

// The weight stands in for the library's reading, so it must never be lighter
// than what the reading builds; it is heavier only by the protons that an atom
// of the structure takes (an amine's nitrogen) and by the hydrogens of a range
// of atoms, which the library places more sparingly.
TEST(InchiAtomWeight, IsNeverLighterThanWhatTheReadingBuilds)
{
    struct Case {
        const char* smiles;
        std::size_t surplus;
    };
    const Case cases[] = {
        {"CC(=O)Oc1ccccc1C(=O)O", 0},
        {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", 0},
        {"C[C@H](N)C(=O)N[C@@H](Cc1ccccc1)C(=O)O", 0},
        {"CC(=O)[O-].[Na+]", 0},
        {"[2H]C([2H])([2H])[2H]", 0},
        {"[2H]OC([2H])([2H])C", 0},
        {"[13CH3][3H]", 0},
        {"[2H]c1ccccc1", 0},
        {"C[NH3+]", 1},
        {"C[N+](C)(C)C.[Cl-]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(c.smiles));
        ASSERT_TRUE(molecule);
        const std::string inchi = core::moleculeToInchi(*molecule).inchi;
        SCOPED_TRACE(inchi);
        const std::optional<core::LayoutJob> job = formats_inchi::layoutJobFromInchi(inchi);
        ASSERT_TRUE(job);
        EXPECT_EQ(formats_inchi::atomsBuiltFromInchi(inchi), job->molecule->getNumAtoms() + c.surplus);
    }
}

}  // namespace
