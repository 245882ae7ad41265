/*
 * Tests the SMILES plugin's import and export. On import: one SMILES per file with blank lines
 * skipped, layout at the bond length, and refusals whose sentences say what is wrong. On export:
 * canonical text of a drawing, stereo read from a hand-drawn wedge, hydrogen counts set below the
 * usual one, and an empty canvas. Each test builds a fresh plugin per call and compares whole
 * result fields (status, refusal kind, message, text). Two helpers run obabel through the shell,
 * and their checks are skipped when it is absent.
 */
#include "formats/smiles/smiles_format_plugin.h"

#include "core/commands/atom_commands.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/structure_summary.h"
#include "tests/test_support/document_fixtures.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using formats_smiles::SmilesFormatPlugin;

// The refusal tests must match these sentences exactly, word for word.
const std::string kMoreThanOne =
    "This file holds more than one structure, one SMILES per line, and Tessaform imports a SMILES file only "
    "when it holds one, so none of it was imported. Copy the lines you want and paste them one at a time "
    "instead.";
const std::string kNoStructures = "This file contains no structures, so nothing was imported.";
const std::string kNotValid = "This file is not a valid SMILES string, so nothing was imported.";

TEST(SmilesPlugin, IdAndExtensions)
{
    const SmilesFormatPlugin plugin;
    EXPECT_EQ(plugin.formatId(), "smiles");
    // The extensions are compared as an ordered vector, so their order counts too.
    EXPECT_EQ(plugin.fileExtensions(), (std::vector<std::string>{"smi", "smiles"}));
}

TEST(SmilesPlugin, BlankLinesCarryNoStructure)
{
    struct Case {
        const char* text;
        std::size_t atoms;
    };
    // Atom counts are of heavy atoms only, since hydrogens are read as counts: CCO gives 3 and
    // benzene gives 6.
    const Case cases[] = {
        {"CCO", 3},
        {"CCO\r\n\r\n  \t\n", 3},
        {"\nCCO\n", 3},  // the one SMILES below a blank first line
        {" \t\r\n\r\nCCN", 3},
        {"c1ccccc1 benzene\n", 6},  // a name after the SMILES is no second structure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const core::ImportResult result = SmilesFormatPlugin().importStructure(c.text);
        // A successful import carries no refusal kind and no message.
        ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
        EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
        EXPECT_TRUE(result.message.empty());
        ASSERT_EQ(result.structures.size(), 1u);
        EXPECT_EQ(result.structures.front().atoms.size(), c.atoms);
    }
}

TEST(SmilesPlugin, ImportIsLaidOutAtTheLayoutBondLength)
{
    const core::ImportResult result = SmilesFormatPlugin().importStructure("CC");
    ASSERT_EQ(result.structures.size(), 1u);
    const auto& atoms = result.structures.front().atoms;
    // The two carbons of ethane must lie 1.5 apart, within 1e-6.
    EXPECT_NEAR(std::hypot(atoms[1].x - atoms[0].x, atoms[1].y - atoms[0].y), 1.5, 1e-6);
}

