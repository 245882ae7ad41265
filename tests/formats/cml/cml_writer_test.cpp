/*
 * Checks the CML writer through the plugin's export: the exact text for small drawn structures,
 * which bonds stay aromatic, when a radical is put on the molecule, escaping, a read-back through
 * the same plugin, and numbers written the same under a decimal-comma locale. Structures are drawn
 * at canvas scale with y pointing down, and the expected text shows them scaled to a bond of 1.5
 * with y flipped. The helper exported also checks that the export succeeded with no refusal and no
 * message, so each test only has to compare text.
 */
#include "formats/cml/cml_format_plugin.h"
#include "formats/cml/cml_writer.h"

#include "core/model/structure.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <numbers>

namespace {

// One plugin is shared by every test, and both export and import go through it.
const formats_cml::CmlFormatPlugin kPlugin;

// Every non-empty export starts with this prefix; the tests append the molecule and the closing
// tag.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<cml xmlns=\"http://www.xml-cml.org/schema\" xmlns:convention=\"http://www.xml-cml.org/convention/\" "
    "convention=\"convention:molecular\">\n";

// Drawn at the canvas's own scale, a bond 70 long, y down.
constexpr double kBond = 70.0;
// This is the height of a 60 degree step along a bond of 70, about 60.62. Scaled by 1.5/70 it
// becomes the 1.299038 seen in the expected coordinates.
const double kRise = kBond * std::sin(std::numbers::pi / 3.0);

// The first override slot gives the nitrogen a charge of 1, and the second and fourth give the
// carbon one radical and isotope 13, as the expected text reads them back.
core::Structure ammoniumAndLabelledRadical()
{
    core::Structure structure;
    const core::AtomId nitrogen = structure.addAtom("N", 0.0, 0.0);
    const core::AtomId carbon = structure.addAtom("C", kBond, 0.0);
    structure.addBond(nitrogen, carbon, core::BondType::Single);
    structure.applyAtomPropertyOverrides(nitrogen, {1, std::nullopt, std::nullopt, std::nullopt});
    structure.applyAtomPropertyOverrides(carbon, {std::nullopt, 1, std::nullopt, 13});
    return structure;
}

// Fluorine to the right on a wedge, chlorine above left, bromine below left.
core::Structure wedgedHalomethane()
{
    core::Structure structure;
    const core::AtomId centre = structure.addAtom("C", 0.0, 0.0);
    // The wedge begins at the centre, and the expected text gives the centre carbon the atomParity
    // and this bond the W bondStereo.
    structure.addBond(centre, structure.addAtom("F", kBond, 0.0), core::BondType::Wedge);
    structure.addBond(centre, structure.addAtom("Cl", -kBond / 2.0, -kRise), core::BondType::Single);
    structure.addBond(centre, structure.addAtom("Br", -kBond / 2.0, kRise), core::BondType::Single);
    return structure;
}

// Any status but Ok, any refusal or any message fails the calling test, but the text is still
// returned so the comparison runs.
std::string exported(const core::Structure& structure)
{
    const core::ExportResult result = kPlugin.exportStructure(structure);
    EXPECT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    EXPECT_EQ(result.refusalKind, core::RefusalKind::None);
    EXPECT_TRUE(result.message.empty());
    return result.text;
}

// Numbers written under the process locale would carry its decimal comma.
class NumericLocale {
public:
    // Only the numeric category is switched. The previous name is kept as a string because the
    // pointer setlocale returns may be overwritten by the next call. If the locale is not
    // installed, active stays false.
    explicit NumericLocale(const char* name)
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        previous = current != nullptr ? current : "C";
        active = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    // The previous locale is restored on scope exit, so a skipped or failing test does not leave
    // later tests under the switched locale.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous.c_str()); }
    bool isActive() const { return active; }

private:
    std::string previous;
    bool active = false;
};

TEST(CmlWriter, WritesAtomValuesAndBondsInExactText)
{
    // The carbon drawn at 70 is written at x2 1.5, so a bond of 70 becomes 1.5. The charged
    // nitrogen gets 3 hydrogens and the radical carbon 2, and the single radical also puts
    // spinMultiplicity 2 on the molecule.
    EXPECT_EQ(exported(ammoniumAndLabelledRadical()),
              std::string(kHead) +
                  "  <molecule id=\"m1\" spinMultiplicity=\"2\">\n"
                  "    <atomArray>\n"
                  "      <atom id=\"a1\" elementType=\"N\" formalCharge=\"1\" hydrogenCount=\"3\" x2=\"0.000000\" "
                  "y2=\"0.000000\"/>\n"
                  "      <atom id=\"a2\" elementType=\"C\" isotopeNumber=\"13\" spinMultiplicity=\"2\" "
                  "hydrogenCount=\"2\" x2=\"1.500000\" y2=\"0.000000\"/>\n"
                  "    </atomArray>\n"
                  "    <bondArray>\n"
                  "      <bond atomRefs2=\"a1 a2\" order=\"S\"/>\n"
                  "    </bondArray>\n"
                  "  </molecule>\n"
                  "</cml>\n");
}

TEST(CmlWriter, WritesAStereocentreAsWedgeAndParity)
{
    // Bromine drawn at y +60.62 is written at -1.299038 and chlorine the reverse, because the
    // writer flips y.
    EXPECT_EQ(
        exported(wedgedHalomethane()),
        std::string(kHead) +
            "  <molecule id=\"m1\">\n"
            "    <atomArray>\n"
            "      <atom id=\"a1\" elementType=\"C\" hydrogenCount=\"1\" x2=\"0.000000\" y2=\"0.000000\">\n"
            "        <atomParity atomRefs4=\"a2 a3 a4 a1\">-1</atomParity>\n"
            "      </atom>\n"
            "      <atom id=\"a2\" elementType=\"F\" hydrogenCount=\"0\" x2=\"1.500000\" y2=\"0.000000\"/>\n"
            "      <atom id=\"a3\" elementType=\"Cl\" hydrogenCount=\"0\" x2=\"-0.750000\" y2=\"1.299038\"/>\n"
            "      <atom id=\"a4\" elementType=\"Br\" hydrogenCount=\"0\" x2=\"-0.750000\" y2=\"-1.299038\"/>\n"
            "    </atomArray>\n"
            "    <bondArray>\n"
            "      <bond atomRefs2=\"a1 a2\" order=\"S\">\n"
            "        <bondStereo atomRefs2=\"a1 a2\">W</bondStereo>\n"
            "      </bond>\n"
            "      <bond atomRefs2=\"a1 a3\" order=\"S\"/>\n"
            "      <bond atomRefs2=\"a1 a4\" order=\"S\"/>\n"
            "    </bondArray>\n"
            "  </molecule>\n"
            "</cml>\n");
}

TEST(CmlWriter, ALoneAtomKeepsItsPositionAndAnEmptyStructureWritesNothing)
{
    core::Structure structure;
    structure.addAtom("C", 3.25, -2.0);
    // With no bond to measure, the atom keeps its own coordinates and only y is negated, so (3.25,
    // -2) becomes (3.25, 2).
    EXPECT_EQ(exported(structure),
              std::string(kHead) + "  <molecule id=\"m1\">\n"
                                   "    <atomArray>\n"
                                   "      <atom id=\"a1\" elementType=\"C\" hydrogenCount=\"4\" x2=\"3.250000\" "
                                   "y2=\"2.000000\"/>\n"
                                   "    </atomArray>\n"
                                   "  </molecule>\n"
                                   "</cml>\n");
    // An empty structure produces no text at all, not even the header.
    EXPECT_EQ(exported(core::Structure{}), "");
}

TEST(CmlWriter, RadicalsOnTheMoleculeOnlyWhenThereIsExactlyOne)
{
    struct Case {
        std::vector<std::int32_t> radicals;
        bool onMolecule;
    };
    // One atom with one radical marks the molecule. Two atoms with one radical each, or one atom
    // with two, do not.
    for (const Case& c : {Case{{1}, true}, Case{{1, 1}, false}, Case{{2}, false}}) {
        SCOPED_TRACE(c.radicals.size());
        core::Structure structure;
        for (std::size_t i = 0; i < c.radicals.size(); ++i) {
            // The atoms are 100 apart and unbonded, so each carries its own radical.
            const core::AtomId atom = structure.addAtom("C", 100.0 * static_cast<double>(i), 0.0);
            structure.applyAtomPropertyOverrides(atom, {std::nullopt, c.radicals[i], std::nullopt, std::nullopt});
        }
        const std::string text = exported(structure);
        EXPECT_EQ(text.find("<molecule id=\"m1\" spinMultiplicity=\"2\">") != std::string::npos, c.onMolecule);
        // Each atom still gets spinMultiplicity equal to its radicals plus one: 2 for one radical
        // and 3 for two.
        EXPECT_NE(text.find("spinMultiplicity=\"" + std::to_string(c.radicals[0] + 1) + "\" hydrogenCount"),
                  std::string::npos);
    }
}

TEST(CmlWriter, AromaticRingsAreKekulisedWhereTheyCanBe)
{
    // Benzene has an alternating form, so its bonds are written as single and double and none as
    // A.
    const std::string benzene = exported(test_support::aromaticBenzene().structure);
    EXPECT_EQ(benzene.find("order=\"A\""), std::string::npos);
    EXPECT_NE(benzene.find("order=\"D\""), std::string::npos);

    // Pyrrole without its NH hydrogen has no alternating form, so its bonds stay A and none become
    // D.
    const std::string pyrrole = exported(test_support::pyrroleWithoutHydrogen().structure);
    EXPECT_NE(pyrrole.find("order=\"A\""), std::string::npos);
    EXPECT_EQ(pyrrole.find("order=\"D\""), std::string::npos);
}

TEST(CmlWriter, WhatItWritesReadsBack)
{
    const core::ImportResult read = kPlugin.importStructure(exported(wedgedHalomethane()));
    ASSERT_EQ(read.status, core::ResultStatus::Ok) << read.message;
    const core::ParsedStructure& parsed = read.structures.at(0);
    ASSERT_EQ(parsed.atoms.size(), 4u);
    EXPECT_EQ(parsed.atoms[2].symbol, "Cl");
    // Back in the editor's frame: chlorine above, so at negative y.
    EXPECT_NEAR(parsed.atoms[2].y, -1.299038, 1e-6);
    ASSERT_EQ(parsed.bonds.size(), 3u);
    EXPECT_EQ(parsed.bonds[0].kind, core::BondType::Wedge);
    // The wedge keeps its direction: the first bond still begins at the centre atom, index 0.
    EXPECT_EQ(parsed.bonds[0].begin, 0u);
}

TEST(CmlWriter, EscapesTheFiveReservedCharacters)
{
    // Each of the five characters becomes its entity, and the other characters stay in place.
    EXPECT_EQ(formats_cml::escapeXml("a\"b&c'd<e>f"), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
    // Atom ids are one-based, so index 0 is written as a1.
    EXPECT_EQ(formats_cml::atomIdText(0), "a1");
}

TEST(CmlWriter, NumbersIgnoreTheProcessLocale)
{
    // The reference text is taken under the current locale, before switching.
    const std::string underC = exported(wedgedHalomethane());
    NumericLocale german("de_DE.UTF-8");
    if (!german.isActive()) {
        // The test is skipped rather than failed on machines without this locale.
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    // This confirms the switch took effect, so the comparison below really runs under a decimal
    // comma.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    EXPECT_EQ(exported(wedgedHalomethane()), underC);
}

}  // namespace
