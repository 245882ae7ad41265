/*
 * Tests the counting of drawn features that InChI cannot record: pinned hydrogen counts and wedge
 * or hash bonds that mark no stereocentre. It also tests the wording built from those counts. Each
 * drawing is turned into a document, and countUnrecordedFeatures must match both the expected pair
 * and checkInchiOutput's leftOut. An empty Structure is reported as nothing drawn with zero
 * counts. The last two tests take UnrecordedFeatures values directly and check the phrases, their
 * joined description and the refusal sentence.
 */
#include "formats/inchi/inchi_unrecorded_features.h"

#include "tests/test_support/drawn_structures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;
using formats_inchi::UnrecordedFeatures;

// Sets the hydrogen override. It counts as pinned only when it differs from what the editor would
// assign: a lone C at 2 counts, a lone C at 4 does not.
core::ParsedAtom atomWithHydrogens(const std::string& symbol, double x, std::uint32_t hydrogens)
{
    core::ParsedAtom atom{symbol, x, 0.0, {}};
    atom.overrides.implicitHCount = hydrogens;
    return atom;
}

// Bromochlorofluoromethane: with its bromine bond wedged it is a labelled centre.
core::ParsedStructure halomethane(BondType bromineBond)
{
    // The centre carbon takes F, Br and Cl in that order, so the bromine's bond type is the second
    // entry. The centre is a stereocentre whether that bond is wedged or drawn flat.
    return test_support::starDrawing("C", {"F", "Br", "Cl"}, {BondType::Single, bromineBond, BondType::Single});
}

TEST(InchiUnrecordedFeatures, CountsPinnedHydrogensAndWedgesThatLabelNothing)
{
    // Neither carbon of ethane is a stereocentre, so its single wedge is one unanchored stereo
    // bond.
    const core::ParsedStructure ethaneWedged{{{"C", 0.0, 0.0, {}}, {"C", 1.5, 0.0, {}}},
                                             {{0, 1, BondType::Wedge}}};
    const core::ParsedStructure propaneWedgedAndHashed =
        test_support::starDrawing("C", {"C", "C"}, {BondType::Wedge, BondType::Hash});
    const auto labelledCentreBesideStrayWedge =
        test_support::sideBySide({halomethane(BondType::Wedge), ethaneWedged});
    // Pinning one carbon of the wedged ethane gives {1, 1}, which shows the two counts are tallied
    // independently.
    core::ParsedStructure pinnedAndStray = ethaneWedged;
    pinnedAndStray.atoms[0].overrides.implicitHCount = 1;

    struct Case {
        const char* name;
        core::ParsedStructure drawing;
        UnrecordedFeatures expected;
    };
    // Expected values are {pinnedHydrogenAtoms, unanchoredStereoBonds}. In "two pinned atoms", O
    // at 0 and C at 1 hydrogen on a single bond both differ from the counts the editor would give,
    // so both count.
    const Case cases[] = {
        {"plain ethane", test_support::carbonChainDrawing(2), {0, 0}},
        {"a carbon held at two hydrogens", {{atomWithHydrogens("C", 0.0, 2)}, {}}, {1, 0}},
        {"a count the editor would give anyway", {{atomWithHydrogens("C", 0.0, 4)}, {}}, {0, 0}},
        {"two pinned atoms",
         {{atomWithHydrogens("O", 0.0, 0), atomWithHydrogens("C", 1.5, 1)}, {{0, 1, BondType::Single}}},
         {2, 0}},
        {"a wedge on ethane", ethaneWedged, {0, 1}},
        {"a wedge and a hash on a CH2", propaneWedgedAndHashed, {0, 2}},
        {"a wedged stereocentre", halomethane(BondType::Wedge), {0, 0}},
        {"a stereocentre drawn flat", halomethane(BondType::Single), {0, 0}},
        // One labelled centre anywhere vouches for every mark of the drawing.
        {"a labelled centre beside a stray wedge", labelledCentreBesideStrayWedge, {0, 0}},
        {"a pinned count on a wedged ethane", pinnedAndStray, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = test_support::documentFromParsed(c.drawing);

        const auto counted = formats_inchi::countUnrecordedFeatures(document->structure);

        EXPECT_EQ(counted.pinnedHydrogenAtoms, c.expected.pinnedHydrogenAtoms);
        EXPECT_EQ(counted.unanchoredStereoBonds, c.expected.unanchoredStereoBonds);
        // The export check must report the same features as the counter, and never nothingDrawn
        // for a drawing that has atoms.
        const formats_inchi::InchiOutputCheck check = formats_inchi::checkInchiOutput(document->structure);
        EXPECT_FALSE(check.nothingDrawn);
        EXPECT_EQ(check.leftOut, counted);
    }
    // A default-constructed Structure has no atoms, so it is nothingDrawn and its counts stay at
    // zero.
    const formats_inchi::InchiOutputCheck empty = formats_inchi::checkInchiOutput(core::Structure());
    EXPECT_TRUE(empty.nothingDrawn);
    EXPECT_EQ(empty.leftOut, UnrecordedFeatures{});
}

TEST(InchiUnrecordedFeatures, PhrasesCountAndJoinInTheirOrder)
{
    struct Case {
        UnrecordedFeatures features;
        std::vector<std::string> phrases;
        std::string described;
    };
    // Each nonzero count gives one phrase, singular for 1 ("atom ... count", "or hash bond") and
    // plural otherwise. The description joins two phrases with " and ", hydrogens first, and {0,
    // 0} gives no phrases and an empty string.
    const Case cases[] = {
        {{0, 0}, {}, ""},
        {{1, 0}, {"1 atom with a pinned hydrogen count"}, "1 atom with a pinned hydrogen count"},
        {{3, 0}, {"3 atoms with pinned hydrogen counts"}, "3 atoms with pinned hydrogen counts"},
        {{0, 1},
         {"1 wedge or hash bond that names no stereocentre"},
         "1 wedge or hash bond that names no stereocentre"},
        {{0, 2},
         {"2 wedge and hash bonds that name no stereocentre"},
         "2 wedge and hash bonds that name no stereocentre"},
        {{12, 1},
         {"12 atoms with pinned hydrogen counts", "1 wedge or hash bond that names no stereocentre"},
         "12 atoms with pinned hydrogen counts and 1 wedge or hash bond that names no stereocentre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.described);
        EXPECT_EQ(formats_inchi::unrecordedFeaturePhrases(c.features), c.phrases);
        EXPECT_EQ(formats_inchi::describeUnrecordedFeatures(c.features), c.described);
    }
}

TEST(InchiUnrecordedFeatures, RefusalSentenceNamesWhatTheDrawingHolds)
{
    // The sentence embeds the joined description. With nothing to report, for example {0, 0},
    // there is no sentence at all.
    EXPECT_EQ(formats_inchi::describeExportRefusal({1, 2}),
              "This structure cannot be saved as InChI: it has 1 atom with a pinned hydrogen count "
              "and 2 wedge and hash bonds that name no stereocentre. InChI records the molecule "
              "rather than the drawing and has nowhere to put these, so it was not saved.");
    EXPECT_EQ(formats_inchi::describeExportRefusal({0, 0}), "");
}

}  // namespace