TEST(SmilesPlugin, RefusalsSayWhatIsWrong)
{
    struct Case {
        const char* text;
        std::string message;
        bool hasDetails;
    };
    // Syntax, count and empty-file refusals carry no details. Chemistry refusals (valence,
    // aromaticity) do.
    const Case cases[] = {
        {"CCO\r\nCCN", kMoreThanOne, false},
        {"\n\nCCO\n\nCCN\n", kMoreThanOne, false},
        {"C1CC", kNotValid, false},
        {"C(C", kNotValid, false},
        {"", kNoStructures, false},
        {"  \r\n\t\n", kNoStructures, false},
        {"CC(C)(C)(C)C",
         "This SMILES string is written correctly, but it gives atom 2 (counting from the left), a carbon, 5 bonds, "
         "more than an uncharged carbon can form, so nothing was imported.",
         true},
        // A hydrogen atom written first is counted, as every written atom is.
        {"[H]C(C)(C)(C)C",
         "This SMILES string is written correctly, but it gives atom 2 (counting from the left), a carbon, 5 bonds, "
         "more than an uncharged carbon can form, so nothing was imported.",
         true},
        {"OC[N+](C)(C)(C)C",
         "This SMILES string is written correctly, but it gives atom 3 (counting from the left), a nitrogen, "
         "5 bonds, more than a nitrogen with a charge of +1 can form, so nothing was imported.",
         true},
        {"Cc12(C)ccccc1cccc2",
         "This SMILES string is written correctly, but it gives atom 2 (counting from the left), a carbon, "
         "bonds adding up to 6.5, more than an uncharged carbon can form, so nothing was imported.",
         true},
        {"CCc",
         "This SMILES string is written correctly, but it marks atom 3 (counting from the left) as aromatic, "
         "but it is not in a ring that can be aromatic, so nothing was imported.",
         true},
        {"c1cccc1",
         "This SMILES string is written correctly, but it has an aromatic ring with no alternating single/double "
         "form, so nothing was imported.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const core::ImportResult result = SmilesFormatPlugin().importStructure(c.text);
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.refusalKind, core::RefusalKind::ImportRefused);
        EXPECT_EQ(result.message, c.message);
        // The details are printed when this check fails.
        EXPECT_EQ(!result.details.empty(), c.hasDetails) << result.details;
        EXPECT_TRUE(result.structures.empty());
    }
}

// One line of ASCII as UTF-16, little-endian with its byte-order mark or big-endian without.
std::string utf16(const std::string& ascii, bool littleEndian)
{
    // For "C", little-endian gives FF FE, then 'C', then a zero byte; big-endian gives a zero
    // byte, then 'C', with no mark.
    std::string text = littleEndian ? "\xFF\xFE" : "";
    for (const char c : ascii) {
        text += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return text;
}

TEST(SmilesPlugin, AFileSavedAsUtf16IsRefusedAsSuch)
{
    const std::string sentence =
        "This file is saved as UTF-16 text, and Tessaform reads text files saved as UTF-8, "
        "so nothing was imported. Save it again as UTF-8 and import it.";
    // Both byte orders, with the mark and without it, must give the same sentence.
    for (const bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian);
        const core::ImportResult result = SmilesFormatPlugin().importStructure(utf16("CCO\r\n", littleEndian));
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.message, sentence);
    }
}

TEST(SmilesPlugin, ExportOfADrawingIsItsCanonicalSmiles)
{
    // Each SMILES is imported, placed on a canvas through the editor's commands and
    // written again: stereo must survive as wedges and coordinates, and everything
    // else as atoms, bonds and overrides.
    const char* const cases[] = {
        "CCO",
        "Oc1ccccc1",
        "c1ccc2[nH]ccc2c1",
        "C[C@H](N)C(=O)O",
        "C[C@@H](N)C(=O)O",
        "F/C=C/F",
        "F/C=C\\Cl",
        "[NH4+].[Cl-]",
        "C[N+](C)(C)CC(=O)[O-]",
        "[13CH3]O",
        "[CH2]C",
        "N[C@@H](CC(C)C)C(=O)N[C@@H](C)C(=O)O",
        "CC.O.[Na+]",
    };
    for (const char* smiles : cases) {
        SCOPED_TRACE(smiles);
        // The SMILES is parsed and then placed on the canvas, so the export starts from a drawing
        // and not from the text.
        const auto document = test_support::documentFromParsed(formats_test::parsedFromSmiles(smiles));
        const core::ExportResult result = SmilesFormatPlugin().exportStructure(document->structure);
        // OkWithNotices is expected because the layout is lost, and Layout must be the only
        // feature listed as dropped.
        EXPECT_EQ(result.status, core::ResultStatus::OkWithNotices);
        EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
        // Equality with the input's canonical SMILES shows the drawing kept every atom, bond,
        // charge, isotope and stereo mark.
        EXPECT_EQ(result.text, formats_test::canonicalSmiles(smiles));
        EXPECT_EQ(result.droppedFormatting, std::vector<core::FormattingFeature>{core::FormattingFeature::Layout});
        EXPECT_TRUE(result.message.empty());
    }
}

