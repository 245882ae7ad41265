#include "formats/cdxml/cdxml_writer.h"

#include "core/model/scene_units.h"
#include "core/model/structure.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using core::AtomPropertyOverrides;
using core::BondType;

// Canvas positions are drawn in scene units, y down.
constexpr double kCanvasBond = core::kSceneBondLength;

struct Drawing {
    core::Structure structure;
    std::vector<core::AtomId> atoms;

    Drawing& atom(const std::string& symbol, double x, double y, const AtomPropertyOverrides& overrides = {})
    {
        atoms.push_back(structure.addAtom(symbol, x, y));
        if (overrides != AtomPropertyOverrides{}) {
            structure.applyAtomPropertyOverrides(atoms.back(), overrides);
        }
        return *this;
    }

    Drawing& bond(std::size_t begin, std::size_t end, BondType type = BondType::Single)
    {
        structure.addBond(atoms.at(begin), atoms.at(end), type);
        return *this;
    }
};

AtomPropertyOverrides charged(int charge)
{
    return {charge, std::nullopt, std::nullopt, std::nullopt};
}

AtomPropertyOverrides withRadicals(int electrons)
{
    return {std::nullopt, electrons, std::nullopt, std::nullopt};
}

AtomPropertyOverrides withHydrogens(unsigned int count)
{
    return {std::nullopt, std::nullopt, count, std::nullopt};
}

