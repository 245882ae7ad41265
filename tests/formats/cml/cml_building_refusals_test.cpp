#include "formats/cml/cml_format_plugin.h"

#include "tests/test_support/cml_text.h"
#include "tests/test_support/import_expectations.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

const formats_cml::CmlFormatPlugin kPlugin;

struct RefusalCase {
    const char* name;
    std::string text;
    // What follows "This file "; the usual ending is added unless it ends a sentence.
    std::string predicate;
};

void expectRefusals(const std::vector<RefusalCase>& cases)
{
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const core::ImportResult result = kPlugin.importStructure(c.text);
        const std::string ending = c.predicate.ends_with('.') ? "" : ", so none of it was imported.";
        expectImportRefused(result, "This file " + c.predicate + ending);
        EXPECT_TRUE(result.details.empty());
    }
}

std::string carbonWith(const std::string& attributes)
{
    return cmlFile(cmlAtom("a1", "C", 0.0, 0.0, attributes));
}

std::string parityOn(const std::string& references, const std::string& value)
{
    return "><atomParity atomRefs4=\"" + references + "\">" + value + "</atomParity>";
}

TEST(CmlBuildingRefusals, AtomsAndPositions)
{
    expectRefusals({
        {"no atoms", cmlDocument("<molecule><atomArray/></molecule>"), "contains no atoms"},
        {"unknown element", cmlFile(cmlAtom("a1", "Xx", 0.0, 0.0)),
         "uses \"Xx\" for atom \"a1\", which is not an element Tessaform can draw"},
        {"no element and no id", cmlFile("<atom x2=\"0\" y2=\"0\"/>"),
         "uses \"\" for atom 1, which is not an element Tessaform can draw"},
        {"repeated id", cmlFile(cmlAtom("a1", "C", 0.0, 0.0) + cmlAtom("a1", "O", 1.5, 0.0)),
         "gives the id \"a1\" to two atoms, so its bonds cannot be read and none of it was imported."},
        {"some positions", cmlFile(cmlAtom("a1", "C", 0.0, 0.0) + "<atom id=\"a2\" elementType=\"C\" x2=\"1\"/>"),
         "gives positions for some atoms and not for others"},
        {"position not a number", cmlFile("<atom id=\"a1\" elementType=\"C\" x2=\"one\" y2=\"0\"/>"),
         "has atom \"a1\" with no usable position"},
        {"infinite position", cmlFile("<atom id=\"a1\" elementType=\"C\" x3=\"0\" y3=\"inf\" z3=\"0\"/>"),
         "has atom \"a1\" with no usable position"},
        {"position that scaling takes past every number",
         cmlFile(cmlAtom("a1", "C", 0.0, 0.0) + cmlAtom("a2", "C", 0.1, 0.0) +
                     "<atom id=\"a3\" elementType=\"C\" x2=\"1e307\" y2=\"0\"/>",
                 cmlBond("a1", "a2")),
         "has atom \"a3\" with no usable position"},
    });
}