// The R/S label of the only stereocentre of a SMILES, by the library's own rules.
std::string centreLabel(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    // Stereochemistry is assigned with cleaning and forcing on, and that step sets _CIPCode on
    // each stereocentre.
    RDKit::MolOps::assignStereochemistry(*molecule, true, true);
    std::string label;
    // The last label found is kept, and the result stays empty when no atom has one.
    for (const RDKit::Atom* atom : molecule->atoms()) {
        atom->getPropIfPresent(RDKit::common_properties::_CIPCode, label);
    }
    return label;
}

// Ring systems whose Kekulé form needs hydrogens on two or more atoms: the counts
// the SMILES states are the counts the editor works out, so none is pinned.
TEST(SmilesPlugin, RingHydrogensOfImportedHeterocyclesAreTheAutomaticOnes)
{
    struct Case {
        const char* name;
        const char* smiles;
        const char* formula;
    };
    const Case cases[] = {
        {"uracil", "O=C1C=CNC(=O)N1", "C4H4N2O2"},
        {"thymine", "Cc1c[nH]c(=O)[nH]c1=O", "C5H6N2O2"},
        {"hypoxanthine", "O=c1[nH]cnc2[nH]cnc12", "C5H4N4O"},
        {"benzimidazolone", "O=c1[nH]c2ccccc2[nH]1", "C7H6N2O"},
        {"imidazolone", "O=c1[nH]cc[nH]1", "C3H4N2O"},
        {"cyanuric acid", "O=c1[nH]c(=O)[nH]c(=O)[nH]1", "C3H3N3O3"},
        {"protoporphyrin IX",
         "CC1=C(C=C)C2=CC3=C(C)C(C=C)=C(N3)C=C4C(C)=C(CCC(=O)O)C(=N4)C=C5C(CCC(=O)O)=C(C)C(=N5)C=C1N2",
         "C34H34N4O4"},
        {"cyclopentadienide", "c1cc[cH-]c1", "C5H5-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(formats_test::parsedFromSmiles(c.smiles));
        const core::Structure& structure = document->structure;

        // The formula must come out right with no hydrogen counts pinned, so the automatic counts
        // alone give each NH.
        EXPECT_EQ(core::summarizeMolecule(structure).formula, c.formula);
        EXPECT_TRUE(core::pinnedHydrogenAtoms(structure).empty());
    }
}

TEST(SmilesPlugin, ExportReadsTheCentreFromAHandDrawnWedge)
{
    // 1-Aminoethanol with O up, N down right, the methyl down left (y down). With the
    // methyl towards the viewer, O -> N -> C runs clockwise: R; behind the paper, S.
    core::ParsedStructure drawn;
    // Atom 0 is the centre, and y grows downwards, so the oxygen at y = -1.5 is drawn up. Bond 0
    // starts at the centre and goes to the methyl.
    drawn.atoms = {{"C", 0.0, 0.0, {}}, {"C", -1.3, 0.75, {}}, {"N", 1.3, 0.75, {}}, {"O", 0.0, -1.5, {}}};
    drawn.bonds = {{0, 1, core::BondType::Wedge}, {0, 2, core::BondType::Single}, {0, 3, core::BondType::Single}};
    const auto wedged = test_support::documentFromParsed(drawn);
    // Each document is built before the next change to the bond kind, so the three drawings differ
    // only in bond 0.
    drawn.bonds[0].kind = core::BondType::Hash;
    const auto hashed = test_support::documentFromParsed(drawn);
    drawn.bonds[0].kind = core::BondType::Single;
    const auto plain = test_support::documentFromParsed(drawn);

    EXPECT_EQ(centreLabel(SmilesFormatPlugin().exportStructure(wedged->structure).text), "R");
    EXPECT_EQ(centreLabel(SmilesFormatPlugin().exportStructure(hashed->structure).text), "S");
    // With no wedge or hash, the centre is undefined and no chiral tag is written.
    EXPECT_EQ(SmilesFormatPlugin().exportStructure(plain->structure).text, "CC(N)O");
}

// Open Babel's molecular formula of a SMILES, empty when it cannot be run.
std::string openBabelFormula(const std::string& smiles)
{
    // -: passes the SMILES on the command line inside single quotes. --append formula adds the
    // formula to the text output, and error output is dropped.
    const std::string command = "obabel -:'" + smiles + "' -otxt --append formula 2>/dev/null";
    // If popen fails, the pipe is null, the read loop is skipped, and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 256> buffer{};
    while (pipe && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
        output += buffer.data();
    }
    // The trailing newline and other whitespace are trimmed, so the formula compares as bare text.
    while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back()))) {
        output.pop_back();
    }
    return output;
}

