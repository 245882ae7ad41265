/*
 * Tests MOL and SD export through MolFormatPlugin. Fixture structures are made into documents with
 * test_support::documentFromParsed and exported. Results are checked as exact V3000 text, by
 * reading the text back with RDKit or with the plugin's own importer, or by status and messages.
 * Drawn y points down and is flipped on output, and coordinates are scaled so that bonds measure
 * 1.5. SD writes one record per fragment, each ended by $$$$, while MOL puts every fragment into
 * one table. Further tests check that an empty document gives empty text, that a structure with no
 * Kekulé form is refused, and that output does not change with the C locale.
 */
#include "formats/mol/mol_format_plugin.h"

#include "tests/test_support/document_fixtures.h"

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/RWMol.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using formats_mol::MolFormatPlugin;

// One class serves both flavours; the constructor argument alone picks MOL or SD, and
// exportStructure and importStructure are called on these const instances.
const MolFormatPlugin kMol(MolFormatPlugin::Mol);
const MolFormatPlugin kSd(MolFormatPlugin::Sd);

// 1-Aminoethanol with a wedge to the methyl and a charged nitrogen, drawn at the
// layout bond length (y down).
core::ParsedStructure chargedAminoethanol()
{
    core::ParsedStructure drawn;
    // Each atom is symbol, x, y and overrides; both carbon–carbon and carbon–oxygen distances are
    // 1.5 (for example sqrt(1.2² + 0.9²)), so export keeps the scale and only flips y.
    drawn.atoms = {{"C", 0.0, 0.0, {}}, {"C", -1.2, 0.9, {}}, {"N", 1.2, 0.9, {}}, {"O", 0.0, -1.5, {}}};
    drawn.atoms[2].overrides.charge = 1;
    // The wedge from atom 0 to atom 1 is the bond that the expected text writes with CFG=1.
    drawn.bonds = {{0, 1, core::BondType::Wedge}, {0, 2, core::BondType::Single}, {0, 3, core::BondType::Single}};
    return drawn;
}

// Two fragments: a methanol 1.5 long and a lone, heavy, radical carbon.
core::ParsedStructure twoFragments()
{
    core::ParsedStructure drawn;
    // The lone carbon at x 4.5 has no bond, so it forms a second fragment.
    drawn.atoms = {{"C", 0.0, 0.0, {}}, {"O", 1.5, 0.0, {}}, {"C", 4.5, 0.0, {}}};
    drawn.atoms[2].overrides.isotope = 13;
    // In the expected SD text these overrides show as MASS=13 RAD=3 VAL=2 on that carbon.
    drawn.atoms[2].overrides.radicalElectrons = 2;
    drawn.bonds = {{0, 1, core::BondType::Single}};
    return drawn;
}

// The program line of a connection table (its second line) marks 2D coordinates in
// its columns 21 and 22.
std::string dimensionMark(const std::string& text, std::size_t from = 0)
{
    // The first newline at or after `from` ends the title line, so the next character starts the
    // program line. Offsets 20 and 21 are columns 21 and 22: in "     RDKit          2D", five
    // spaces, "RDKit" and ten spaces come to 20 characters before "2D".
    const std::size_t programLine = text.find('\n', from) + 1;
    return text.substr(programLine + 20, 2);
}

