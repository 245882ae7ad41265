#include "formats/pdb/pdb_format_plugin.h"

#include "tests/test_support/import_expectations.h"
#include "tests/test_support/pdb_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test_support::ethanolAtoms;
using test_support::pdbAtomLines;
using test_support::pdbConectLine;

const formats_pdb::PdbFormatPlugin kPlugin;

constexpr std::string_view kLateConectNote =
    "Its CONECT records come after the first ENDMDL, where this format's readers stop looking, so the bonds shown "
    "were worked out from the atom positions instead.";

// Ethanol, the tests' usual ligand, has single bonds only, which PDB cannot tell
// from a ligand whose double bonds it lost.
std::string allSingleNote(int record)
{
    return "Record " + std::to_string(record) +
           " of this file gives no double or aromatic bonds, so every bond was drawn single.";
}

core::ImportResult import(const std::string& text)
{
    return kPlugin.importStructure(text);
}

TEST(PdbImport, RecordsSeparatedByEndBecomeStructuresInTheEditorsFrame)
{
    const std::string text = pdbAtomLines("HETATM", ethanolAtoms()) + pdbConectLine(1, {2}) +
                             pdbConectLine(2, {3}) + "END\n" + pdbAtomLines("HETATM", {{1, "N", 0.0, 0.0, 0.0}}) +
                             "END\n  \n";
    const core::ImportResult result = import(text);
    ASSERT_EQ(result.status, core::ResultStatus::Ok);
    EXPECT_EQ(result.message, allSingleNote(1));
    ASSERT_EQ(result.structures.size(), 2u);
    const core::ParsedStructure& ethanol = result.structures[0];
    ASSERT_EQ(ethanol.atoms.size(), 3u);
    EXPECT_EQ(ethanol.atoms[2].symbol, "O");
    EXPECT_EQ(ethanol.bonds.size(), 2u);
    // y grows downwards in the editor.
    EXPECT_NEAR(ethanol.atoms[1].y, -0.75, 1e-4);
    EXPECT_EQ(result.structures[1].atoms[0].symbol, "N");
}

TEST(PdbImport, CarriageReturnLineEndsReadLikeLineFeeds)
{
    std::string text = pdbAtomLines("ATOM  ", ethanolAtoms()) + "END\n";
    const core::ImportResult lf = import(text);
    for (char& c : text) {
        c = c == '\n' ? '\r' : c;
    }
    const core::ImportResult cr = import(text);
    ASSERT_EQ(cr.status, core::ResultStatus::Ok);
    EXPECT_EQ(cr.structures, lf.structures);
}

