/*
 * Checks how CML text becomes library molecules and, through the plug-in, parsed structures: atom
 * properties, coordinates, bond orders, aromatic rings and stereocentres. The build helper parses
 * the text, collects its molecule elements, expects exactly one and builds it directly, so those
 * tests can read the library molecule and its unpaired-electron counts. Other tests call
 * importStructure and read the parsed atoms and bonds. Stereo cases read the R/S label that
 * building leaves on atom 0, the centre in every halomethane case.
 */
#include "formats/cml/cml_format_plugin.h"
#include "formats/cml/cml_building.h"
#include "formats/cml/cml_reader.h"

#include "tests/test_support/cml_text.h"

#include <GraphMol/Conformer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace test_support;

// One shared plug-in serves every test, and importStructure is called on it as a const object.
const formats_cml::CmlFormatPlugin kPlugin;

formats_cml::BuiltMolecule build(const std::string& text)
{
    // EXPECT is used here because ASSERT cannot be used in a function that returns a value. If no
    // molecule was collected, at(0) throws, and the test fails with an exception instead of
    // reading past the end.
    const formats_common::XmlDocument document = formats_common::readXmlDocument(text, "unreadable");
    EXPECT_FALSE(document.refusal.has_value());
    std::vector<formats_cml::CmlMolecule> molecules;
    formats_cml::collectMolecules(document.tree, molecules);
    EXPECT_EQ(molecules.size(), 1u);
    return formats_cml::buildMolecule(molecules.at(0), 0, 1);
}

// The legacy R/S label the build's stereo perception leaves on the atom; empty when
// it is no stereocentre.
std::string cipCode(const RDKit::ROMol& molecule, unsigned int atom)
{
    std::string code;
    // code starts empty, and getPropIfPresent overwrites it only when the label exists.
    molecule.getAtomWithIdx(atom)->getPropIfPresent(RDKit::common_properties::_CIPCode, code);
    return code;
}

std::string parity(const std::string& references, const std::string& value)
{
    // The text opens with ">" so that it closes an atom's start tag and sits inside that atom as a
    // child. The case that writes its own complete start tag drops that character with substr(1).
    return "><atomParity atomRefs4=\"" + references + "\">" + value + "</atomParity>";
}

std::string wedge(const std::string& mark, const std::string& pair = {})
{
    return "<bondStereo" + (pair.empty() ? std::string() : " atomRefs2=\"" + pair + "\"") + ">" + mark +
           "</bondStereo>";
}

TEST(CmlBuilding, AtomValuesBecomeTheLibrarysAtoms)
{
    // a1 carries isotope 12.5 and spin multiplicity 2. a2 carries hydrogenCount 3 and is bonded to
    // a drawn hydrogen a3.
    const formats_cml::BuiltMolecule built = build(
        cmlFile(cmlAtom("a1", "C", 0.0, 0.0, " formalCharge=\"-1\" isotope=\"12.5\" spinMultiplicity=\"2\"") +
                    cmlAtom("a2", "N", 1.5, 0.0, " formalCharge=\"+1\" isotopeNumber=\"15\" hydrogenCount=\"3\"") +
                    cmlAtom("a3", "H", 3.0, 0.0),
                cmlBond("a1", "a2") + cmlBond("a2", "a3")));
    const RDKit::RWMol& molecule = *built.molecule;
    EXPECT_EQ(molecule.getAtomWithIdx(0)->getFormalCharge(), -1);
    // The non-integer isotope 12.5 comes out as mass number 13.
    EXPECT_EQ(molecule.getAtomWithIdx(0)->getIsotope(), 13u);
    // Spin multiplicity 2 is one unpaired electron (2S+1 = 2), which is set as one radical
    // electron.
    EXPECT_EQ(molecule.getAtomWithIdx(0)->getNumRadicalElectrons(), 1u);
    EXPECT_EQ(molecule.getAtomWithIdx(1)->getIsotope(), 15u);
    // The file's three hydrogens include the hydrogen atom drawn on the nitrogen.
    EXPECT_EQ(molecule.getAtomWithIdx(1)->getNumExplicitHs(), 2u);
    // The given count pins the nitrogen's hydrogens, so its implicit ones are switched off. The
    // carbon gives no count and keeps them.
    EXPECT_TRUE(molecule.getAtomWithIdx(1)->getNoImplicit());
    EXPECT_FALSE(molecule.getAtomWithIdx(0)->getNoImplicit());
    EXPECT_EQ(built.placedUnpairedElectrons, 1);
    EXPECT_EQ(built.unplacedUnpairedElectrons, 0);
}

