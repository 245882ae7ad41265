/*
 * Tests MOL and SD import through MolFormatPlugin using record text built by hand. v2000Record and
 * v3000Record format connection tables, and small helpers supply chains, hexagons, ring bonds,
 * property lines, data items and CR LF line ends. Results are compared by atom fields, bond kinds,
 * messages, or the canonical SMILES the editor writes after placing each structure. Cases cover
 * scaling to the layout bond length with y flipped, overrides for charges, isotopes and radicals,
 * and refusals that name the failing record. They also cover atom-count and query-length limits
 * checked before RDKit reads a record, fresh 2D layout for 3D records, and notes that are joined
 * across records but dropped when any record is refused.
 */
#include "formats/mol/mol_format_plugin.h"

#include "formats/smiles/smiles_format_plugin.h"
#include "tests/test_support/document_fixtures.h"
#include "tests/test_support/import_expectations.h"

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using formats_mol::MolFormatPlugin;

// Both flavours are built from one class and differ only by the constructor argument.
const MolFormatPlugin kMol(MolFormatPlugin::Mol);
const MolFormatPlugin kSd(MolFormatPlugin::Sd);

// The default member initialiser lets atoms be written as three values, {x, y, symbol}, while a
// test that needs other columns passes its own rest.
struct AtomLine {
    double x;
    double y;
    const char* symbol;
    // Columns after the symbol, as the V2000 atom block writes them.
    const char* rest = " 0  0  0  0  0  0  0  0  0  0  0  0";
};

struct BondLine {
    int begin;  // from 1
    int end;
    int type;  // 1 single, 2 double, 4 aromatic
    // 0 means no stereo mark; these tests use 1 for a wedge and 3 for "either".
    int stereo = 0;
};

// One V2000 record, closed with the SD separator.
std::string v2000Record(const std::vector<AtomLine>& atoms, const std::vector<BondLine>& bonds)
{
    // An atom line needs about 31 columns plus the symbol and rest, well inside 128 bytes.
    char line[128];
    // A record opens with three header lines: an empty title, a program line and an empty comment.
    std::string text = "\n  crafted\n\n";
    // %3zu fills the three-column atom and bond count fields, which hold values up to 999.
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(), bonds.size());
    text += line;
    for (const AtomLine& atom : atoms) {
        // Each coordinate takes ten columns with four decimals, z is always 0, and the symbol is
        // left-aligned in three columns after one space.
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%s\n", atom.x, atom.y, 0.0, atom.symbol,
                      atom.rest);
        text += line;
    }
    for (const BondLine& bond : bonds) {
        // A bond line is four three-column fields: begin, end, type and stereo, with atoms
        // numbered from 1.
        std::snprintf(line, sizeof line, "%3d%3d%3d%3d\n", bond.begin, bond.end, bond.type, bond.stereo);
        text += line;
    }
    // Ending each record with the SD separator lets tests concatenate records into a multi-record
    // file.
    return text + "M  END\n$$$$\n";
}

// One V3000 record with the given COUNTS fields and atom lines, without bonds.
std::string v3000Record(const std::string& counts, const std::string& atomLines)
{
    // The counts string is inserted verbatim, so a test can state counts no record could hold;
    // each atom line must carry its own newline.
    return "\n  crafted\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS " + counts +
           "\nM  V30 BEGIN ATOM\n" + atomLines + "M  V30 END ATOM\nM  V30 END CTAB\nM  END\n$$$$\n";
}

// Ethanol drawn with bonds of length 1.
std::string ethanolRecord()
{
    // Both bonds are about 1 long: the C–O bond is sqrt(0.5² + 0.866²).
    return v2000Record({{0, 0, "C"}, {1, 0, "C"}, {1.5, 0.866, "O"}}, {{1, 2, 1}, {2, 3, 1}});
}

// A chain of carbons, one unit apart, joined by single bonds, with the given symbol
// at the given atom.
std::string chainRecord(int length, int specialAtom = -1, const char* specialSymbol = "C")
{
    std::vector<AtomLine> atoms;
    std::vector<BondLine> bonds;
    for (int i = 0; i < length; ++i) {
        atoms.push_back({static_cast<double>(i), 0.0, i == specialAtom ? specialSymbol : "C"});
        if (i > 0) {
            // Bond lines count atoms from 1, so bond {i, i + 1} joins 0-based atoms i - 1 and i; a
            // chain of 3 gets bonds {1, 2} and {2, 3}.
            bonds.push_back({i, i + 1, 1});
        }
    }
    return v2000Record(atoms, bonds);
}

// A regular hexagon of side 1 starting at (0, 0); atoms 1..6.
std::vector<AtomLine> hexagon(const char* symbol = "C")
{
    std::vector<AtomLine> atoms;
    for (int i = 0; i < 6; ++i) {
        // Angles run from 0 to 300 degrees in steps of 60 on a circle of radius 1, and a regular
        // hexagon's side equals its radius, so neighbours are 1 apart.
        const double angle = M_PI / 3.0 * i;
        atoms.push_back({std::cos(angle), std::sin(angle), symbol});
    }
    return atoms;
}

std::vector<BondLine> ringBonds(int size, int type)
{
    std::vector<BondLine> bonds;
    for (int i = 1; i <= size; ++i) {
        // i % size + 1 wraps the last atom back to the first: with size 6, i = 6 gives bond {6,
        // 1}.
        bonds.push_back({i, i % size + 1, type});
    }
    return bonds;
}

