#include "core/inchi/usual_tautomer.h"

#include "core/inchi/inchi_bridge.h"
#include "tests/test_support/mobile_hydrogen_cases.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string canonicalSmiles(const std::string& smiles)
{
    const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    return RDKit::MolToSmiles(*molecule);
}

std::unique_ptr<RDKit::RWMol> usualTautomerOf(const std::string& inchi)
{
    return core::usualTautomer(core::moleculeFromInchi(inchi), inchi);
}

int doubleBondsWithCisTrans(const RDKit::ROMol& molecule)
{
    int count = 0;
    for (const RDKit::Bond* bond : molecule.bonds())
        count += bond->getStereo() > RDKit::Bond::STEREOANY ? 1 : 0;
    return count;
}

TEST(UsualTautomer, MobileHydrogensGoWhereAChemistDrawsThem)
{
    for (const auto& c : test_support::kMobileHydrogenCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RDKit::RWMol> molecule = usualTautomerOf(c.inchi);
        ASSERT_TRUE(molecule);
        EXPECT_EQ(RDKit::MolToSmiles(*molecule), canonicalSmiles(c.usualSmiles));
        EXPECT_EQ(core::moleculeToInchi(*molecule).inchi, c.inchi);
    }
}

// An InChI may be written with its branches, its ring or its mobile group's atoms
// in another order than the library writes them; the text differs, the molecule
// does not.
TEST(UsualTautomer, AnInchiSpelledAnotherWayGivesTheSameTautomer)
{
    struct Case {
        const char* name;
        const char* inchi;
        const char* usualSmiles;
    };
    const Case cases[] = {
        {"guanine, its branches in the other order",
         "InChI=1S/C5H5N5O/c6-5-9-3-2(7-1-8-3)4(11)10-5/h1H,(H4,6,7,8,9,10,11)", "Nc1nc2[nH]cnc2c(=O)[nH]1"},
        {"2-pyridone, its ring walked the other way", "InChI=1S/C5H5NO/c7-5-6-4-2-1-3-5/h1-4H,(H,6,7)",
         "O=c1cccc[nH]1"},
        {"paracetamol, its mobile group's atoms turned round",
         "InChI=1S/C8H9NO2/c1-6(10)9-7-2-4-8(11)5-3-7/h2-5,11H,1H3,(H,10,9)", "CC(=O)Nc1ccc(O)cc1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RDKit::RWMol> molecule = usualTautomerOf(c.inchi);
        ASSERT_TRUE(molecule);
        EXPECT_EQ(RDKit::MolToSmiles(*molecule), canonicalSmiles(c.usualSmiles));
    }
}

TEST(UsualTautomer, DoubleBondsKeepOnlyTheCisTransTheInchiStates)
{
    struct StereoCase {
        const char* name;
        const char* inchi;
        int statedBonds;  // entries of the InChI's /b layer
    };
    const StereoCase cases[] = {
        // The tautomer search touches the C=C on its way to the carbonyl.
        {"caffeic acid", "InChI=1S/C9H8O4/c10-7-3-1-6(5-8(7)11)2-4-9(12)13/h1-5,10-11H,(H,12,13)/b4-2+", 1},
        {"(E)-N-methylbut-2-enamide", "InChI=1S/C5H9NO/c1-3-4-5(7)6-2/h3-4H,1-2H3,(H,6,7)/b4-3+", 1},
        // Both forms have a C=N with a methyl on the nitrogen, which no InChI layer
        // gives a geometry.
        {"N,N'-dimethylacetamidine", "InChI=1S/C4H10N2/c1-4(5-2)6-3/h1-3H3,(H,5,6)", 0},
        {"N-(N-methylacetimidoyl)acetamide", "InChI=1S/C5H10N2O/c1-4(6-3)7-5(2)8/h1-3H3,(H,6,7,8)", 0},
    };
    for (const StereoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RDKit::RWMol> molecule = usualTautomerOf(c.inchi);
        ASSERT_TRUE(molecule);
        EXPECT_EQ(doubleBondsWithCisTrans(*molecule), c.statedBonds);
        EXPECT_EQ(core::moleculeToInchi(*molecule).inchi, c.inchi);
    }
}

TEST(UsualTautomer, TheLibraryFormStaysForAFixedHydrogenLayerAndPastTheSearchBounds)
{
    std::string peptide = "NCC(=O)";
    for (int residue = 1; residue < 12; ++residue)
        peptide += "NCC(=O)";
    const std::string dodecaglycine =
        core::moleculeToInchi(*std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(peptide + "O"))).inchi;
    struct KeptCase {
        const char* name;
        std::string inchi;
    };
    const KeptCase cases[] = {
        // A non-standard InChI whose fixed-hydrogen layer puts the hydrogen on oxygen.
        {"2-hydroxypyridine, fixed", "InChI=1/C5H5NO/c7-5-3-1-2-4-6-5/h1-4H,(H,6,7)/f/h7H"},
        // Twelve amides have thousands of tautomers; the search gives up.
        {"dodecaglycine", dodecaglycine},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RDKit::RWMol> read = core::moleculeFromInchi(c.inchi);
        ASSERT_TRUE(read);
        const std::string readSmiles = RDKit::MolToSmiles(*read);
        const std::unique_ptr<RDKit::RWMol> kept = core::usualTautomer(core::moleculeFromInchi(c.inchi), c.inchi);
        EXPECT_EQ(RDKit::MolToSmiles(*kept), readSmiles);
    }
    EXPECT_EQ(core::usualTautomer(nullptr, test_support::kMobileHydrogenCases[0].inchi), nullptr);
}

}  // namespace