TEST(PdbImport, BondsComeFromPositionsOnlyWhereNoConectLineGivesThem)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t bonds;
        std::string message;
    };
    const std::string hetatm = pdbAtomLines("HETATM", ethanolAtoms());
    const std::string conect = pdbConectLine(1, {2}) + pdbConectLine(2, {3});
    const Case cases[] = {
        {"HETATM lines alone bond from positions with a note", hetatm, 2,
         "Record 1 of this file gives its HETATM atoms no CONECT records, so the bonds shown were worked out from "
         "the atom positions. " +
             allSingleNote(1)},
        {"an ATOM line bonds from positions", pdbAtomLines("ATOM  ", ethanolAtoms()), 2, allSingleNote(1)},
        {"CONECT lines give the bonds", hetatm + pdbConectLine(1, {2}), 1, allSingleNote(1)},
        {"a repeated CONECT entry gives a double bond", hetatm + pdbConectLine(1, {2, 2}), 1, ""},
        {"CONECT lines naming no bonded atom keep the atoms apart",
         hetatm + pdbConectLine(1, {}) + pdbConectLine(2, {}) + pdbConectLine(3, {}), 0, ""},
        {"CONECT after the first ENDMDL",
         "MODEL 1\n" + hetatm + "ENDMDL\nMODEL 2\n" + hetatm + "ENDMDL\n" + conect, 2,
         "This file holds 2 models of the same molecule. The first was imported; the other was left out. " +
             std::string(kLateConectNote) + " " + allSingleNote(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ImportResult result = import(c.text);
        ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
        ASSERT_EQ(result.structures.size(), 1u);
        EXPECT_EQ(result.structures[0].bonds.size(), c.bonds);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(PdbImport, EnsemblesBringTheirFirstModelWithANote)
{
    std::string threeModels;
    for (int model = 1; model <= 3; ++model) {
        threeModels +=
            "MODEL " + std::to_string(model) + "\n" + pdbAtomLines("ATOM  ", ethanolAtoms()) + "ENDMDL\n";
    }
    const core::ImportResult one = import(threeModels + "END\n");
    ASSERT_EQ(one.status, core::ResultStatus::Ok);
    ASSERT_EQ(one.structures.size(), 1u);
    EXPECT_EQ(one.structures[0].atoms.size(), 3u);
    EXPECT_EQ(one.message,
              "This file holds 3 models of the same molecule. The first was imported; the others were "
              "left out. " +
                  allSingleNote(1));
    const std::vector<core::ImportNote> notes = {
        {core::ImportNoteKind::PartLeftOut,
         "This file holds 3 models of the same molecule. The first was imported; the others were left out."},
        {core::ImportNoteKind::StructureChanged, allSingleNote(1)},
    };
    EXPECT_EQ(one.notes, notes);

    const core::ImportResult two = import(threeModels + "END\n" + threeModels + "END\n");
    ASSERT_EQ(two.status, core::ResultStatus::Ok);
    EXPECT_EQ(two.message,
              "This file holds 2 structures given as model ensembles. For each one the first model was "
              "imported and the rest were left out. " +
                  allSingleNote(1) + " " + allSingleNote(2));
}

TEST(PdbImport, AtomsLeftOpenAfterTheLastEndmdlCountAsAModel)
{
    const std::vector<test_support::PdbAtom> atoms = ethanolAtoms();
    const std::string oneAtom = pdbAtomLines("HETATM", {atoms.front()});
    const std::string others = pdbAtomLines("HETATM", atoms);
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"one atom, ENDMDL, more atoms", oneAtom + "ENDMDL\n" + others + "END\n",
         "This file holds 2 models of the same molecule. The first was imported; the other was left out."},
        {"two closed and one open", oneAtom + "ENDMDL\n" + oneAtom + "ENDMDL\n" + others,
         "This file holds 3 models of the same molecule. The first was imported; the others were left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ImportResult result = import(c.text);
        ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
        ASSERT_EQ(result.structures.size(), 1u);
        EXPECT_EQ(result.structures[0].atoms.size(), 1u);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(PdbImport, AtomLimitCountsOnlyFirstModels)
{
    std::vector<test_support::PdbAtom> many;
    for (int i = 0; i < 1001; ++i) {
        many.push_back({i + 1, "C", 2.0 * (i % 40), 2.0 * (i / 40), 0.0});
    }
    test_support::expectImportRefused(
        import(pdbAtomLines("HETATM", many)),
        "This file has 1001 ATOM and HETATM lines to draw. Tessaform draws structures of up to 1000 atoms, "
        "so none of it was imported.");

    const std::vector<test_support::PdbAtom> first(many.begin(), many.begin() + 600);
    const std::vector<test_support::PdbAtom> second(many.begin(), many.begin() + 401);
    const core::ImportResult split = import("MODEL 1\n" + pdbAtomLines("HETATM", first) + "ENDMDL\nMODEL 2\n" +
                                            pdbAtomLines("HETATM", second) + "ENDMDL\n");
    ASSERT_EQ(split.status, core::ResultStatus::Ok) << split.message;
    EXPECT_EQ(split.structures[0].atoms.size(), 600u);
}

TEST(PdbImport, EachRefusalHasItsSentence)
{
    const std::string hetatm = pdbAtomLines("HETATM", ethanolAtoms());
    std::vector<test_support::PdbAtom> pentavalent = {{1, "C", 0.0, 0.0, 0.0}};
    for (int i = 0; i < 5; ++i) {
        pentavalent.push_back({i + 2, "C", 1.5 * std::cos(i * 1.2566), 1.5 * std::sin(i * 1.2566), 0.0});
    }
    std::string notANumber = hetatm;
    notANumber.replace(notANumber.find("   1.299"), 8, "     nan");
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"no atom lines", "HEADER    NOTHING\nEND\n",
         "This file contains no structures, so nothing was imported."},
        {"unclosed models", "MODEL 1\n" + hetatm + "MODEL 2\n" + hetatm,
         "Record 1 of this file opens 2 MODEL blocks and closes none of them with ENDMDL. Read as written, its "
         "models would merge into one structure with every atom duplicated, so none of it was imported."},
        {"unknown element", "END\n" + hetatm + "END\n" + pdbAtomLines("HETATM", {{1, "Xq", 0.0, 0.0, 0.0}}),
         "Record 2 of this file uses \"Xq\" as an element, which is not an element Tessaform can draw, so none of "
         "it was imported."},
        {"too many bonds", pdbAtomLines("HETATM", pentavalent) + pdbConectLine(1, {2, 3, 4, 5, 6}),
         "Record 1 of this file gives the atom with serial number 1 more bonds than an uncharged carbon can form, "
         "so none of it was imported."},
        // The library's parser rejects a coordinate that is not a finite number itself.
        {"coordinate not a number", notANumber,
         "Record 1 of this file could not be read, so none of it was imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::expectImportRefused(import(c.text), c.message);
    }
}

TEST(PdbImport, HostileBytesAreRefusedWithoutACrash)
{
    const std::string cases[] = {
        std::string("HETATM\0\xff\xfe garbage\n", 20),
        "HETATM    1  C   LIG A   1    1e308   1e308   1e308  1.00  0.00           C\n",
        "HETATM" + std::string(5000, 'x') + "\n",
        "CONECT    1    2    3\nEND\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        const core::ImportResult result = import(text);
        if (result.status == core::ResultStatus::Refused) {
            EXPECT_FALSE(result.message.empty());
            EXPECT_TRUE(result.structures.empty());
        }
    }
}

}  // namespace