// The text with every line ended by CR LF.
std::string withCrLf(const std::string& text)
{
    std::string crLf;
    for (const char c : text)
        crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crLf;
}

// What the editor would write as SMILES after placing the imported structure.
std::string smilesOfPlaced(const core::ParsedStructure& parsed)
{
    // The structure is placed as the editor would place it and then written as SMILES, so tests
    // compare against formats_test::canonicalSmiles rather than raw coordinates.
    const auto document = test_support::documentFromParsed(parsed);
    return formats_smiles::SmilesFormatPlugin().exportStructure(document->structure).text;
}

std::size_t countKind(const core::ParsedStructure& parsed, core::BondType kind)
{
    return std::count_if(parsed.bonds.begin(), parsed.bonds.end(),
                         [&](const core::ParsedBond& bond) { return bond.kind == kind; });
}

TEST(MolPlugin, FlavoursDifferOnlyInIdAndExtension)
{
    EXPECT_EQ(kMol.formatId(), "mol");
    EXPECT_EQ(kMol.fileExtensions(), std::vector<std::string>{"mol"});
    EXPECT_EQ(kSd.formatId(), "sdf");
    EXPECT_EQ(kSd.fileExtensions(), std::vector<std::string>{"sdf"});
    // With two records in one text, the MOL flavour must read both, exactly as SD does.
    const std::string twoRecords = ethanolRecord() + chainRecord(3);
    EXPECT_EQ(kMol.importStructure(twoRecords).structures, kSd.importStructure(twoRecords).structures);
}

TEST(MolPlugin, EveryRecordComesInAtTheLayoutBondLength)
{
    // Ethanol's bonds are 1 long, so the scale factor is 1.5. The oxygen at (1.5, 0.866) comes in
    // at x 2.25 and y -0.866 × 1.5 = -1.299.
    const core::ImportResult result = kSd.importStructure(ethanolRecord() + chainRecord(4));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
    EXPECT_TRUE(result.message.empty());
    ASSERT_EQ(result.structures.size(), 2u);
    const core::ParsedStructure& ethanol = result.structures[0];
    ASSERT_EQ(ethanol.atoms.size(), 3u);
    EXPECT_EQ(ethanol.atoms[2].symbol, "O");
    // Scaled by 1.5 and turned into the editor's frame, y down.
    EXPECT_NEAR(ethanol.atoms[1].x, 1.5, 1e-4);
    EXPECT_NEAR(ethanol.atoms[2].x, 2.25, 1e-4);
    EXPECT_NEAR(ethanol.atoms[2].y, -1.299, 1e-3);
    EXPECT_EQ(result.structures[1].atoms.size(), 4u);
    for (const core::ParsedAtom& atom : ethanol.atoms) {
        // Plain atoms get no overrides at all, so hydrogen counts the file implies but does not
        // pin are left to the editor.
        EXPECT_EQ(atom.overrides, core::AtomPropertyOverrides{});
    }
}

TEST(MolPlugin, FileHydrogenCountsStayOnlyWhereTheyPinSomething)
{
    // The valence field (columns 49-51) of the middle carbon states a valence of 2,
    // so the file gives it no hydrogen; the carbons at the ends keep their own.
    const std::string record = v2000Record(
        {{0, 0, "C"}, {1, 0, "C", " 0  0  0  0  0  2  0  0  0  0  0  0"}, {2, 0, "C"}}, {{1, 2, 1}, {2, 3, 1}});
    const core::ImportResult result = kMol.importStructure(record);
    ASSERT_EQ(result.structures.size(), 1u) << result.message;
    const auto& atoms = result.structures.front().atoms;
    EXPECT_FALSE(atoms[0].overrides.implicitHCount.has_value());
    // The optional count is compared with 0u, so it must be present and equal to zero.
    EXPECT_EQ(atoms[1].overrides.implicitHCount, 0u);
    EXPECT_FALSE(atoms[2].overrides.implicitHCount.has_value());
}

TEST(MolPlugin, ChargesIsotopesAndRadicalsBecomeOverrides)
{
    const std::string record = v2000Record({{0, 0, "N"}, {1, 0, "C"}, {2, 0, "C"}}, {{1, 2, 1}, {2, 3, 1}});
    // Atoms in property lines are numbered from 1: a charge of +1 on atom 1, mass 13 on atom 2,
    // and radical value 2 on atom 3, which the expectations read as one radical electron.
    const std::string properties = "M  CHG  1   1   1\nM  ISO  1   2  13\nM  RAD  1   3   2\nM  END\n";
    // The record's own "M  END" is cut off and replaced by the property lines, a new "M  END" and
    // the separator.
    const std::string text = record.substr(0, record.find("M  END\n")) + properties + "$$$$\n";
    const core::ImportResult result = kMol.importStructure(text);
    ASSERT_EQ(result.structures.size(), 1u) << result.message;
    const auto& atoms = result.structures.front().atoms;
    EXPECT_EQ(atoms[0].overrides.charge, 1);
    EXPECT_EQ(atoms[1].overrides.isotope, 13u);
    EXPECT_EQ(atoms[2].overrides.radicalElectrons, 1u);
    // The expected hydrogens follow from the overrides: three on the charged nitrogen, two on each
    // carbon.
    EXPECT_EQ(smilesOfPlaced(result.structures.front()), formats_test::canonicalSmiles("[NH3+][13CH2][CH2]"));
}

