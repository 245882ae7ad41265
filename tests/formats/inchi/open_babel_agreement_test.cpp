#include "formats/inchi/inchi_format_plugin.h"
#include "formats/inchi/inchi_of_structure.h"

#include "core/model/structure.h"
#include "tests/test_support/drawn_structures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Molecules drawn from SMILES by the paste path and written by the plug-in, next
// to Open Babel's InChI of the same SMILES. Open Babel runs the same InChI
// library version, so any difference is in how the drawing reaches it.
const std::vector<std::string> kSmiles = {
    // stereo
    "C[C@H](N)C(=O)O",
    "C[C@@H](O)CC",
    "F/C=C/F",
    "F/C=C\\F",
    "C/C=C/C=C\\C",
    "C[C@@H]1CCCC[C@H]1C",
    "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
    "N[C@@H](CS)C(=O)O",
    // charges
    "C[N+](C)(C)C",
    "[O-][N+](=O)c1ccccc1",
    "CC(=O)[O-]",
    "[NH4+]",
    "C[S+](C)C",
    // isotopes
    "[13CH3]O",
    "[2H]C([2H])([2H])O",
    "C[C@H]([2H])O",
    "[18OH2]",
    // tautomers
    "Oc1ccccn1",
    "O=c1cccc[nH]1",
    "NC(=N)N",
    "CC(=O)C",
    "OC(=O)CC(=O)C",
    // salts
    "[Na+].CC(=O)[O-]",
    "[Na+].[Cl-]",
    "Cl.CN",
    "[K+].[O-]S(=O)(=O)c1ccccc1",
    "[Ca+2].[O-]C(=O)C.[O-]C(=O)C",
    // halogen oxyacids and their salts, which the chemistry library keeps with
    // split charges
    "OCl(=O)(=O)=O",
    "[Na+].[O-]Cl(=O)(=O)=O",
    "[K+].[O-]Cl(=O)=O",
    "OCl=O",
    "[Na+].[O-]Br(=O)=O",
    "[K+].[O-]I(=O)(=O)=O",
    "OI(=O)=O",
    "CCCC[N+](CCCC)(CCCC)CCCC.[O-]Cl(=O)(=O)=O",
    // hexafluorophosphate salts
    "[Na+].F[P-](F)(F)(F)(F)F",
    "[Li+].F[P-](F)(F)(F)(F)F",
    "CCCC[N+](CCCC)(CCCC)CCCC.F[P-](F)(F)(F)(F)F",
    "Cn1cc[n+](C)c1.F[P-](F)(F)(F)(F)F",
    // aromatic systems
    "c1ccc2ccccc2c1",
    "c1cc[nH]c1",
    "c1ccncc1",
    // ring systems whose Kekulé form needs hydrogens on several atoms
    "O=C1C=CNC(=O)N1",
    "Cc1c[nH]c(=O)[nH]c1=O",
    "O=c1[nH]cnc2[nH]cnc12",
    "O=c1[nH]c2ccccc2[nH]1",
    "O=c1[nH]cc[nH]1",
    "c1cc[cH-]c1",
};

// Open Babel's InChI ("inchi") or InChIKey ("inchikey") of each SMILES, one a line.
std::vector<std::string> openBabelOutputs(const std::vector<std::string>& smiles, const std::string& format)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tessaform-inchi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream input(folder / "molecules.smi");
        for (const auto& line : smiles) {
            input << line << "\n";
        }
    }
    const auto command = "obabel -ismi '" + (folder / "molecules.smi").string() + "' -o" + format + " -O '" +
                         (folder / "molecules.out").string() + "' 2>/dev/null";
    std::vector<std::string> lines;
    if (std::system(command.c_str()) == 0) {
        std::ifstream output(folder / "molecules.out");
        for (std::string line; std::getline(output, line);) {
            lines.push_back(line);
        }
    }
    std::filesystem::remove_all(folder);
    return lines;
}

