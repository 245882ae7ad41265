/*
 * Checks that cipLabels turns drawn stereo into CIP labels. Atom labels are keyed by AtomId for
 * wedged or hashed centres, and bond labels are keyed by BondId for drawn double bonds. Both maps
 * come back empty when nothing carries stereo. The last test runs labelStereoFromDrawing on an
 * RWMol copy and reads the labels back by library atom index through atomLabelsByIndex.
 */
#include "core/perception/cip_labels.h"

#include "core/model/structure.h"
#include "tests/test_support/structure_fixtures.h"

#include <gtest/gtest.h>

namespace {

using core::BondType;

TEST(CipLabels, WedgeAndHashOnTheSameDrawingGiveOppositeCentres)
{
    struct Case {
        BondType mark;
        bool mirrored;
        const char* label;
    };
    // Swapping wedge for hash flips the centre, and so does mirroring the drawing; doing both
    // flips it back, so the four rows read R, S, S, R.
    const Case cases[] = {{BondType::Wedge, false, "R"},
                          {BondType::Hash, false, "S"},
                          {BondType::Wedge, true, "S"},
                          {BondType::Hash, true, "R"}};
    for (const auto& c : cases) {
        // The trace names each case by its two flags, so a failing row can be told apart.
        SCOPED_TRACE(testing::Message() << "hash " << (c.mark == BondType::Hash) << " mirrored " << c.mirrored);
        const auto star = test_support::bromochlorofluoromethane(c.mark, c.mirrored);
        const core::CipLabels labels = core::cipLabels(star.structure);
        // Comparing the whole map requires exactly one labelled atom, the centre, and nothing
        // else.
        EXPECT_EQ(labels.atomLabels, (std::unordered_map<core::AtomId, std::string>{{star.centre, c.label}}));
        EXPECT_TRUE(labels.bondLabels.empty());
    }
}

TEST(CipLabels, DrawnDoubleBondGetsEOrZ)
{
    for (const bool trans : {true, false}) {
        SCOPED_TRACE(trans);
        const auto chain = test_support::but2ene(trans);
        const core::CipLabels labels = core::cipLabels(chain.structure);
        EXPECT_TRUE(labels.atomLabels.empty());
        // Only bonds[1], the middle C=C, gets a label; the single bonds at either end get none.
        EXPECT_EQ(labels.bondLabels,
                  (std::unordered_map<core::BondId, std::string>{{chain.bonds[1], trans ? "E" : "Z"}}));
    }
}

TEST(CipLabels, WedgeBesideADoubleBondLeavesBothLabels)
{
    for (const bool wedgeToAlkene : {false, true}) {
        SCOPED_TRACE(wedgeToAlkene);
        const auto chain = test_support::pentenolWithWedge(wedgeToAlkene);
        const core::CipLabels labels = core::cipLabels(chain.structure);
        // Both placements of the wedge give the same R centre at atoms[1] and E at bonds[2], so
        // neither label pushes out the other.
        EXPECT_EQ(labels.atomLabels, (std::unordered_map<core::AtomId, std::string>{{chain.atoms[1], "R"}}));
        EXPECT_EQ(labels.bondLabels, (std::unordered_map<core::BondId, std::string>{{chain.bonds[2], "E"}}));
    }
}

TEST(CipLabels, NothingToLabelGivesEmptyMaps)
{
    const core::Structure empty;
    EXPECT_TRUE(core::cipLabels(empty).atomLabels.empty());
    // Single bonds carry no stereo mark, so the same skeleton gives no centre label.
    const auto plain = test_support::bromochlorofluoromethane(BondType::Single);
    EXPECT_TRUE(core::cipLabels(plain.structure).atomLabels.empty());
    EXPECT_TRUE(core::cipLabels(plain.structure).bondLabels.empty());
}

TEST(CipLabels, AtomLabelsByIndexReadALabelledMolecule)
{
    const auto star = test_support::bromochlorofluoromethane(BondType::Wedge);
    RDKit::RWMol labelled(star.structure.molecule);
    core::labelStereoFromDrawing(labelled, core::kDefaultConformerId);
    // atomLabelsByIndex is keyed by library index, so the centre's AtomId is mapped through
    // atomIndexById and cast to the int32 key of CipLabelsByIndex.
    const auto centre = static_cast<std::int32_t>(star.structure.atomIndexById.at(star.centre));
    EXPECT_EQ(core::atomLabelsByIndex(labelled), (core::CipLabelsByIndex{{centre, "R"}}));
}

}  // namespace
