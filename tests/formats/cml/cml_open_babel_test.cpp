// CML files as Open Babel writes them from a conformer generator: x3, y3 and z3 for
// every atom, hydrogens included, and the configuration only in the geometry.

#include "formats/cml/cml_format_plugin.h"

#include "formats/inchi/inchi_format_plugin.h"
#include "tests/test_support/document_fixtures.h"
#include "tests/test_support/open_babel_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formats_test::readFile;
using formats_test::runOpenBabel;
using formats_test::TemporaryFolder;

// Five SMILES with defined stereo: tetrahedral centres, double-bond geometry, and one molecule
// with both.
const char* const kStereoMolecules[] = {
    "C[C@H](N)C(=O)O",      "C[C@@H]1CC[C@@H](C(C)C)[C@H](O)C1", "F/C=C\\Cl", "C/C=C/C=C\\C(=O)O",
    "C/C=C/[C@H](N)C(=O)O",
};

TEST(CmlOpenBabel, ThreeDOnlyMoleculesImportDrawnAfreshWithTheStereoOfTheGeometry)
{
    if (!formats_test::openBabelAvailable()) {
        GTEST_SKIP() << "obabel is not installed";
    }
    const TemporaryFolder folder;
    std::string list;
    for (const char* smiles : kStereoMolecules) {
        list += std::string(smiles) + "\n";
    }
    formats_test::writeFile(folder.path() / "list.smi", list);
    // --gen3d gives every molecule 3D positions, and -m writes one file per molecule. These are
    // read below as molecule1.cml, molecule2.cml and so on, in list order.
    runOpenBabel(folder, "-ismi list.smi -ocml --gen3d -m -O molecule.cml");
    for (std::size_t i = 0; i < std::size(kStereoMolecules); ++i) {
        SCOPED_TRACE(kStereoMolecules[i]);
        const std::string name = "molecule" + std::to_string(i + 1) + ".cml";
        // The InChI that Open Babel derives from its own 3D file is the reference for the stereo.
        runOpenBabel(folder, "-icml " + name + " -oinchi -O molecule.inchi");
        const std::string openBabelInchi = readFile(folder.path() / "molecule.inchi");

        const core::ImportResult imported =
            formats_cml::CmlFormatPlugin().importStructure(readFile(folder.path() / name));
        ASSERT_EQ(imported.status, core::ResultStatus::Ok) << imported.message << " / " << imported.details;
        EXPECT_EQ(imported.message, "This file gives 3D coordinates, so it was laid out afresh in 2D with the "
                                    "stereochemistry its geometry shows.");
        ASSERT_EQ(imported.structures.size(), 1u);
        const core::ParsedStructure& parsed = imported.structures.front();
        const double bondLength = 1.5;
        // The closest two atoms must be at least 0.75 apart, half a bond, so the fresh 2D layout
        // has no overlapping atoms.
        EXPECT_GE(formats_test::closestAtomDistance(parsed), bondLength / 2);
        const auto document = test_support::documentFromParsed(parsed);
        const core::ExportResult inchi = formats_inchi::InchiFormatPlugin().exportStructure(document->structure);
        // Equal InChI strings mean the stereo read from the geometry matches what Open Babel finds
        // in the same file.
        EXPECT_EQ(inchi.text, openBabelInchi) << inchi.message;
    }
}

}  // namespace