TEST(MolPlugin, NitroGroupsWrittenWithANeutralNitrogenAreReadChargeSeparated)
{
    struct Case {
        const char* what;
        std::string record;
        const char* smiles;
    };
    // Both cases draw nitromethane with a neutral nitrogen, once with one double bond to oxygen
    // and once with two, and each must arrive in the charge-separated form.
    const Case cases[] = {
        {"nitromethane written N(=O)O",
         v2000Record({{0, 0, "C"}, {1.5, 0, "N"}, {2.25, 1.3, "O"}, {2.25, -1.3, "O"}},
                     {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}),
         "C[N+](=O)[O-]"},
        {"nitromethane written N(=O)=O",
         v2000Record({{0, 0, "C"}, {1.5, 0, "N"}, {2.25, 1.3, "O"}, {2.25, -1.3, "O"}},
                     {{1, 2, 1}, {2, 3, 2}, {2, 4, 2}}),
         "C[N+](=O)[O-]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = kMol.importStructure(c.record);
        ASSERT_EQ(result.structures.size(), 1u) << result.message;
        EXPECT_EQ(smilesOfPlaced(result.structures.front()), formats_test::canonicalSmiles(c.smiles));
    }
}

TEST(MolPlugin, RefusalsNameTheRecordAtFault)
{
    std::vector<BondLine> pentagonBonds = ringBonds(5, 4);
    // The first five hexagon vertices and ringBonds(5, 4) make a closed five-ring of aromatic
    // bonds, joined back from atom 5 to atom 1.
    std::vector<AtomLine> pentagon = hexagon();
    pentagon.pop_back();
    struct Case {
        const char* name;
        std::string text;
        std::string message;
        bool hasDetails;
    };
    // Record numbers count from 1 in file order, so a fault placed after ethanolRecord is reported
    // as record 2. hasDetails states whether the refusal carries library text, which here is only
    // for the pentavalent carbon, the five-ring and the huge count.
    const Case cases[] = {
        {"empty file", "", "This file contains no structures, so nothing was imported.", false},
        {"second of three unreadable",
         ethanolRecord() + "\nbroken\n\n  2  1  nonsense\nM  END\n$$$$\n" + ethanolRecord(),
         "Record 2 of this file could not be read, so none of it was imported.", false},
        {"pentavalent carbon",
         ethanolRecord() +
             v2000Record({{0, 0, "C"}, {1, 0, "C"}, {2, 0, "C"}, {1, 1, "C"}, {1, -1, "C"}, {0, 1, "C"}},
                         {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}, {2, 6, 1}}),
         "Record 2 of this file gives atom 2 more bonds than an uncharged carbon can form, so none of it was "
         "imported.",
         true},
        {"aromatic five-ring of carbons", v2000Record(pentagon, pentagonBonds),
         "Record 1 of this file has an aromatic ring with no alternating single/double form, so none of it was "
         "imported.",
         true},
        {"an atom bonded to itself",
         ethanolRecord() + v2000Record({{0, 0, "C"}, {1, 0, "C"}, {1.5, 0.866, "O"}}, {{1, 1, 1}, {2, 3, 1}}),
         "Record 2 of this file could not be read, so none of it was imported.", false},
        {"a count no record could hold",
         ethanolRecord() + v3000Record("900000000 1 0 0 0", "M  V30 1 C 0 0 0 0\n"),
         "Record 2 of this file could not be read, so none of it was imported.", true},
        {"a coordinate that is not a number",
         v3000Record("2 0 0 0 0", "M  V30 1 C 0 0 0 0\nM  V30 2 C nan 0 0 0\n"),
         "Record 1 of this file has an atom with no usable position, so none of it was imported.", false},
        {"a coordinate that scaling takes past every number",
         v3000Record("3 0 0 0 0", "M  V30 1 C 0 0 0 0\nM  V30 2 C 0.1 0 0 0\nM  V30 3 C 1e308 1e308 0 0\n"),
         "Record 1 of this file has an atom with no usable position, so none of it was imported.", false},
        {"a coordinate far beyond any drawing",
         v3000Record("3 0 0 0 0", "M  V30 1 C 0 0 0 0\nM  V30 2 C 1.5 0 0 0\nM  V30 3 C 0 1e150 0 0\n"),
         "Record 1 of this file has an atom with no usable position, so none of it was imported.", false},
        {"no atoms", ethanolRecord() + v2000Record({}, {}),
         "Record 2 of this file contains no atoms, so none of it was imported.", false},
        // The library gives every R-group and query atom the symbol "*".
        {"R-group", chainRecord(3, 1, "R#"),
         "Record 1 of this file uses \"*\", which is not an element Tessaform can draw (it is an R-group or query "
         "atom), so none of it was imported.",
         false},
        {"query atom A", chainRecord(3, 2, "A"),
         "Record 1 of this file uses \"*\", which is not an element Tessaform can draw (it is an R-group or query "
         "atom), so none of it was imported.",
         false},
        {"query atom Q", ethanolRecord() + chainRecord(2, 0, "Q"),
         "Record 2 of this file uses \"*\", which is not an element Tessaform can draw (it is an R-group or query "
         "atom), so none of it was imported.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case goes through SD, and every case must leave structures empty, even where the
        // good ethanol record comes first.
        const core::ImportResult result = kSd.importStructure(c.text);
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.refusalKind, core::RefusalKind::ImportRefused);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(!result.details.empty(), c.hasDetails) << result.details;
        EXPECT_TRUE(result.structures.empty());
    }
}

