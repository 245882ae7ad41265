/*
 * Tests the InChI plug-in's import. It covers which lines of a file count as InChIs, how each is
 * read into a ParsedStructure, and the refusals that stop a whole file. Before any line is read,
 * weighInchiLines counts the strings and weighs atoms from the formula, proton and
 * isotopic-hydrogen layers. That lets the 1000-string and 1000-atom limits refuse a file unread.
 * Other cases cover refusals named by line number, overlong lines, UTF-16, carriage-return line
 * ends, and InChIs that would come back as another molecule. Round trips through SMILES and export
 * check that mobile hydrogens return as written.
 */
#include "formats/inchi/inchi_format_plugin.h"

#include "core/model/structure.h"
#include "formats/inchi/inchi_reader.h"
#include "formats/smiles/smiles_writer.h"
#include "tests/test_support/drawn_structures.h"
#include "tests/test_support/mobile_hydrogen_cases.h"
#include "tests/test_support/parsed_documents.h"

#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// One shared plug-in, declared const, so the tests call only its const members.
const formats_inchi::InchiFormatPlugin plugin;

// Methane and xenon weigh one atom each and ethanol three, so repeated xenon lines reach the atom
// limit one atom at a time.
constexpr const char* kMethane = "InChI=1S/CH4/h1H4";
constexpr const char* kEthanol = "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3";
constexpr const char* kXenon = "InChI=1S/Xe";