// A double bond drawn in the plane has its geometry fixed by the drawing, and the
// layout draws the bonds below with a geometry their SMILES leaves open, so the
// InChI of the drawing carries a stereo layer that the SMILES's InChI lacks.
struct DrawingDecides {
    const char* smiles;
    const char* drawingInchi;
    const char* openBabelInchi;
};
const DrawingDecides kDrawingDecides[] = {
    {"CC=CC", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3+", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3"},
    {"C1=CC=CC=CC=C1", "InChI=1S/C8H8/c1-2-4-6-8-7-5-3-1/h1-8H/b2-1-,3-1-,4-2-,5-3-,6-4-,7-5-,8-6-,8-7-",
     "InChI=1S/C8H8/c1-2-4-6-8-7-5-3-1/h1-8H"},
    // Protoporphyrin IX: the macrocycle's double bonds outside the aromatic rings.
    {"CC1=C(C=C)C2=CC3=C(C)C(C=C)=C(N3)C=C4C(C)=C(CCC(=O)O)C(=N4)C=C5C(CCC(=O)O)=C(C)C(=N5)C=C1N2",
     "InChI=1S/C34H34N4O4/c1-7-21-17(3)25-13-26-19(5)23(9-11-33(39)40)31(37-26)16-32-24(10-12-34(41)42)20(6)28(38-"
     "32)15-30-22(8-2)18(4)27(36-30)14-29(21)35-25/h7-8,13-16,35-36H,1-2,9-12H2,3-6H3,(H,39,40)(H,41,42)/b25-13-,26-"
     "13-,27-14-,28-15-,29-14-,30-15-,31-16-,32-16-",
     "InChI=1S/C34H34N4O4/c1-7-21-17(3)25-13-26-19(5)23(9-11-33(39)40)31(37-26)16-32-24(10-12-34(41)42)20(6)28(38-"
     "32)15-30-22(8-2)18(4)27(36-30)14-29(21)35-25/h7-8,13-16,35-36H,1-2,9-12H2,3-6H3,(H,39,40)(H,41,42)"},
};

std::string exportedInchi(const std::string& smiles)
{
    const formats_inchi::InchiFormatPlugin plugin;
    const auto result = plugin.exportStructure(test_support::documentFromPastedSmiles(smiles)->structure);
    EXPECT_TRUE(core::succeeded(result.status)) << result.message;
    return result.text;
}

TEST(InchiOpenBabel, ExportedInchiEqualsOpenBabelsForTheSameMolecule)
{
    if (std::system("obabel -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Open Babel is not installed";
    }
    auto smiles = kSmiles;
    for (const auto& c : kDrawingDecides) {
        smiles.emplace_back(c.smiles);
    }
    const auto openBabel = openBabelOutputs(smiles, "inchi");
    ASSERT_EQ(openBabel.size(), smiles.size());

    for (std::size_t i = 0; i < kSmiles.size(); ++i) {
        SCOPED_TRACE(kSmiles[i]);
        EXPECT_EQ(exportedInchi(kSmiles[i]), openBabel[i] + "\n");
    }
    for (std::size_t i = 0; i < std::size(kDrawingDecides); ++i) {
        const auto& c = kDrawingDecides[i];
        SCOPED_TRACE(c.smiles);
        EXPECT_EQ(openBabel[kSmiles.size() + i], c.openBabelInchi);
        EXPECT_EQ(exportedInchi(c.smiles), std::string(c.drawingInchi) + "\n");
    }
}

TEST(InchiOpenBabel, CopiedKeyEqualsOpenBabelsAndTheExportReadsBack)
{
    if (std::system("obabel -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Open Babel is not installed";
    }
    const auto openBabel = openBabelOutputs(kSmiles, "inchikey");
    ASSERT_EQ(openBabel.size(), kSmiles.size());
    const formats_inchi::InchiFormatPlugin plugin;
    for (std::size_t i = 0; i < kSmiles.size(); ++i) {
        SCOPED_TRACE(kSmiles[i]);
        const auto drawn = test_support::documentFromPastedSmiles(kSmiles[i]);
        EXPECT_EQ(formats_inchi::checkedInchiKeyOf(drawn->structure).key, openBabel[i]);
        // What we write, we read.
        const auto exported = plugin.exportStructure(drawn->structure);
        EXPECT_TRUE(core::succeeded(plugin.importStructure(exported.text).status)) << exported.text;
    }
}

}  // namespace