TEST(CmlBuilding, PositionsAreNormalisedAndFlat3dIsADrawing)
{
    struct Case {
        const char* name;
        std::string atoms;
    };
    // Both cases draw the bond 3 units long, and the expected x difference of 1.5 shows the
    // positions are scaled to a 1.5 bond length. In the first case the 2D pair is used even though
    // the 3D pair differs by 8 in x and 2 in z. In the second case z differs only by 5e-7, so the
    // 3D positions are taken as a flat drawing.
    const Case cases[] = {
        {"2D wins over 3D", "<atom id=\"a1\" elementType=\"C\" x2=\"0\" y2=\"0\" x3=\"9\" y3=\"9\" z3=\"5\"/>"
                            "<atom id=\"a2\" elementType=\"C\" x2=\"3\" y2=\"0\" x3=\"1\" y3=\"9\" z3=\"7\"/>"},
        {"flat 3D", "<atom id=\"a1\" elementType=\"C\" x3=\"0\" y3=\"0\" z3=\"2\"/>"
                    "<atom id=\"a2\" elementType=\"C\" x3=\"3\" y3=\"0\" z3=\"2.0000005\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ImportResult result = kPlugin.importStructure(cmlFile(c.atoms, cmlBond("a1", "a2")));
        ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
        const core::ParsedStructure& parsed = result.structures.at(0);
        EXPECT_NEAR(parsed.atoms[1].x - parsed.atoms[0].x, 1.5, 1e-9);
        EXPECT_NEAR(parsed.atoms[1].y, parsed.atoms[0].y, 1e-9);
    }
    const formats_cml::BuiltMolecule laidOut = build(
        cmlFile("<atom id=\"a1\" elementType=\"C\"/><atom id=\"a2\" elementType=\"O\"/>", cmlBond("a1", "a2")));
    // Atoms with no coordinates at all still end up with one conformer, laid out in 2D.
    ASSERT_EQ(laidOut.molecule->getNumConformers(), 1u);
    EXPECT_FALSE(laidOut.molecule->getConformer().is3D());
}

TEST(CmlBuilding, BondOrdersAreReadCaseAndSpaceInsensitively)
{
    struct Case {
        std::string order;
        std::optional<RDKit::Bond::BondType> type;
    };
    // "1.5" is aromatic but "1.50" is not, so after spaces are trimmed the order is matched as
    // text, not as a number. Lower-case letters are accepted. "4" and an empty order have no bond
    // type.
    const Case cases[] = {
        {"s", RDKit::Bond::SINGLE},
        {" 2 ", RDKit::Bond::DOUBLE},
        {"t", RDKit::Bond::TRIPLE},
        {"a", RDKit::Bond::AROMATIC},
        {"1.5", RDKit::Bond::AROMATIC},
        {"1.50", std::nullopt},
        {"4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        bool aromatic = false;
        EXPECT_EQ(formats_cml::bondTypeFromOrder(c.order, aromatic), c.type);
        // The aromatic flag must be set for aromatic orders only. Comparing nullopt with AROMATIC
        // gives false, so an unread order must leave the flag false.
        EXPECT_EQ(aromatic, c.type == RDKit::Bond::AROMATIC);
    }
}

TEST(CmlBuilding, AnAromaticRingWithoutAKekuleFormStaysAromatic)
{
    // Pyrrole's nitrogen without its hydrogen: drawn aromatic, no Kekulé form.
    std::string atoms;
    std::string bonds;
    for (int i = 0; i < 5; ++i) {
        // Five atoms on a circle of radius 1.276 form a regular pentagon with sides of 2 × 1.276 ×
        // sin 36° ≈ 1.500. The expression (i + 1) % 5 + 1 closes the ring with a5–a1 when i is 4.
        const double angle = 2.0 * 3.14159265358979 * i / 5.0;
        atoms += cmlAtom("a" + std::to_string(i + 1), i == 0 ? "N" : "C", 1.276 * std::cos(angle),
                         1.276 * std::sin(angle));
        bonds += cmlBond("a" + std::to_string(i + 1), "a" + std::to_string((i + 1) % 5 + 1), "A");
    }
    const core::ImportResult result = kPlugin.importStructure(cmlFile(atoms, bonds));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    for (const core::ParsedBond& bond : result.structures.at(0).bonds) {
        EXPECT_EQ(bond.kind, core::BondType::Aromatic);
    }
}

TEST(CmlBuildingStereo, ParityAndWedgeEachGiveTheCentreItsConfiguration)
{
    struct Case {
        const char* name;
        std::string text;
        std::string label;
    };
    // For a wedge W the centre gets R, and for a hash H it gets S. Parity 1 over a2 a3 a4 a1 gives
    // S, and −1 gives R. Moving a1 from last to first takes three swaps, an odd permutation, so
    // +1.0 with a1 first means −1 with a1 last and gives R. A lower-case mark and parity 0 leave
    // no label. Wedges on the bond written a2→a1 still give R, with or without atomRefs2.
    const Case cases[] = {
        {"wedge", cmlFile(cmlHalomethaneAtoms(), cmlHalomethaneBonds(wedge("W"))), "R"},
        {"hash", cmlFile(cmlHalomethaneAtoms(), cmlHalomethaneBonds(wedge("H"))), "S"},
        {"wedge started at its second atom",
         cmlFile(cmlHalomethaneAtoms(),
                 cmlBond("a2", "a1", "1", wedge("W", "a1 a2")) + cmlBond("a1", "a3") + cmlBond("a1", "a4")),
         "R"},
        {"wedge drawn towards the centre",
         cmlFile(cmlHalomethaneAtoms(),
                 cmlBond("a2", "a1", "1", wedge("W")) + cmlBond("a1", "a3") + cmlBond("a1", "a4")),
         "R"},
        {"lower-case mark ignored", cmlFile(cmlHalomethaneAtoms(), cmlHalomethaneBonds(wedge("w"))), ""},
        {"parity 1", cmlFile(cmlHalomethaneAtoms(parity("a2 a3 a4 a1", "1")), cmlHalomethaneBonds()), "S"},
        {"parity -1", cmlFile(cmlHalomethaneAtoms(parity("a2 a3 a4 a1", "-1")), cmlHalomethaneBonds()), "R"},
        {"parity +1.0 with the hydrogen first",
         cmlFile(cmlHalomethaneAtoms(parity("a1 a2 a3 a4", "+1.0")), cmlHalomethaneBonds()), "R"},
        {"parity 0", cmlFile(cmlHalomethaneAtoms(parity("a2 a3 a4 a1", "0")), cmlHalomethaneBonds()), ""},
        {"parity without positions",
         cmlFile("<atom id=\"a1\" elementType=\"C\">" + parity("a2 a3 a4 a1", "1").substr(1) +
                     "</atom><atom id=\"a2\" elementType=\"F\"/><atom id=\"a3\" elementType=\"Cl\"/>"
                     "<atom id=\"a4\" elementType=\"Br\"/>",
                 cmlHalomethaneBonds()),
         "S"},
        {"3D geometry", cmlHalomethane3d(), "R"},
        {"3D geometry with an agreeing wedge", cmlHalomethane3d(wedge("W")), "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const formats_cml::BuiltMolecule built = build(c.text);
        EXPECT_EQ(cipCode(*built.molecule, 0), c.label);
    }
}

TEST(CmlBuildingStereo, ImportedWedgesStartAtTheStereocentre)
{
    // The wedge bond is written from a2 to the centre a1.
    const core::ImportResult result = kPlugin.importStructure(cmlFile(
        cmlHalomethaneAtoms(), cmlBond("a2", "a1", "1", wedge("W")) + cmlBond("a1", "a3") + cmlBond("a1", "a4")));
    ASSERT_EQ(result.status, core::ResultStatus::Ok) << result.message;
    std::size_t wedges = 0;
    for (const core::ParsedBond& bond : result.structures.at(0).bonds) {
        if (bond.kind == core::BondType::Wedge || bond.kind == core::BondType::Hash) {
            ++wedges;
            // Index 0 is a1, so the imported wedge has been turned round to begin at the centre.
            EXPECT_EQ(bond.begin, 0u);
        }
    }
    // Makes sure at least one wedge was present, so the check above actually ran.
    EXPECT_GE(wedges, 1u);
}

}  // namespace