// Each copy ends with "\n", so count copies give count lines and a final line end.
std::string repeatedLines(const std::string& line, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

// Every import refusal has status Refused, kind ImportRefused, empty Details and no structures, so
// nothing from the file is kept.
void expectRefusal(const core::ImportResult& result, const std::string& message)
{
    EXPECT_EQ(result.status, core::ResultStatus::Refused);
    EXPECT_EQ(result.refusalKind, core::RefusalKind::ImportRefused);
    EXPECT_EQ(result.message, message);
    EXPECT_EQ(result.details, "");
    EXPECT_TRUE(result.structures.empty());
}

// Sorted, so a comparison ignores the atom order the reader picks. Hydrogens stay implicit, so
// ethanol gives C, C, O.
std::vector<std::string> symbolsOf(const core::ParsedStructure& parsed)
{
    std::vector<std::string> symbols;
    for (const auto& atom : parsed.atoms) {
        symbols.push_back(atom.symbol);
    }
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

TEST(InchiImport, ServesInchiFiles)
{
    EXPECT_EQ(plugin.formatId(), "inchi");
    EXPECT_EQ(plugin.fileExtensions(), std::vector<std::string>{"inchi"});
}

TEST(InchiImport, ReadsEveryInchiLineInOrderAndSkipsTheRest)
{
    // A comment, CRLF line ends, a blank line and a SMILES line are skipped, and the spaces around
    // methane are trimmed. The two InChIs arrive in file order.
    const std::string text = std::string("# two structures\r\n") + kEthanol + "\r\n\r\n" +
                             "CCO is the same as SMILES\r\n   " + kMethane + "  \r\n";

    const auto result = plugin.importStructure(text);

    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
    EXPECT_EQ(result.message, "");
    EXPECT_TRUE(result.droppedFormatting.empty());
    ASSERT_EQ(result.structures.size(), 2u);
    EXPECT_EQ(symbolsOf(result.structures[0]), (std::vector<std::string>{"C", "C", "O"}));
    EXPECT_EQ(result.structures[0].bonds.size(), 2u);
    EXPECT_EQ(symbolsOf(result.structures[1]), std::vector<std::string>{"C"});
}

TEST(InchiImport, StereoCentresArriveDrawnWithAWedgeOrHash)
{
    // Alanine has one stereocentre, so exactly one bond arrives as a wedge or a hash.
    const auto result = plugin.importStructure("InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1\n");

    ASSERT_EQ(result.structures.size(), 1u) << result.message;
    const auto& bonds = result.structures[0].bonds;
    EXPECT_EQ(std::count_if(bonds.begin(), bonds.end(),
                            [](const core::ParsedBond& bond) {
                                return bond.kind == core::BondType::Wedge || bond.kind == core::BondType::Hash;
                            }),
              1);
}

// Paste reads InChI through the same layout job, so this holds for both.
TEST(InchiImport, MobileHydrogensArriveWhereAChemistDrawsThemAndTheInchiComesBack)
{
    // Each case is imported, placed at canvas scale, then written as SMILES and compared with the
    // chemistry library's canonical SMILES of the usual form. It is also exported again, and must
    // give back the same InChI.
    for (const auto& c : test_support::kMobileHydrogenCases) {
        SCOPED_TRACE(c.name);
        const auto imported = plugin.importStructure(std::string(c.inchi) + "\n");
        ASSERT_EQ(imported.status, core::ResultStatus::Ok) << imported.message;
        const auto document = test_support::documentFromParsed(imported.structures, test_support::kAtCanvasScale);

        const std::unique_ptr<RDKit::RWMol> usual(RDKit::SmilesToMol(c.usualSmiles));
        EXPECT_EQ(formats_smiles::writeSmiles(document->structure).text, RDKit::MolToSmiles(*usual));
        EXPECT_EQ(plugin.exportStructure(document->structure).text, std::string(c.inchi) + "\n");
    }
}

TEST(InchiImport, CoordinatesInAnAuxInfoLayerAreReportedAsDroppedLayout)
{
    struct Case {
        const char* auxInfo;
        bool dropsLayout;
    };
    // Only the AuxInfo with coordinates (its rC layer) counts as dropped layout. AuxInfo without
    // coordinates, or no AuxInfo at all, keeps the status Ok.
    const Case cases[] = {
        {"AuxInfo=1/1/N:1,2,3/rA:3CCO/rB:s1;s2;/rC:0,0,0;1.5,0,0;2.2,1.3,0;", true},
        {"AuxInfo=1/1/N:1,2,3/E:(1,2)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auxInfo);
        const auto result = plugin.importStructure(std::string(kEthanol) + "\n" + c.auxInfo + "\n");

        ASSERT_EQ(result.structures.size(), 1u) << result.message;
        EXPECT_EQ(result.message, "");
        if (c.dropsLayout) {
            EXPECT_EQ(result.status, core::ResultStatus::OkWithNotices);
            EXPECT_EQ(result.droppedFormatting, std::vector{core::FormattingFeature::Layout});
        } else {
            EXPECT_EQ(result.status, core::ResultStatus::Ok);
            EXPECT_TRUE(result.droppedFormatting.empty());
        }
    }
}

TEST(InchiImport, TextWithoutAnInchiLineIsRefused)
{
    // The prefix must be exactly "InChI=": a lowercase prefix or a space before "=" does not
    // count, and neither does a file of only comments, blanks or SMILES.
    const char* texts[] = {"", "\n\n", "# only a comment\nCCO\n", "inchi=1S/CH4/h1H4\n", "  InChI =1S/CH4\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        expectRefusal(plugin.importStructure(text),
                      "This file contains no structures, so nothing was imported. An InChI begins with "
                      "\"InChI=\", and nothing in this file does.");
    }
}

TEST(InchiImport, LineNumbersCountEveryLineOfTheFile)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t badLine;
    };
    // The connection layer names atom 9, though the formula has three heavy atoms, so this line
    // cannot be read.
    const std::string bad = "InChI=1S/C2H6O/c1-2-3-9";
    // Every line counts, including comments and blanks. In the first case: comment 1, methane 2,
    // blank 3, comment 4, bad 5. A CRLF counts as one line end, and a byte order mark shifts
    // nothing.
    const Case cases[] = {
        {"comments and a blank line", std::string("# made by hand\n") + kMethane + "\n\n# next\n" + bad + "\n", 5},
        {"CRLF line ends", std::string("# made by hand\r\n") + kMethane + "\r\n\r\n# next\r\n" + bad + "\r\n", 5},
        {"first line", bad + "\n" + kMethane, 1},
        {"last line without an end", std::string(kMethane) + "\n" + bad, 2},
        {"a byte order mark", "\xEF\xBB\xBF" + std::string(kMethane) + "\n" + bad + "\n", 2},
        {"text after the prefix that is no InChI", std::string("\n\nInChI=hello\n") + kMethane, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusal(plugin.importStructure(c.text),
                      "Line " + std::to_string(c.badLine) +
                          " of this file is not an InChI Tessaform can read, so none of it was imported.");
    }
}

// InChIs the export once wrote for random drawings, which came back as other
// molecules (a charge or an isotope lost) or, for an oxygen with -3, not at all:
// each is refused whole.
TEST(InchiImport, InchisThatWouldArriveAsAnotherMoleculeAreRefused)
{
    const char* const inchis[] = {
        "InChI=1S/ClH.FH/h2*1H/p-1/i;1-19",
        "InChI=1S/Cf.Cl2H2S2.H2O/c;1-3-4-2;/h;3-4H;1H2/q-1;-2;/i1-31;1-34;",
        "InChI=1S/CH3N/c1-2/h1H3/q-3/i2-13",
        "InChI=1S/ClH3P.H2/c1-2;/h1H,2H2;1H/q+2;/i1-64;",
        "InChI=1S/CH4.ClH.O/h1H4;1H;/q;;-3/i;;1-15",
    };
    for (const char* inchi : inchis) {
        SCOPED_TRACE(inchi);
        expectRefusal(plugin.importStructure(std::string(inchi) + "\n"),
                      "Line 1 of this file is not an InChI Tessaform can read, so none of it was imported.");
    }
}

TEST(InchiImport, TakesAThousandStringsAndAThousandAtoms)
{
    // Exactly kMaxInchiStrings xenon lines, which also makes exactly 1000 atoms, so both limits
    // are met without being passed.
    const auto result = plugin.importStructure(repeatedLines(kXenon, formats_inchi::kMaxInchiStrings));

    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.structures.size(), 1000u);
}