TEST(MolExport, MolBlockTextOfAWedgedChargedCentre)
{
    const auto document = test_support::documentFromParsed(chargedAminoethanol());
    const core::ExportResult result = kMol.exportStructure(document->structure);
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << result.details;
    EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(result.droppedFormatting.empty());
    // The y values come out negated (-0.9 and 1.5) because the drawing's y points down, and the
    // charge override appears as CHG=1 on the nitrogen line.
    EXPECT_EQ(result.text, "\n"
                           "     RDKit          2D\n"
                           "\n"
                           "  0  0  0  0  0  0  0  0  0  0999 V3000\n"
                           "M  V30 BEGIN CTAB\n"
                           "M  V30 COUNTS 4 3 0 0 0\n"
                           "M  V30 BEGIN ATOM\n"
                           "M  V30 1 C 0.000000 0.000000 0.000000 0\n"
                           "M  V30 2 C -1.200000 -0.900000 0.000000 0\n"
                           "M  V30 3 N 1.200000 -0.900000 0.000000 0 CHG=1\n"
                           "M  V30 4 O 0.000000 1.500000 0.000000 0\n"
                           "M  V30 END ATOM\n"
                           "M  V30 BEGIN BOND\n"
                           "M  V30 1 1 1 2 CFG=1\n"
                           "M  V30 2 1 1 3\n"
                           "M  V30 3 1 1 4\n"
                           "M  V30 END BOND\n"
                           "M  V30 END CTAB\n"
                           "M  END\n");
}

TEST(MolExport, SdWritesOneRecordPerFragmentAndMolOneTable)
{
    const auto document = test_support::documentFromParsed(twoFragments());
    const std::string sd = kSd.exportStructure(document->structure).text;
    // The second record keeps x 4.5 for its carbon, so splitting into fragments does not re-centre
    // their coordinates.
    EXPECT_EQ(sd, "\n"
                  "     RDKit          2D\n"
                  "\n"
                  "  0  0  0  0  0  0  0  0  0  0999 V3000\n"
                  "M  V30 BEGIN CTAB\n"
                  "M  V30 COUNTS 2 1 0 0 0\n"
                  "M  V30 BEGIN ATOM\n"
                  "M  V30 1 C 0.000000 0.000000 0.000000 0\n"
                  "M  V30 2 O 1.500000 0.000000 0.000000 0\n"
                  "M  V30 END ATOM\n"
                  "M  V30 BEGIN BOND\n"
                  "M  V30 1 1 1 2\n"
                  "M  V30 END BOND\n"
                  "M  V30 END CTAB\n"
                  "M  END\n"
                  "$$$$\n"
                  "\n"
                  "     RDKit          2D\n"
                  "\n"
                  "  0  0  0  0  0  0  0  0  0  0999 V3000\n"
                  "M  V30 BEGIN CTAB\n"
                  "M  V30 COUNTS 1 0 0 0 0\n"
                  "M  V30 BEGIN ATOM\n"
                  "M  V30 1 C 4.500000 0.000000 0.000000 0 MASS=13 RAD=3 VAL=2\n"
                  "M  V30 END ATOM\n"
                  "M  V30 END CTAB\n"
                  "M  END\n"
                  "$$$$\n");

    // MOL writes the same structure as one table of all three atoms, with no record separator.
    const std::string mol = kMol.exportStructure(document->structure).text;
    EXPECT_NE(mol.find("M  V30 COUNTS 3 1 0 0 0\n"), std::string::npos);
    EXPECT_EQ(mol.find("$$$$"), std::string::npos);
}

TEST(MolExport, EveryTableSays2D)
{
    // Benzene and acetic acid are two fragments, so the SD text has two records, and both need
    // checking.
    const auto document = test_support::documentFromParsed(formats_test::parsedFromSmiles("c1ccccc1.CC(=O)O"));
    const std::string mol = kMol.exportStructure(document->structure).text;
    EXPECT_EQ(dimensionMark(mol), "2D");
    const std::string sd = kSd.exportStructure(document->structure).text;
    // "$$$$\n" is five characters long, so second is where the second record's title line begins.
    const std::size_t second = sd.find("$$$$\n") + 5;
    EXPECT_EQ(dimensionMark(sd), "2D");
    EXPECT_EQ(dimensionMark(sd, second), "2D");
}