TEST(MolPlugin, LineEndsAndEncodingsItCannotReadAreNamed)
{
    std::string carriageReturnsOnly = ethanolRecord();
    // Every line feed becomes a lone carriage return, which import must recognise and name rather
    // than read.
    std::replace(carriageReturnsOnly.begin(), carriageReturnsOnly.end(), '\n', '\r');
    const std::string crLf = withCrLf(ethanolRecord());
    // FF FE is the UTF-16 little-endian byte order mark, and following each ASCII byte with a zero
    // byte spells the same text in that encoding.
    std::string utf16 = "\xFF\xFE";
    for (const char c : ethanolRecord())
        utf16 += std::string{c, '\0'};

    const core::ImportResult carriageReturns = kSd.importStructure(carriageReturnsOnly);
    EXPECT_EQ(carriageReturns.status, core::ResultStatus::Refused);
    EXPECT_EQ(
        carriageReturns.message,
        "This file ends its lines with carriage returns alone, as old Mac OS programs did, and Tessaform reads "
        "lines ended by line feeds, so nothing was imported. Save it again with Windows or Unix line ends and "
        "import it.");
    const core::ImportResult wide = kSd.importStructure(utf16);
    EXPECT_EQ(wide.status, core::ResultStatus::Refused);
    EXPECT_EQ(wide.message, "This file is saved as UTF-16 text, and Tessaform reads text files saved as UTF-8, so "
                            "nothing was imported. Save it again as UTF-8 and import it.");

    // CR LF line ends, by contrast, are read as one record.
    const core::ImportResult windows = kSd.importStructure(crLf);
    ASSERT_EQ(windows.status, core::ResultStatus::Ok) << windows.message;
    EXPECT_EQ(windows.structures.size(), 1u);
}