// An atom set to fewer hydrogens than the usual count keeps that count through
// the export, read back by our reader and by Open Babel; everything else is
// written as before.
TEST(SmilesPlugin, HydrogenCountsSetBelowTheUsualOneSurviveTheRoundTrip)
{
    struct Case {
        const char* name;
        const char* smiles;
        // Atom IDs count from 1 in SMILES order: {2} in CCC is the middle carbon, and {5} in
        // CC(C)(C)S is the sulfur.
        std::vector<core::AtomId> withoutHydrogens;
        const char* exported;  // null: only the formula is held
        const char* formula;
    };
    const Case cases[] = {
        {"propane, middle carbon without hydrogens", "CCC", {2}, "C[C]C", "C3H6"},
        {"a thiol's sulfur without its hydrogen", "CC(C)(C)S", {5}, "CC(C)(C)[S]", "C4H9S"},
        {"iodine alone without hydrogen", "I", {1}, "[I]", "I"},
        {"adamantyl, a bridgehead without hydrogen", "C1C2CC3CC1CC(C2)C3", {2}, nullptr, "C10H15"},
        // No longer aromatic: the drawing keeps the Kekulé form it was drawn with.
        {"a benzene carbon without hydrogen", "c1ccccc1", {1}, "[C]1=CC=CC=C1", "C6H5"},
        {"ethanol", "CCO", {}, "CCO", "C2H6O"},
        {"pyrrole", "c1cc[nH]c1", {}, "c1cc[nH]c1", "C4H5N"},
        {"acetate", "CC(=O)[O-]", {}, "CC(=O)[O-]", "C2H3O2-"},
        {"uracil", "O=c1cc[nH]c(=O)[nH]1", {}, "O=c1cc[nH]c(=O)[nH]1", "C4H4N2O2"},
    };
    // The probe asks for the formula of methane, and an empty answer means obabel cannot be run.
    const bool openBabel = !openBabelFormula("C").empty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(formats_test::parsedFromSmiles(c.smiles));
        for (const core::AtomId atom : c.withoutHydrogens) {
            core::AtomPropertyOverrides none;
            none.implicitHCount = 0;
            // The override goes through the editor's command, as a user's edit would, and sets the
            // implicit hydrogen count to 0.
            document->execute(std::make_unique<core::SetAtomPropertiesCommand>(&document->structure, atom, none));
        }
        // Propane's C3H8 becomes C3H6 once its middle carbon holds no hydrogens.
        ASSERT_EQ(core::summarizeMolecule(document->structure).formula, c.formula);

        const core::ExportResult exported = SmilesFormatPlugin().exportStructure(document->structure);

        ASSERT_TRUE(core::succeeded(exported.status));
        // Cases with a null expected text, such as adamantyl, are checked by formula only.
        if (c.exported != nullptr) {
            EXPECT_EQ(exported.text, c.exported);
        }
        const auto readBack = test_support::documentFromParsed(formats_test::parsedFromSmiles(exported.text));
        EXPECT_EQ(core::summarizeMolecule(readBack->structure).formula, c.formula);
        if (openBabel) {
            EXPECT_EQ(openBabelFormula(exported.text), c.formula);
        }
    }
}

TEST(SmilesPlugin, EmptyCanvasExportsNothingWithoutNotice)
{
    const core::Document document;
    const core::ExportResult result = SmilesFormatPlugin().exportStructure(document.structure);
    // Plain Ok, not OkWithNotices: with nothing on the canvas, no formatting is lost.
    EXPECT_EQ(result.status, core::ResultStatus::Ok);
    EXPECT_TRUE(result.text.empty());
    EXPECT_TRUE(result.droppedFormatting.empty());
    EXPECT_TRUE(result.message.empty());
}

}  // namespace