TEST(InchiImport, MoreThanAThousandStringsAreRefusedBeforeAnyIsRead)
{
    // Were any read, the first would be refused as unreadable.
    const auto result = plugin.importStructure(repeatedLines("InChI=unreadable", 1001));

    // The message gives the actual count of strings found.
    expectRefusal(result, "This file holds 1001 InChI strings. Tessaform places up to 1000 of them on "
                          "one canvas, so none of it was imported.");
}

TEST(InchiImport, MoreThanAThousandAtomsInAllAreRefused)
{
    const std::string atomLimit = "This file describes more than 1000 atoms. Tessaform draws structures "
                                  "of up to 1000 atoms, so none of it was imported.";
    // Exporting a 600-carbon chain gives a real InChI. Two copies weigh 1200 atoms, while 999
    // xenons and 2Xe weigh 1001.
    const auto chain =
        plugin.exportStructure(test_support::documentFromParsed(test_support::carbonChainDrawing(600))->structure);
    ASSERT_EQ(chain.status, core::ResultStatus::OkWithNotices) << chain.details;

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"two lines of 600 atoms", chain.text + chain.text},
        {"one atom over", repeatedLines(kXenon, 999) + "InChI=1S/2Xe\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusal(plugin.importStructure(c.text), atomLimit);
    }
}

TEST(InchiImport, FormulasAreWeighedBeforeAnyLineIsRead)
{
    // Line 1 would be refused as unreadable had it been read first.
    const std::string text = "InChI=1S/C2/x!\nInChI=1S/C999/x!\n";
    const auto weighed = formats_inchi::weighInchiLines(text);
    EXPECT_EQ(weighed.verdict, formats_inchi::WeighedInchiLines::Verdict::TooManyAtoms);
    EXPECT_EQ(weighed.strings, 2u);
    EXPECT_EQ(weighed.atoms, 1001u);
    EXPECT_TRUE(weighed.lines.empty());
    expectRefusal(plugin.importStructure(text), "This file describes more than 1000 atoms. Tessaform draws "
                                                "structures of up to 1000 atoms, so none of it was imported.");

    // Formulas of absurd counts add up without wrapping round to a small sum.
    const auto absurd = formats_inchi::weighInchiLines(repeatedLines("InChI=1S/C99999999999999999999", 8));
    EXPECT_EQ(absurd.verdict, formats_inchi::WeighedInchiLines::Verdict::TooManyAtoms);

    // The blank line is skipped: 3 + 1 = 4 atoms over two kept lines.
    const auto within = formats_inchi::weighInchiLines(std::string(kEthanol) + "\n\n" + kMethane);
    EXPECT_EQ(within.verdict, formats_inchi::WeighedInchiLines::Verdict::Within);
    EXPECT_EQ(within.atoms, 4u);
    EXPECT_EQ(within.lines.size(), 2u);
}

// A proton layer builds an atom for every proton no atom of the structure takes:
// methane with 32,000 protons was refused only after 8.8 s of the library's
// reading, and with 60,000 the library gave plain methane, the wrong molecule.
// Protons and isotopic hydrogens are weighed with the formula, unread.
TEST(InchiImport, AtomsThatLayersBesideTheFormulaAddAreWeighedBeforeAnyLineIsRead)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t atoms;
    };
    // Worked weights: the carbon plus 22000 protons is 22001; protons with no structure count
    // alone as 1001; two lines of 1 + 500 are 1002; 1200 deuterium atoms beside the carbon are
    // 1201.
    const Case cases[] = {
        {"22,000 protons", "InChI=1S/CH4/h1H4/p+22000", 22001},
        {"60,000 protons", "InChI=1S/CH4/h1H4/p+60000", 60001},
        {"protons alone", "InChI=1S/p+1001", 1001},
        {"protons over two lines", repeatedLines("InChI=1S/CH4/h1H4/p+500", 2), 1002},
        {"1200 deuterium atoms", "InChI=1S/CH1200/h1H1200/i1D1200", 1201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto weighed = formats_inchi::weighInchiLines(c.text);
        EXPECT_EQ(weighed.verdict, formats_inchi::WeighedInchiLines::Verdict::TooManyAtoms);
        EXPECT_EQ(weighed.atoms, c.atoms);
        expectRefusal(plugin.importStructure(c.text),
                      "This file describes more than 1000 atoms. Tessaform draws "
                      "structures of up to 1000 atoms, so none of it was imported.");
    }
    // Within the limit the protons arrive, each an atom beside the methane.
    const auto protonated = plugin.importStructure("InChI=1S/CH4/h1H4/p+2\n");
    ASSERT_TRUE(core::succeeded(protonated.status)) << protonated.message;
    ASSERT_EQ(protonated.structures.size(), 1u);
    // The carbon and its two protons make three atoms in one structure.
    EXPECT_EQ(protonated.structures[0].atoms.size(), 3u);
}