TEST(MolPlugin, AromaticBondsOutsideRingsAreRepairedWithANote)
{
    // A benzene ring drawn with aromatic bonds, plus substituents on ring atoms 1 and 4.
    std::vector<AtomLine> ring = hexagon();
    const std::vector<BondLine> ringAromatic = ringBonds(6, 4);
    auto withSubstituents = [&](std::vector<std::pair<const char*, int>> substituents, std::vector<AtomLine> atoms,
                                std::vector<BondLine> bonds) {
        // Substituents go on 1-based ring atoms 1 and 4, which sit at (1, 0) and (-1, 0) on
        // opposite sides of the hexagon.
        const int anchors[] = {1, 4};
        for (std::size_t i = 0; i < substituents.size(); ++i) {
            const AtomLine& anchor = atoms[anchors[i] - 1];
            // Doubling the anchor's position places the substituent one unit further out along the
            // same direction.
            atoms.push_back({anchor.x * 2.0, anchor.y * 2.0 + 0.01, substituents[i].first});
            bonds.push_back({anchors[i], static_cast<int>(atoms.size()), substituents[i].second});
        }
        return v2000Record(atoms, bonds);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string note;
        std::string smiles;
    };
    const Case cases[] = {
        {"one bond", withSubstituents({{"C", 4}}, ring, ringAromatic),
         "Record 1 of this file marks 1 bond as aromatic outside any ring, which only a ring can be, so it was "
         "imported as a single bond.",
         "Cc1ccccc1"},
        {"two bonds", withSubstituents({{"C", 4}, {"O", 4}}, ring, ringAromatic),
         "Record 1 of this file marks 2 bonds as aromatic outside any ring, which only a ring can be, so they were "
         "imported as single bonds.",
         "Cc1ccc(O)cc1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ImportResult result = kMol.importStructure(c.text);
        ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << " / " << result.details;
        // The note arrives as the message of an Ok result, and the expected SMILES shows the bonds
        // as single.
        EXPECT_EQ(result.message, c.note);
        ASSERT_EQ(result.structures.size(), 1u);
        EXPECT_EQ(smilesOfPlaced(result.structures.front()), formats_test::canonicalSmiles(c.smiles));
    }
}

TEST(MolPlugin, NotesOfSeveralRecordsAreJoinedAndDroppedOnRefusal)
{
    std::vector<BondLine> bonds = ringBonds(6, 4);
    std::vector<AtomLine> atoms = hexagon();
    atoms.push_back({2.0, 0.01, "C"});
    // A seventh carbon, joined to ring atom 1 by an aromatic bond, gives one aromatic bond outside
    // the ring.
    bonds.push_back({1, 7, 4});
    const std::string toluene = v2000Record(atoms, bonds);

    // Records 1 and 3 each produce a note while ethanol adds none; the notes are joined with one
    // space in record order.
    const core::ImportResult twice = kSd.importStructure(toluene + ethanolRecord() + toluene);
    ASSERT_EQ(twice.status, core::ResultStatus::Ok);
    EXPECT_EQ(
        twice.message,
        "Record 1 of this file marks 1 bond as aromatic outside any ring, which only a ring can be, so it was "
        "imported as a single bond. Record 3 of this file marks 1 bond as aromatic outside any ring, which "
        "only a ring can be, so it was imported as a single bond.");

    // The second record has an R-group, so the whole file is refused, and record 1's note must not
    // appear in the refusal message.
    const core::ImportResult refused = kSd.importStructure(toluene + chainRecord(2, 1, "R#"));
    EXPECT_EQ(refused.status, core::ResultStatus::Refused);
    EXPECT_EQ(refused.message.find("Record 1"), std::string::npos);
}

TEST(MolPlugin, DrawnWedgesComeBackAsDrawn)
{
    // 1-Aminoethanol: one wedge from the centre to the methyl.
    const std::string record = v2000Record({{0, 0, "C"}, {-1.3, -0.75, "C"}, {1.3, -0.75, "N"}, {0, 1.5, "O"}},
                                           {{1, 2, 1, 1}, {1, 3, 1}, {1, 4, 1}});
    const core::ImportResult result = kMol.importStructure(record);
    ASSERT_EQ(result.structures.size(), 1u) << result.message;
    const core::ParsedStructure& parsed = result.structures.front();
    EXPECT_EQ(countKind(parsed, core::BondType::Wedge) + countKind(parsed, core::BondType::Hash), 1u);
    EXPECT_EQ(parsed.bonds[0], (core::ParsedBond{0, 1, core::BondType::Wedge}));
}

// 3-Methylhexane in 3D with every hydrogen, as a conformer generator writes it: no
// wedge or parity marks, only coordinates.
const char* const kMethylhexane3D = R"(
     RDKit          3D

 23 22  0  0  0  0  0  0  0  0999 V2000
   -2.4540    1.0691   -0.2948 C   0  0  0  0  0  0  0  0  0  0  0  0
   -1.5139    0.3546    0.6371 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.2952   -0.1901   -0.1027 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.7722   -1.4311   -0.8216 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.7272   -0.5285    0.9427 C   0  0  0  0  0  0  0  0  0  0  0  0
    2.1409   -0.2904    0.5267 C   0  0  0  0  0  0  0  0  0  0  0  0
    2.3172    0.8003   -0.4896 C   0  0  0  0  0  0  0  0  0  0  0  0
   -2.5347    0.6041   -1.2904 H   0  0  0  0  0  0  0  0  0  0  0  0
   -3.4522    1.1323    0.1952 H   0  0  0  0  0  0  0  0  0  0  0  0
   -2.1305    2.1186   -0.4602 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.1113    1.1090    1.3560 H   0  0  0  0  0  0  0  0  0  0  0  0
   -2.0318   -0.4517    1.2079 H   0  0  0  0  0  0  0  0  0  0  0  0
    0.0192    0.6133   -0.7842 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.6864   -1.2464   -1.4014 H   0  0  0  0  0  0  0  0  0  0  0  0
   -0.0276   -1.8607   -1.5068 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.0020   -2.1920   -0.0580 H   0  0  0  0  0  0  0  0  0  0  0  0
    0.5126   -0.0402    1.9267 H   0  0  0  0  0  0  0  0  0  0  0  0
    0.6252   -1.6251    1.1456 H   0  0  0  0  0  0  0  0  0  0  0  0
    2.7106    0.0302    1.4354 H   0  0  0  0  0  0  0  0  0  0  0  0
    2.6587   -1.1923    0.1413 H   0  0  0  0  0  0  0  0  0  0  0  0
    1.9567    1.7860   -0.1619 H   0  0  0  0  0  0  0  0  0  0  0  0
    1.9227    0.5218   -1.4973 H   0  0  0  0  0  0  0  0  0  0  0  0
    3.4208    0.9093   -0.6461 H   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
  3  4  1  0
  3  5  1  0
  5  6  1  0
  6  7  1  0
  1  8  1  0
  1  9  1  0
  1 10  1  0
  2 11  1  0
  2 12  1  0
  3 13  1  0
  4 14  1  0
  4 15  1  0
  4 16  1  0
  5 17  1  0
  5 18  1  0
  6 19  1  0
  6 20  1  0
  7 21  1  0
  7 22  1  0
  7 23  1  0
M  END
$$$$
)";

TEST(MolPlugin, ThreeDimensionalRecordIsDrawnAfreshWithOneWedgePerStereocentre)
{
    // The program line reads 3D and no bond carries a stereo mark, so any wedge must be derived
    // from the coordinates.
    const core::ImportResult result = kSd.importStructure(kMethylhexane3D);
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << " / " << result.details;
    EXPECT_EQ(result.message,
              "Record 1 of this file gives 3D coordinates, so it was laid out afresh in 2D with the "
              "stereochemistry its geometry shows.");
    ASSERT_EQ(result.structures.size(), 1u);
    const core::ParsedStructure& parsed = result.structures.front();
    // The hydrogens go to the automatic counts, as in a paste.
    EXPECT_EQ(parsed.atoms.size(), 7u);
    for (const core::ParsedAtom& atom : parsed.atoms) {
        EXPECT_FALSE(atom.overrides.implicitHCount.has_value()) << atom.symbol;
    }
    EXPECT_EQ(countKind(parsed, core::BondType::Wedge) + countKind(parsed, core::BondType::Hash), 1u);

    // The one mark sits on the centre and keeps the configuration of the coordinates.
    const auto marked = std::find_if(parsed.bonds.begin(), parsed.bonds.end(), [](const core::ParsedBond& bond) {
        return bond.kind == core::BondType::Wedge || bond.kind == core::BondType::Hash;
    });
    // Index 2 is the file's third atom, the carbon bonded to four other carbons and one hydrogen;
    // the wedge must start there.
    EXPECT_EQ(marked->begin, 2u);
    // The placed SMILES is parsed and written again in canonical form, so the comparison does not
    // depend on atom order and checks only connectivity and the chirality mark.
    std::unique_ptr<RDKit::RWMol> written(RDKit::SmilesToMol(smilesOfPlaced(parsed)));
    ASSERT_TRUE(written);
    EXPECT_EQ(RDKit::MolToSmiles(*written), formats_test::canonicalSmiles("CC[C@H](C)CCC"));
}