TEST(MolExport, DrawingIsWrittenAtTheLayoutBondLength)
{
    core::ParsedStructure drawn;
    // Atoms 0 and 1 are 70 apart, and atoms 1 and 2 are sqrt(35² + 60.6217783²), about 70, apart.
    // Written at the layout length, both bonds must read back as 1.5, so every coordinate is
    // scaled by 1.5/70.
    drawn.atoms = {{"C", 0.0, 0.0, {}}, {"C", 70.0, 0.0, {}}, {"O", 105.0, 60.6217783, {}}};
    drawn.bonds = {{0, 1, core::BondType::Single}, {1, 2, core::BondType::Single}};
    const auto document = test_support::documentFromParsed(drawn);
    // MolBlockToMol gives null when it cannot read the text; the assertion stops the test before
    // that pointer is dereferenced.
    std::unique_ptr<RDKit::RWMol> written(RDKit::MolBlockToMol(kMol.exportStructure(document->structure).text));
    ASSERT_TRUE(written);
    const RDKit::Conformer& conformer = written->getConformer();
    EXPECT_NEAR((conformer.getAtomPos(1) - conformer.getAtomPos(0)).length(), 1.5, 1e-5);
    EXPECT_NEAR((conformer.getAtomPos(2) - conformer.getAtomPos(1)).length(), 1.5, 1e-3);
}

TEST(MolExport, NumbersIgnoreTheProcessLocale)
{
    const auto document = test_support::documentFromParsed(chargedAminoethanol());
    const std::string expected = kMol.exportStructure(document->structure).text;
    // The current locale name is copied into a std::string because the pointer setlocale returns
    // may be overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The test is skipped where no German locale is installed. That locale writes decimals with a
    // comma, which would alter locale-dependent number formatting.
    if (std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) {
        GTEST_SKIP() << "no German locale to test with";
    }
    const std::string underGermanLocale = kMol.exportStructure(document->structure).text;
    // The locale is restored before the comparison, so it is put back whichever way the
    // expectation goes.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(underGermanLocale, expected);
}

TEST(MolExport, WrittenRecordsReadBackUnchanged)
{
    const auto document = test_support::documentFromParsed(chargedAminoethanol());
    for (const MolFormatPlugin* plugin : {&kMol, &kSd}) {
        SCOPED_TRACE(plugin->formatId());
        // Each flavour's own export text goes straight back into the same plugin's importer; the
        // structure is connected, so SD also yields exactly one record.
        const core::ImportResult back = plugin->importStructure(plugin->exportStructure(document->structure).text);
        ASSERT_EQ(back.structures.size(), 1u) << back.message;
        const core::ParsedStructure& parsed = back.structures.front();
        const core::ParsedStructure drawn = chargedAminoethanol();
        // Bond kinds must match exactly, wedge included, and positions to 1e-5. The import
        // therefore undoes the export's y flip, and at this bond length it applies no net scaling.
        EXPECT_EQ(parsed.bonds, drawn.bonds);
        ASSERT_EQ(parsed.atoms.size(), drawn.atoms.size());
        for (std::size_t i = 0; i < drawn.atoms.size(); ++i) {
            EXPECT_EQ(parsed.atoms[i].symbol, drawn.atoms[i].symbol);
            EXPECT_NEAR(parsed.atoms[i].x, drawn.atoms[i].x, 1e-5);
            EXPECT_NEAR(parsed.atoms[i].y, drawn.atoms[i].y, 1e-5);
            EXPECT_EQ(parsed.atoms[i].overrides.charge, drawn.atoms[i].overrides.charge);
        }
    }
}

TEST(MolExport, EmptyCanvasGivesEmptyText)
{
    // A default-constructed document has no atoms; both flavours must report Ok with empty text
    // rather than a refusal.
    const core::Document document;
    for (const MolFormatPlugin* plugin : {&kMol, &kSd}) {
        const core::ExportResult result = plugin->exportStructure(document.structure);
        EXPECT_EQ(result.status, core::ResultStatus::Ok);
        EXPECT_TRUE(result.text.empty());
    }
}