// The InChI of an unbranched alkane of n carbons: ends 1 and 2, then odd numbers
// up the chain and even ones back.
std::string alkaneInchi(int carbons)
{
    // For n = 5: the connections are "1-3-5-4-2", the formula is C5H12, and the hydrogen layer is
    // "/h3-5H2,1-2H3". An even n, such as 6, starts back down at n itself: "1-3-5-6-4-2".
    std::string connections = "1";
    for (int atom = 3; atom <= carbons; atom += 2)
        connections += "-" + std::to_string(atom);
    for (int atom = carbons % 2 == 0 ? carbons : carbons - 1; atom >= 2; atom -= 2)
        connections += "-" + std::to_string(atom);
    return "InChI=1S/C" + std::to_string(carbons) + "H" + std::to_string(2 * carbons + 2) + "/c" + connections +
           "/h3-" + std::to_string(carbons) + "H2,1-2H3";
}

TEST(InchiImport, StringsOfMoreThanAThousandAtomsGetTheAtomLimitWhateverTheLibraryReads)
{
    const std::string atomLimit = "This file describes more than 1000 atoms. Tessaform draws structures "
                                  "of up to 1000 atoms, so none of it was imported.";
    // A small alkane from the same builder imports cleanly, so the refusals below come from size
    // alone.
    ASSERT_EQ(plugin.importStructure(alkaneInchi(12)).status, core::ResultStatus::Ok);
    // The library reads 1023 atoms and no more; the sentence is the same on both sides.
    for (const int carbons : {1001, 1023, 1024, 5000}) {
        SCOPED_TRACE(carbons);
        expectRefusal(plugin.importStructure(alkaneInchi(carbons) + "\n"), atomLimit);
    }
    // 600 xenons plus two copies of 201 carbons make 600 + 402 = 1002 atoms, over the limit across
    // lines.
    expectRefusal(plugin.importStructure(repeatedLines(kXenon, 600) + "InChI=1S/2C201H404\n"), atomLimit);
}

TEST(InchiImport, ALineLongerThanAnyDrawableInchiIsRefusedUnread)
{
    const std::string line = "InChI=1S/CH4/h1H4" + std::string(std::size_t{3} << 20, 'x');
    expectRefusal(plugin.importStructure(kMethane + std::string("\n") + line),
                  "Line 2 of this file is far longer than the InChI of any structure of up to 1000 atoms, "
                  "which Tessaform draws, so none of it was imported.");
}

TEST(InchiImport, LineEndsAndEncodingsItCannotReadAreNamed)
{
    // UTF-16 little-endian: the byte order mark FF FE, then each ASCII byte followed by a zero
    // byte.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string(kMethane) + "\n")
        utf16 += std::string{c, '\0'};
    expectRefusal(plugin.importStructure(utf16),
                  "This file is saved as UTF-16 text, and Tessaform reads text files saved as UTF-8, so nothing "
                  "was imported. Save it again as UTF-8 and import it.");
    // Carriage returns with no line feeds are named as such rather than read as one long line.
    expectRefusal(
        plugin.importStructure(std::string(kMethane) + "\r" + kEthanol + "\r"),
        "This file ends its lines with carriage returns alone, as old Mac OS programs did, and Tessaform "
        "reads lines ended by line feeds, so nothing was imported. Save it again with Windows or Unix "
        "line ends and import it.");
}

TEST(InchiImport, MillionsOfStringsAreCountedAndRefused)
{
    // Two million lines are counted in full, and the message gives that count.
    const auto result = plugin.importStructure(repeatedLines("InChI=1S/CH4/h1H4", 2'000'000));
    expectRefusal(result, "This file holds 2000000 InChI strings. Tessaform places up to 1000 of them on "
                          "one canvas, so none of it was imported.");
}

}  // namespace