// A V3000 chain of atoms from its COUNTS line on; the bond block joins each atom
// to the next.
std::string v3000Chain(int atoms)
{
    // COUNTS states n atoms and n - 1 bonds; std::to_string writes coordinates with six decimals.
    std::string text = "\n  chain\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS " +
                       std::to_string(atoms) + " " + std::to_string(atoms - 1) + " 0 0 0\nM  V30 BEGIN ATOM\n";
    for (int i = 1; i <= atoms; ++i)
        text += "M  V30 " + std::to_string(i) + " C " + std::to_string(1.3 * i) + " " +
                std::to_string(0.75 * (i % 2)) + " 0 0\n";
    text += "M  V30 END ATOM\nM  V30 BEGIN BOND\n";
    for (int i = 1; i < atoms; ++i)
        text += "M  V30 " + std::to_string(i) + " 1 " + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    return text + "M  V30 END BOND\nM  V30 END CTAB\nM  END\n$$$$\n";
}

// The atom limit counts what the counts lines state, over all records, before the
// library reads any: a chain of 26,000 atoms overflowed the stack in the library's
// ring search.
TEST(MolImport, RefusesMoreThanAThousandAtomsFromTheCountsLines)
{
    const std::string limit =
        " atoms. Tessaform draws structures of up to 1000 atoms, so none of it was imported.";
    // The total is summed over every record: 600 + 401 = 1001 is refused across two records, while
    // 600 + 400 below is accepted, so 1000 itself is allowed.
    test_support::expectImportRefused(kSd.importStructure(v3000Chain(26000)), "This file describes 26000" + limit);
    test_support::expectImportRefused(kSd.importStructure(v3000Chain(600) + v3000Chain(401)),
                                      "This file describes 1001" + limit);
    // V2000 records state their counts in the counts line's first columns.
    const std::unique_ptr<RDKit::ROMol> undecane(RDKit::SmilesToMol("CCCCCCCCCCC"));
    std::string records;
    // Undecane has 11 carbons, with hydrogens implicit in RDKit's block, so 91 records state 1001
    // atoms.
    for (int i = 0; i < 91; ++i)
        records += RDKit::MolToMolBlock(*undecane) + "$$$$\n";
    test_support::expectImportRefused(kSd.importStructure(records), "This file describes 1001" + limit);
    EXPECT_EQ(kSd.importStructure(v3000Chain(600) + v3000Chain(400)).structures.size(), 2u);
}

// The record with these lines put into its properties block, before "M  END".
std::string withPropertyLines(const std::string& record, const std::string& lines)
{
    const std::size_t end = record.find("M  END\n");
    // The lines go just before the first "M  END", inside the properties block.
    return record.substr(0, end) + lines + record.substr(end);
}

// `count` entries of `symbol` parted by commas, as a V3000 atom list writes them.
std::string elementList(std::size_t count, const std::string& symbol = "C")
{
    std::string list = symbol;
    // The loop starts at 1, so a count of 0 or 1 gives the single symbol.
    for (std::size_t i = 1; i < count; ++i)
        list += "," + symbol;
    return list;
}

// An "M  ALS" line for atom 1 with the given element symbols.
std::string atomListLine(const std::vector<std::string>& symbols, char negated = 'F')
{
    char head[32];
    // The line gives atom 1 in four columns, the entry count in three and T or F for a NOT list;
    // each symbol follows, padded to four columns.
    std::snprintf(head, sizeof head, "M  ALS   1%3zu %c ", symbols.size(), negated);
    std::string line = head;
    for (const std::string& symbol : symbols) {
        line += symbol + std::string(4 - symbol.size(), ' ');
    }
    return line + "\n";
}

