#include "core/model/structure.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/pdb/pdb_export_refusal.h"
#include "tests/test_support/cage_drawings.h"
#include "tests/test_support/parsed_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A wedged carbon beside a boron icosahedron, which the stereo labeller cannot
// finish: the exports that ask whether its wedge names a stereocentre get their
// answer (it names none) at once, as when the labeller raises.
TEST(StereoLabelsBesideCages, ExportsTakeTheWedgeAsNamingNoStereocentre)
{
    const auto drawn = test_support::documentFromParsed(test_support::carbonWedgedBetweenBoronCages(),
                                                        test_support::kAtCanvasScale);

    const core::ExportResult inchi = formats_inchi::InchiFormatPlugin().exportStructure(drawn->structure);
    EXPECT_EQ(inchi.status, core::ResultStatus::Refused);
    EXPECT_EQ(inchi.message, "This structure cannot be saved as InChI: it has 1 wedge or hash bond that names no "
                             "stereocentre. InChI records the molecule rather than the drawing and has nowhere to "
                             "put these, so it was not saved.");

    const auto pdbRows = formats_pdb::countUncarriedFeatures(drawn->structure);
    ASSERT_GE(pdbRows.size(), 2u);
    EXPECT_EQ(pdbRows[0].singular, "stereocentre");
    EXPECT_EQ(pdbRows[0].count, 0u);
    EXPECT_EQ(pdbRows[1].singular, "wedge or hash bond");
    EXPECT_EQ(pdbRows[1].count, 1u);
}

}  // namespace