TEST(MolExport, AStructureWithoutKekuleFormIsRefused)
{
    // A five-ring of carbons drawn with aromatic bonds has no Kekulé form.
    core::ParsedStructure drawn;
    for (int i = 0; i < 5; ++i) {
        // 1.2566 is close to 2π/5, so the five carbons sit on a circle of radius 1.3 and each bond
        // joins neighbouring points, closing the ring through (i + 1) % 5.
        drawn.atoms.push_back({"C", 1.3 * std::cos(1.2566 * i), 1.3 * std::sin(1.2566 * i), {}});
        drawn.bonds.push_back(
            {static_cast<std::uint64_t>(i), static_cast<std::uint64_t>((i + 1) % 5), core::BondType::Aromatic});
    }
    const auto document = test_support::documentFromParsed(drawn);
    struct Case {
        const MolFormatPlugin* plugin;
        const char* message;
    };
    // The two messages differ only in the format name.
    for (const Case& c : {Case{&kMol, "This structure could not be written as MOL, so it was not saved."},
                          Case{&kSd, "This structure could not be written as SDF, so it was not saved."}}) {
        const core::ExportResult result = c.plugin->exportStructure(document->structure);
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.refusalKind, core::RefusalKind::ExportRefused);
        EXPECT_EQ(result.message, c.message);
        // The library's reason goes into details while the message stays fixed, and no partial
        // text is returned.
        EXPECT_FALSE(result.details.empty());
        EXPECT_TRUE(result.text.empty());
    }
}

// The library states a common element's valence only where it differs from the
// neutral element's usual one, and its reader gives a charged atom without one the
// hydrogens of the charged element's valence. A charged atom with its hydrogen
// count pinned at none must come back without hydrogens.
TEST(MolExport, ChargedAtomsWithNoHydrogensComeBackWithout)
{
    struct Case {
        const char* symbol;
        int charge;
        std::size_t carbons;
        const char* smiles;
    };
    // Each case gives the central element, its charge, how many carbons surround it, and the
    // SMILES the editor writes for the drawing.
    const Case cases[] = {
        {"F", 2, 1, "C[F+2]"},
        {"Cl", 2, 1, "C[Cl+2]"},
        {"N", 1, 3, "C[N+](C)C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smiles);
        core::ParsedStructure drawn;
        drawn.atoms.push_back({c.symbol, 0.0, 0.0, {}});
        drawn.atoms[0].overrides.charge = c.charge;
        // Pinning the count at zero is what the round trip must preserve.
        drawn.atoms[0].overrides.implicitHCount = 0;
        for (std::size_t i = 0; i < c.carbons; ++i) {
            // Carbons sit 120 degrees apart at distance 1.5; with one carbon only angle 0 is used.
            const double angle = 2.0 * 3.141592653589793 * static_cast<double>(i) / 3.0;
            drawn.atoms.push_back({"C", 1.5 * std::cos(angle), 1.5 * std::sin(angle), {}});
            drawn.bonds.push_back({0, i + 1, core::BondType::Single});
        }
        const auto smilesOf = [](const std::vector<core::ParsedStructure>& structures) {
            const auto document = test_support::documentFromParsed(structures, test_support::kAtCanvasScale);
            return formats_smiles::SmilesFormatPlugin().exportStructure(document->structure).text;
        };
        // The drawing itself is checked first, so a later mismatch can only come from writing and
        // reading MOL or SD.
        ASSERT_EQ(smilesOf({drawn}), c.smiles);
        const auto document = test_support::documentFromParsed(drawn, test_support::kAtCanvasScale);
        for (const MolFormatPlugin* plugin : {&kMol, &kSd}) {
            const core::ImportResult read =
                plugin->importStructure(plugin->exportStructure(document->structure).text);
            ASSERT_EQ(read.status, core::ResultStatus::Ok) << read.message;
            EXPECT_EQ(smilesOf(read.structures), c.smiles);
        }
    }
}

}  // namespace