// The editor draws an atom of a list as the list's first element, as the library
// reads it, and leaves the rest of the query aside.
TEST(MolImport, AtomListsArriveAsTheirFirstElement)
{
    const std::string v3000Bond = "M  V30 2 C 1.5 0 0 0\n";
    struct Case {
        const char* what;
        std::string text;
        const char* smiles;
    };
    const Case cases[] = {
        {"V3000 list", v3000Record("2 0 0 0 0", "M  V30 1 [N,O,S] 0 0 0 0\n" + v3000Bond), "N.C"},
        {"V3000 NOT list", v3000Record("2 0 0 0 0", "M  V30 1 NOT[O,S] 0 0 0 0\n" + v3000Bond), "O.C"},
        {"V3000 list as long as the periodic table",
         v3000Record("2 0 0 0 0", "M  V30 1 [" + elementList(118, "N") + "] 0 0 0 0\n" + v3000Bond), "N.C"},
        {"V3000 list across continued lines",
         v3000Record("2 0 0 0 0", "M  V30 1 [S,N,-\nM  V30 O] 0 0 0 0\n" + v3000Bond), "S.C"},
        {"V2000 L atom with its list", withPropertyLines(chainRecord(2, 0, "L"), atomListLine({"O", "N"})), "CO"},
        {"V2000 NOT list", withPropertyLines(chainRecord(2, 0, "L"), atomListLine({"N", "O"}, 'T')), "CN"},
        {"V2000 atom-list block", withPropertyLines(chainRecord(2, 0, "L"), "  1 F    2   7   8\n"), "CN"},
        {"substitution and ring-bond conditions",
         withPropertyLines(chainRecord(3), "M  SUB  1   2   2\nM  RBC  1   2   2\nM  UNS  1   2   1\n"), "CCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ImportResult result = kSd.importStructure(c.text);
        ASSERT_EQ(result.structures.size(), 1u) << result.message << " / " << result.details;
        EXPECT_EQ(smilesOfPlaced(result.structures.front()), formats_test::canonicalSmiles(c.smiles));
    }
}

// The library builds a query as a chain with one link per entry and copies it link
// by link: 70,000 entries on one atom overflowed the stack. Every way of giving an
// atom that many is counted before the library reads the record.
TEST(MolImport, RefusesAnAtomQueryLongerThanThePeriodicTable)
{
    const std::string sentence =
        " entries, more than the 118 elements there are to list, so none of it was imported.";
    std::string manyConditions;
    // Each SUB line adds one condition to atom 1, so the conditions are counted across lines, not
    // per line.
    for (int i = 0; i < 70000; ++i)
        manyConditions += "M  SUB  1   1   2\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"V3000 list of 70,000", v3000Record("1 0 0 0 0", "M  V30 1 [" + elementList(70000) + "] 0 0 0 0\n"),
         "Record 1 of this file gives atom 1 a query of 70000" + sentence},
        {"V3000 NOT list one past the table, second record",
         ethanolRecord() + v3000Record("2 0 0 0 0", "M  V30 1 C 0 0 0 0\nM  V30 2 NOT[" + elementList(119, "N") +
                                                        "] 1.5 0 0 0\n"),
         "Record 2 of this file gives atom 2 a query of 119" + sentence},
        {"V3000 list spread over continued lines",
         v3000Record("1 0 0 0 0",
                     "M  V30 1 [" + elementList(100) + ",-\nM  V30 " + elementList(100) + "] 0 0 0 0\n"),
         "Record 1 of this file gives atom 1 a query of 200" + sentence},
        {"V2000 list lines",
         withPropertyLines(chainRecord(2, 0, "L"), atomListLine(std::vector<std::string>(999, "C"))),
         "Record 1 of this file gives atom 1 a query of 999" + sentence},
        {"V2000 conditions, one line each", withPropertyLines(chainRecord(2), manyConditions),
         "Record 1 of this file gives atom 1 a query of 70000" + sentence},
        {"SMARTS list", withPropertyLines(chainRecord(2), "M  MRV SMA   2 [" + elementList(70000) + "]\n"),
         "Record 1 of this file gives atom 2 a query of 140001" + sentence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::expectImportRefused(kSd.importStructure(c.text), c.message);
    }
}

// The record with these data items after its connection table.
std::string withDataItems(const std::string& record, const std::string& items)
{
    // rfind puts the items just before the record's closing separator, after "M  END".
    const std::size_t end = record.rfind("$$$$\n");
    return record.substr(0, end) + items + record.substr(end);
}

// The editor uses no data item, and the library's property store took seconds for
// many of them; they are left out before it reads a record, and nothing the editor
// draws may change for it.
TEST(MolImport, DataItemsChangeNothingThatIsDrawn)
{
    // The charge gives the comparison something to lose if item text were misread as properties.
    const std::string charged = withPropertyLines(ethanolRecord(), "M  CHG  1   3  -1\n");
    // The items include a header with a number and a parenthesised suffix, and a value of two
    // lines, each item ended by a blank line.
    const std::string items = "> <NAME>\nethanol\n\n>  25  <ID> (MD-08974)\nEtOH\nsecond line\n\n";
    struct Case {
        const char* what;
        std::string plain;
        std::string items;
    };
    const Case cases[] = {
        {"items parted by blank lines", charged, items},
        {"odd names and no name", charged,
         "> <na>me with <brackets> & $$ >\nvalue\n\n> 25\nnameless\n\n> <>\nempty name\n\n"},
        {"values that look like a connection table", charged,
         "> <looks like a table>\nM  END\nM  CHG  1   1   1\n  1  2  2  0\n$$$ not a record end\n\n"},
        {"blank lines and stray text among the items", charged, "\n\n> <A>\n1\n\n\nstray text\n> <B>\n2\n\n"},
        {"an alias that reads \"M  END\"", withPropertyLines(charged, "A    1\nM  END\nM  ISO  1   2  13\n"),
         items},
        {"V3000 record", v3000Record("2 0 0 0 0", "M  V30 1 C 0 0 0 0\nM  V30 2 O 1.5 0 0 0 CHG=-1\n"), items},
        {"every record of three", charged + chainRecord(3) + ethanolRecord(), items},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string withItems;
        // Each plain text ends with "$$$$\n", and items are inserted into every record: find gives
        // that record's separator, and at moves on past it.
        for (std::size_t at = 0; at < c.plain.size();) {
            const std::size_t end = c.plain.find("$$$$\n", at) + 5;
            withItems += withDataItems(c.plain.substr(at, end - at), c.items);
            at = end;
        }
        // Each case runs with LF and with CR LF ends; comparing messages as well shows that the
        // items add no note.
        for (const bool crLf : {false, true}) {
            SCOPED_TRACE(crLf ? "CR LF" : "LF");
            const core::ImportResult plain = kSd.importStructure(crLf ? withCrLf(c.plain) : c.plain);
            const core::ImportResult read = kSd.importStructure(crLf ? withCrLf(withItems) : withItems);
            ASSERT_EQ(plain.status, core::ResultStatus::Ok) << plain.message << " / " << plain.details;
            ASSERT_EQ(read.status, core::ResultStatus::Ok) << read.message << " / " << read.details;
            EXPECT_EQ(read.structures, plain.structures);
            EXPECT_EQ(read.message, plain.message);
        }
    }
}