TEST(CmlBuildingRefusals, AtomValues)
{
    expectRefusals({
        {"charge not whole", carbonWith(" formalCharge=\"1.5\""),
         "gives atom \"a1\" a formal charge of \"1.5\", which is not a whole number"},
        {"mass number not whole", carbonWith(" isotopeNumber=\"12.5\""),
         "gives atom \"a1\" a mass number of \"12.5\", which is not a whole number"},
        {"isotope not a number", carbonWith(" isotope=\"heavy\""),
         "gives atom \"a1\" an isotope of \"heavy\", which is not a number"},
        {"isotope beyond 1e9", carbonWith(" isotope=\"2e9\""),
         "gives atom \"a1\" an isotope of \"2e9\", which is not a number"},
        {"negative isotope", carbonWith(" isotope=\"-0.6\""), "gives atom \"a1\" a negative mass number"},
        {"spin multiplicity 0", carbonWith(" spinMultiplicity=\"0\""),
         "gives atom \"a1\" a spin multiplicity below 1, which describes no electron configuration"},
        {"spin multiplicity not whole", carbonWith(" spinMultiplicity=\"two\""),
         "gives atom \"a1\" a spin multiplicity of \"two\", which is not a whole number"},
        {"negative hydrogen count", carbonWith(" hydrogenCount=\"-1\""),
         "gives atom \"a1\" a negative hydrogen count"},
        {"hydrogen count not whole", carbonWith(" hydrogenCount=\"1e10\""),
         "gives atom \"a1\" a hydrogen count of \"1e10\", outside the range Tessaform can draw (0 to 255)"},
        {"charge beyond every whole number read", carbonWith(" formalCharge=\"2147483647\""),
         "gives atom \"a1\" a formal charge of \"2147483647\", outside the range Tessaform can draw (-128 to "
         "127)"},
        {"negative charge beyond every whole number read", carbonWith(" formalCharge=\"-1e300\""),
         "gives atom \"a1\" a formal charge of \"-1e300\", outside the range Tessaform can draw (-128 to 127)"},
        {"mass number beyond every whole number read", carbonWith(" isotopeNumber=\"99999999999\""),
         "gives atom \"a1\" a mass number of \"99999999999\", outside the range Tessaform can draw (0 to "
         "65535)"},
        {"element given as a NUL", cmlFile("<atom id=\"a1\" elementType=\"&#0;\" x2=\"0\" y2=\"0\"/>"),
         "uses \"\xEF\xBF\xBD\" for atom \"a1\", which is not an element Tessaform can draw"},
    });
}

// Values the chemistry library's atom cannot hold are refused, never wrapped round.
TEST(CmlBuildingRefusals, ValuesBeyondWhatAnAtomHolds)
{
    expectRefusals({
        {"charge 128", carbonWith(" formalCharge=\"128\""),
         "gives atom \"a1\" a formal charge of \"128\", outside the range Tessaform can draw (-128 to 127)"},
        {"charge -129", carbonWith(" formalCharge=\"-129\""),
         "gives atom \"a1\" a formal charge of \"-129\", outside the range Tessaform can draw (-128 to 127)"},
        {"256 hydrogens", carbonWith(" hydrogenCount=\"256\""),
         "gives atom \"a1\" a hydrogen count of \"256\", outside the range Tessaform can draw (0 to 255)"},
        {"256 radical electrons", carbonWith(" spinMultiplicity=\"257\""),
         "gives atom \"a1\" a spin multiplicity of \"257\", outside the range Tessaform can draw (1 to 256)"},
        {"mass number 65536", carbonWith(" isotopeNumber=\"65536\""),
         "gives atom \"a1\" a mass number of \"65536\", outside the range Tessaform can draw (0 to 65535)"},
        {"isotope rounding to 65536", carbonWith(" isotope=\"65535.5\""),
         "gives atom \"a1\" a mass number of \"65535.5\", outside the range Tessaform can draw (0 to 65535)"},
    });
    const core::ImportResult heaviest = kPlugin.importStructure(carbonWith(" isotopeNumber=\"65535\""));
    ASSERT_EQ(heaviest.status, core::ResultStatus::Ok) << heaviest.message;
    EXPECT_EQ(heaviest.structures.at(0).atoms.at(0).overrides.isotope, 65535u);
    // The lowest charge reaches the library unchanged, where valence rules it out.
    EXPECT_EQ(kPlugin.importStructure(carbonWith(" formalCharge=\"-128\"")).message,
              "This file gives atom \"a1\" more bonds than a carbon with a charge of -128 can form, so none of it "
              "was imported.");
}

