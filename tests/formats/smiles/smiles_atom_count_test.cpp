#include "formats/smiles/smiles_atom_count.h"
#include "formats/smiles/smiles_format_plugin.h"

#include "tests/test_support/import_expectations.h"

#include <GraphMol/SmilesParse/SmilesParse.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The count from the text is the library's own count for what it parses.
TEST(SmilesAtomCount, CountsTheAtomsTheLibraryReads)
{
    const char* const smiles[] = {
        "CCO",
        "ClCBr",
        "c1ccccc1",
        "[NH4+].[Cl-]",
        "C[C@@H](O)CC",
        "O=C1C=CNC(=O)N1",
        "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
        "F/C=C/F",
        "C%10CC%10",
        "[2H]C([2H])([2H])I",
        "*c1ccccc1",
        "O=[Se]=O",
        "[Na+].[O-]C(=O)c1ccccc1O",
    };
    for (const char* text : smiles) {
        SCOPED_TRACE(text);
        const std::unique_ptr<RDKit::ROMol> molecule(RDKit::SmilesToMol(text));
        ASSERT_TRUE(molecule);
        EXPECT_EQ(formats_smiles::countWrittenAtoms(text), molecule->getNumAtoms());
    }
    // The name after the SMILES is not read.
    EXPECT_EQ(formats_smiles::countWrittenAtoms("CCO ethanol"), 3u);
}

// A SMILES of thousands of atoms held the window for minutes in the library's
// parse; one of 20,000 parts took gigabytes. Both are refused before parsing.
TEST(SmilesAtomCount, TheImportRefusesMoreThanAThousandAtomsBeforeParsing)
{
    const formats_smiles::SmilesFormatPlugin plugin;
    struct Case {
        std::string smiles;
        std::string atoms;
    };
    std::string parts = "C";
    for (int i = 1; i < 20000; ++i)
        parts += ".C";
    const Case cases[] = {
        {std::string(1001, 'C'), "1001"},
        {std::string(4000, 'C'), "4000"},
        {parts, "20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atoms);
        test_support::expectImportRefused(plugin.importStructure(c.smiles + "\n"),
                                          "This file describes " + c.atoms +
                                              " atoms. Tessaform draws structures of up to 1000 atoms, so none of "
                                              "it was imported.");
    }
    EXPECT_EQ(plugin.importStructure(std::string(300, 'C')).structures.size(), 1u);
}

}  // namespace