AtomPropertyOverrides withIsotope(unsigned int massNumber)
{
    return {std::nullopt, std::nullopt, std::nullopt, massNumber};
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines inside the page element.
std::vector<std::string> pageLines(const std::string& text)
{
    const std::vector<std::string> lines = linesOf(text);
    const auto begin = std::find(lines.begin(), lines.end(), "<page id=\"1\">");
    const auto end = std::find(lines.begin(), lines.end(), "</page>");
    return begin < end ? std::vector<std::string>(begin + 1, end) : std::vector<std::string>{};
}

std::size_t countOf(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// Writes the structure and expects success.
std::string writtenText(const core::Structure& structure)
{
    const core::ExportResult result = formats_cdxml::writeCdxml(structure);
    EXPECT_EQ(result.status, core::ResultStatus::Ok) << result.message << " / " << result.details;
    EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(result.droppedFormatting.empty());
    return result.text;
}

// A regular ring drawn with the aromatic bond tool, after perception.
Drawing aromaticRing(const std::vector<std::string>& symbols)
{
    Drawing ring;
    const double step = 2.0 * std::numbers::pi / static_cast<double>(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        ring.atom(symbols[i], kCanvasBond * std::cos(step * i), kCanvasBond * std::sin(step * i));
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        ring.bond(i, (i + 1) % symbols.size(), BondType::Aromatic);
    }
    core::perceiveAromaticity(ring.structure);
    return ring;
}

TEST(CdxmlWriter, WritesSodiumAcetateAsTwoFragmentsWithOneIdCounter)
{
    Drawing drawing;
    drawing.atom("C", 0, 0)
        .atom("C", kCanvasBond, 0)
        .atom("O", kCanvasBond, -kCanvasBond)
        .atom("O", 2 * kCanvasBond, 0, charged(-1))
        .atom("Na", 4 * kCanvasBond, 0, charged(1))
        .bond(0, 1)
        .bond(1, 2, BondType::Double)
        .bond(1, 3);

    EXPECT_EQ(writtenText(drawing.structure),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<!DOCTYPE CDXML SYSTEM \"http://www.cambridgesoft.com/xml/cdxml.dtd\" >\n"
              "<CDXML CreationProgram=\"Tessaform\" BondLength=\"30.0000\">\n"
              "<page id=\"1\">\n"
              " <fragment id=\"2\">\n"
              "  <n id=\"3\" p=\"30.0000 60.0000\"/>\n"
              "  <n id=\"4\" p=\"60.0000 60.0000\"/>\n"
              "  <n id=\"5\" p=\"60.0000 30.0000\" Element=\"8\"/>\n"
              "  <n id=\"6\" p=\"90.0000 60.0000\" Element=\"8\" Charge=\"-1\"/>\n"
              "  <b id=\"7\" B=\"3\" E=\"4\"/>\n"
              "  <b id=\"8\" B=\"4\" E=\"5\" Order=\"2\"/>\n"
              "  <b id=\"9\" B=\"4\" E=\"6\"/>\n"
              " </fragment>\n"
              " <fragment id=\"10\">\n"
              "  <n id=\"11\" p=\"150.0000 60.0000\" Element=\"11\" Charge=\"1\"/>\n"
              " </fragment>\n"
              "</page>\n"
              "</CDXML>\n");
}

TEST(CdxmlWriter, SingleCarbonIsNodeThreeInFragmentTwoAtTheMargin)
{
    Drawing drawing;
    drawing.atom("C", -412.25, 977.5);

    const std::vector<std::string> expected = {
        " <fragment id=\"2\">",
        "  <n id=\"3\" p=\"30.0000 30.0000\"/>",
        " </fragment>",
    };
    EXPECT_EQ(pageLines(writtenText(drawing.structure)), expected);
}

TEST(CdxmlWriter, FragmentsFollowTheirLowestAtomAndTakeTheirBondsAlong)
{
    // Atoms 0 and 2 are bonded; atom 1 stands alone between them in index order.
    Drawing drawing;
    drawing.atom("C", 0, 0).atom("N", 0, 3 * kCanvasBond).atom("O", kCanvasBond, 0).bond(2, 0);

    const std::vector<std::string> expected = {
        " <fragment id=\"2\">",
        "  <n id=\"3\" p=\"30.0000 30.0000\"/>",
        "  <n id=\"4\" p=\"60.0000 30.0000\" Element=\"8\"/>",
        "  <b id=\"5\" B=\"4\" E=\"3\"/>",
        " </fragment>",
        " <fragment id=\"6\">",
        "  <n id=\"7\" p=\"30.0000 120.0000\" Element=\"7\"/>",
        " </fragment>",
    };
    EXPECT_EQ(pageLines(writtenText(drawing.structure)), expected);
}

TEST(CdxmlWriter, BondsAreScaledToThirtyPointsWhateverTheirDrawnLength)
{
    for (const double drawnLength : {kCanvasBond, 35.0, 1.5, 1000.0}) {
        SCOPED_TRACE(drawnLength);
        Drawing ethane;
        ethane.atom("C", 5, 5).atom("C", 5 + drawnLength, 5).bond(0, 1);

        const std::string text = writtenText(ethane.structure);
        EXPECT_NE(text.find("  <n id=\"3\" p=\"30.0000 30.0000\"/>\n"), std::string::npos) << text;
        EXPECT_NE(text.find("  <n id=\"4\" p=\"60.0000 30.0000\"/>\n"), std::string::npos) << text;
        EXPECT_NE(text.find("  <b id=\"5\" B=\"3\" E=\"4\"/>\n"), std::string::npos) << text;
    }
}

TEST(CdxmlWriter, CoordinatesHaveFourDecimalsAndNoNegativeZero)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {30.0, "30.0000"},   {-0.00001, "0.0000"},  {-0.00004, "0.0000"},      {1.23456, "1.2346"},
        {-12.5, "-12.5000"}, {-0.00006, "-0.0001"}, {123456.7, "123456.7000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formats_cdxml::formatCoordinate(c.value), c.text);
    }
}

TEST(CdxmlWriter, NodeAttributesFollowTheAtomsProperties)
{
    struct Case {
        const char* symbol;
        AtomPropertyOverrides overrides;
        const char* attributes;
    };
    const Case cases[] = {
        {"C", {}, ""},
        {"O", charged(-1), " Element=\"8\" Charge=\"-1\""},
        {"C", withIsotope(13), " Isotope=\"13\""},
        {"C", withRadicals(1), " Radical=\"Doublet\""},
        {"C", withRadicals(2), " Radical=\"Triplet\""},
        {"N", withHydrogens(0), " Element=\"7\" NumHydrogens=\"0\""},
        {"H", {}, " Element=\"1\""},
        {"U", {}, " Element=\"92\""},
        // The largest values Tessaform reads back, on an element with no fixed valence.
        {"Fe", charged(99), " Element=\"26\" Charge=\"99\""},
        {"Fe", charged(-99), " Element=\"26\" Charge=\"-99\""},
        {"C", withIsotope(999), " Isotope=\"999\""},
        {"Fe", withHydrogens(99), " Element=\"26\" NumHydrogens=\"99\""},
        {"N", {1, 1, 2, 15}, " Element=\"7\" Charge=\"1\" Isotope=\"15\" Radical=\"Doublet\" NumHydrogens=\"2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + c.attributes);
        Drawing drawing;
        drawing.atom(c.symbol, 0, 0, c.overrides);
        const std::vector<std::string> lines = linesOf(writtenText(drawing.structure));
        ASSERT_GT(lines.size(), 5u);
        EXPECT_EQ(lines[5], std::string("  <n id=\"3\" p=\"30.0000 30.0000\"") + c.attributes + "/>");
    }
}

TEST(CdxmlWriter, HydrogenCountsAreWrittenOnlyWhereTheUserPinnedThem)
{
    // Perception fixes pyrrole's hydrogen on the nitrogen: the editor's own count,
    // not the user's, so the file leaves it to the reader.
    const Drawing pyrrole = aromaticRing({"N", "C", "C", "C", "C"});
    ASSERT_EQ(pyrrole.structure.molecule.getAtomWithIdx(0)->getTotalNumHs(), 1u);
    EXPECT_EQ(writtenText(pyrrole.structure).find("NumHydrogens"), std::string::npos);

    // A count the user pinned is written even when it equals the automatic one.
    Drawing methane;
    methane.atom("C", 0, 0, withHydrogens(4));
    EXPECT_NE(writtenText(methane.structure).find(" NumHydrogens=\"4\"/>"), std::string::npos);
}

TEST(CdxmlWriter, BondAttributesGiveOrderAndWedgeFromTheBeginAtom)
{
    struct Case {
        BondType type;
        const char* attributes;
    };
    const Case cases[] = {
        {BondType::Single, ""},
        {BondType::Double, " Order=\"2\""},
        {BondType::Triple, " Order=\"3\""},
        {BondType::Wedge, " Display=\"WedgeBegin\""},
        {BondType::Hash, " Display=\"WedgedHashBegin\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Drawing drawing;
        // Drawn from the second atom, so B names node 4.
        drawing.atom("C", 0, 0).atom("C", kCanvasBond, 0).bond(1, 0, c.type);
        const std::string text = writtenText(drawing.structure);
        EXPECT_NE(text.find(std::string("  <b id=\"5\" B=\"4\" E=\"3\"") + c.attributes + "/>\n"),
                  std::string::npos)
            << text;
    }
}

TEST(CdxmlWriter, AromaticRingsAreWrittenInKekuleFormWhereOneExists)
{
    Drawing benzene = aromaticRing({"C", "C", "C", "C", "C", "C"});
    ASSERT_TRUE(benzene.structure.molecule.getBondWithIdx(0)->getIsAromatic());

    const std::string text = writtenText(benzene.structure);
    EXPECT_EQ(countOf(text, "<b "), 6u);
    EXPECT_EQ(countOf(text, " Order=\"2\""), 3u);
    EXPECT_EQ(countOf(text, "Order=\"1.5\""), 0u);
    // Every ring atom takes part in exactly one double bond.
    for (int node = 3; node <= 8; ++node) {
        const std::string id = "\"" + std::to_string(node) + "\"";
        std::size_t doubles = 0;
        for (const std::string& line : linesOf(text)) {
            if (line.find(" Order=\"2\"") != std::string::npos &&
                (line.find(" B=" + id) != std::string::npos || line.find(" E=" + id) != std::string::npos)) {
                ++doubles;
            }
        }
        EXPECT_EQ(doubles, 1u) << "node " << node;
    }
}

TEST(CdxmlWriter, AromaticRingWithoutKekuleFormKeepsOrderOneAndAHalf)
{
    Drawing ring = aromaticRing({"C", "C", "C", "C", "C"});
    ASSERT_TRUE(ring.structure.molecule.getBondWithIdx(0)->getIsAromatic());

    const std::string text = writtenText(ring.structure);
    EXPECT_EQ(countOf(text, " Order=\"1.5\"/>"), 5u) << text;
}

TEST(CdxmlWriter, RefusesAtomsItCannotWriteOrReadBack)
{
    struct Case {
        const char* name;
        std::vector<AtomPropertyOverrides> atoms;
        const char* message;
    };
    const Case cases[] = {
        {"one atom with three unpaired electrons",
         {{}, withRadicals(3)},
         "This structure has 1 atom with more than two unpaired electrons, which CDXML has no way to write, so it "
         "was not saved."},
        {"two radical atoms, counted before any other limit",
         {withRadicals(4), withRadicals(3), charged(120)},
         "This structure has 2 atoms with more than two unpaired electrons, which CDXML has no way to write, so it "
         "was not saved."},
        {"a charge of +100",
         {charged(100)},
         "This structure has 1 atom with a charge above +99 or below -99, which Tessaform cannot read back from "
         "CDXML, so it was not saved."},
        {"charges of -100 and -128",
         {charged(-100), {}, charged(-128)},
         "This structure has 2 atoms with a charge above +99 or below -99, which Tessaform cannot read back from "
         "CDXML, so it was not saved."},
        {"a mass number of 1000",
         {withIsotope(1000)},
         "This structure has 1 atom with a mass number above 999, which Tessaform cannot read back from CDXML, so "
         "it was not saved."},
        {"a mass number of 65535",
         {withIsotope(65535), withIsotope(13)},
         "This structure has 1 atom with a mass number above 999, which Tessaform cannot read back from CDXML, so "
         "it was not saved."},
        {"a pinned hydrogen count of 100",
         {withHydrogens(100), withHydrogens(255)},
         "This structure has 2 atoms with more than 99 hydrogens set by hand, which Tessaform cannot read back "
         "from CDXML, so it was not saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing;
        for (std::size_t i = 0; i < c.atoms.size(); ++i) {
            drawing.atom("C", kCanvasBond * static_cast<double>(i), 0, c.atoms[i]);
        }
        const core::ExportResult result = formats_cdxml::writeCdxml(drawing.structure);
        EXPECT_EQ(result.status, core::ResultStatus::Refused);
        EXPECT_EQ(result.refusalKind, core::RefusalKind::ExportRefused);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.details.empty());
        EXPECT_TRUE(result.text.empty());
    }
}

TEST(CdxmlWriter, EmptyStructureWritesAnEmptyFileWithoutANote)
{
    const core::Structure empty;
    const core::ExportResult result = formats_cdxml::writeCdxml(empty);
    EXPECT_EQ(result.status, core::ResultStatus::Ok);
    EXPECT_TRUE(result.text.empty());
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(result.droppedFormatting.empty());
}

TEST(CdxmlWriter, NumbersIgnoreAGermanNumericLocale)
{
    Drawing drawing = aromaticRing({"C", "C", "C", "C", "C", "C"});
    drawing.structure.applyAtomPropertyOverrides(drawing.atoms[5], charged(-1));
    const std::string expected = writtenText(drawing.structure);
    ASSERT_NE(expected.find("p=\"90.0000 55.9808\""), std::string::npos) << expected;

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool german = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        german = german || std::setlocale(LC_ALL, name) != nullptr;
    }
    if (!german) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    const std::string written = writtenText(drawing.structure);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(written, expected);
}

}  // namespace