TEST(MolImport, ARecordOfAHundredThousandDataItemsImports)
{
    std::string items;
    for (int i = 0; i < 100000; ++i)
        items += "> <item" + std::to_string(i) + ">\n" + std::to_string(i) + "\n\n";
    // A single carbon with no bonds carries 100,000 items and must still import as one atom.
    const core::ImportResult result = kSd.importStructure(withDataItems(chainRecord(1), items));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    ASSERT_EQ(result.structures.size(), 1u);
    EXPECT_EQ(result.structures.front().atoms.size(), 1u);
}

// A zigzag chain of carbons, one unit apart, with double bonds where the list says
// and each of those marked "either cis or trans" (bond stereo 3).
std::string chainWithEitherDoubleBonds(int length, const std::vector<int>& doubleBondsFrom)
{
    std::vector<AtomLine> atoms;
    std::vector<BondLine> bonds;
    for (int i = 0; i < length; ++i) {
        // x steps 0.866 while y alternates between 0 and 0.5, so each bond is about 1 long and the
        // ends of each double bond fall on opposite sides.
        atoms.push_back({0.866 * i, i % 2 == 0 ? 0.0 : 0.5, "C"});
        if (i > 0) {
            // Entries in doubleBondsFrom are the 1-based start atom of a bond: listing 2 makes
            // bond 2–3 double.
            const bool isDouble =
                std::find(doubleBondsFrom.begin(), doubleBondsFrom.end(), i) != doubleBondsFrom.end();
            bonds.push_back({i, i + 1, isDouble ? 2 : 1, isDouble ? 3 : 0});
        }
    }
    return v2000Record(atoms, bonds);
}

TEST(MolPlugin, DoubleBondsMarkedEitherAreDrawnAsPlacedWithANote)
{
    const std::string but2ene = chainWithEitherDoubleBonds(4, {2});
    const std::string hexa24diene = chainWithEitherDoubleBonds(6, {2, 4});
    // The V3000 record marks its double bond with CFG=2, which the note treats like V2000 stereo
    // 3.
    const std::string v3000Butene = "\n  crafted\n\n  0  0  0     0  0            999 V3000\n"
                                    "M  V30 BEGIN CTAB\nM  V30 COUNTS 4 3 0 0 0\nM  V30 BEGIN ATOM\n"
                                    "M  V30 1 C 0 0 0 0\nM  V30 2 C 0.866 0.5 0 0\n"
                                    "M  V30 3 C 1.732 0 0 0\nM  V30 4 C 2.598 0.5 0 0\nM  V30 END ATOM\n"
                                    "M  V30 BEGIN BOND\nM  V30 1 1 1 2\nM  V30 2 2 2 3 CFG=2\nM  V30 3 1 3 4\n"
                                    "M  V30 END BOND\nM  V30 END CTAB\nM  END\n$$$$\n";

    const core::ImportResult result = kSd.importStructure(but2ene + hexa24diene + v3000Butene + ethanolRecord());
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message << " / " << result.details;
    // The fourth record, ethanol, adds no note. Record 2's sentence counts two bonds and says
    // "each", and the three notes are joined with spaces.
    EXPECT_EQ(
        result.message,
        "Record 1 of this file marks 1 double bond as either cis or trans, which a drawing cannot show, so it "
        "was drawn as its coordinates place it. Record 2 of this file marks 2 double bonds as either cis or "
        "trans, which a drawing cannot show, so each was drawn as its coordinates place it. Record 3 of this "
        "file marks 1 double bond as either cis or trans, which a drawing cannot show, so it was drawn as its "
        "coordinates place it.");
    ASSERT_EQ(result.structures.size(), 4u);
    EXPECT_EQ(countKind(result.structures[0], core::BondType::Double), 1u);
    EXPECT_EQ(countKind(result.structures[1], core::BondType::Double), 2u);
    // The zigzag places both ends of each double bond on opposite sides.
    EXPECT_EQ(smilesOfPlaced(result.structures[0]), formats_test::canonicalSmiles("C/C=C/C"));
    EXPECT_EQ(smilesOfPlaced(result.structures[2]), formats_test::canonicalSmiles("C/C=C/C"));
}

}  // namespace