TEST(CmlBuildingRefusals, Bonds)
{
    const std::string twoCarbons = cmlAtom("a1", "C", 0.0, 0.0) + cmlAtom("a2", "C", 1.5, 0.0);
    const std::string threeCarbons = twoCarbons + cmlAtom("a3", "C", 3.0, 0.0);
    expectRefusals({
        {"bond to itself", cmlFile(twoCarbons, cmlBond("a1", "a1")), "has a bond from \"a1\" to itself"},
        {"bond twice", cmlFile(twoCarbons, cmlBond("a1", "a2") + cmlBond("a2", "a1", "2")),
         "lists the bond between \"a2\" and \"a1\" twice"},
        {"unknown atom", cmlFile(twoCarbons, cmlBond("a1", "a9")),
         "has a bond to \"a9\", which is not an atom of the same molecule"},
        {"quadruple bond", cmlFile(twoCarbons, cmlBond("a1", "a2", "4")),
         "gives the bond between \"a1\" and \"a2\" the order \"4\", which Tessaform cannot draw"},
        {"wedge on other atoms",
         cmlFile(threeCarbons, cmlBond("a1", "a2", "1", "<bondStereo atomRefs2=\"a1 a3\">W</bondStereo>")),
         "describes a wedge on the bond between \"a1\" and \"a2\" in terms of other atoms"},
        {"fewer hydrogens than drawn",
         cmlFile(cmlAtom("a1", "C", 0.0, 0.0, " hydrogenCount=\"0\"") + cmlAtom("a2", "H", 1.5, 0.0),
                 cmlBond("a1", "a2")),
         "gives atom \"a1\" 0 hydrogens but bonds 1 hydrogen atoms to it"},
        {"wedge without positions",
         cmlFile("<atom id=\"a1\" elementType=\"C\"/><atom id=\"a2\" elementType=\"C\"/>",
                 cmlBond("a1", "a2", "1", "<bondStereo>W</bondStereo>")),
         "draws wedges or cis/trans labels but gives no atom positions, so its stereochemistry cannot be read and "
         "none of it was imported."},
        {"aromatic chain", cmlFile(twoCarbons, cmlBond("a1", "a2", "A")),
         "marks a bond of atom \"a1\" as aromatic outside any ring"},
    });
}

TEST(CmlBuildingRefusals, Stereocentres)
{
    const auto halomethane = [](const std::string& centreExtra, const std::string& firstBondStereo = {}) {
        return cmlFile(cmlHalomethaneAtoms(centreExtra), cmlHalomethaneBonds(firstBondStereo));
    };
    expectRefusals({
        {"parity on an atom without id",
         cmlFile(
             "<atom elementType=\"C\" x2=\"0\" y2=\"0\"><atomParity atomRefs4=\"a b c d\">1</atomParity></atom>"),
         "has a stereocentre on an atom with no id"},
        {"parity not a number", halomethane(parityOn("a2 a3 a4 a1", "odd")),
         "gives the stereocentre at atom \"a1\" a parity that is not a number"},
        {"infinite parity", halomethane(parityOn("a2 a3 a4 a1", "inf")),
         "gives the stereocentre at atom \"a1\" a parity that is not a number"},
        {"three references", halomethane(parityOn("a2 a3 a4", "1")),
         "describes the stereocentre at atom \"a1\" with atoms that are not its four neighbours"},
        {"centre named twice", halomethane(parityOn("a2 a3 a1 a1", "1")),
         "describes the stereocentre at atom \"a1\" with atoms that are not its four neighbours"},
        {"a stranger",
         cmlFile(cmlHalomethaneAtoms(parityOn("a2 a3 a5 a1", "1")) + cmlAtom("a5", "O", 5.0, 5.0),
                 cmlHalomethaneBonds()),
         "describes the stereocentre at atom \"a1\" with atoms that are not its four neighbours"},
        {"parity against the drawing", halomethane(parityOn("a2 a3 a4 a1", "1"), "<bondStereo>W</bondStereo>"),
         "contradicts itself about the stereocentre at atom \"a1\": its drawing says one configuration and its "
         "atomParity the other"},
        {"parity against the 3D geometry", cmlHalomethane3d({}, parityOn("a2 a3 a4 a1", "1")),
         "contradicts itself about the stereocentre at atom \"a1\": its 3D geometry says one configuration and its "
         "atomParity the other"},
        {"wedge against the 3D geometry", cmlHalomethane3d("<bondStereo>H</bondStereo>"),
         "contradicts itself about the stereocentre at atom \"a1\": its wedges say one configuration and its 3D "
         "geometry the other"},
    });
}

}  // namespace
