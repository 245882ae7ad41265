/*
 * Tests placing parsed structures into a scene. placeParsedStructures appends atom, property and
 * bond commands to a composite the caller owns and reports where the new structures land, whether
 * they overlap existing drawing, and whether they fit the usable area. Layout units scale so that
 * a 1.5 bond becomes 70 scene units. On an empty canvas the incoming structure is centred in the
 * visible part. Otherwise structures go one gap to the right of the existing drawing, side by
 * side, and are pushed back from the right edge. fitIncomingStructure is exercised directly for
 * the fitting rules.
 */
#include "app/structure_placement.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/parsed_structure.h"
#include "core/model/structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using core::BondType;
using core::ParsedStructure;

// A visible part of 800 by 600 at the origin of a 2000 by 2000 scene, whose usable
// area keeps 40 from each edge.
const app::PlacementArea kArea{QRectF(0, 0, 800, 600), QRectF(40, 40, 1920, 1920), 26.0};

// A chain of carbons along x, one layout bond (1.5) apart.
ParsedStructure chain(int atoms)
{
    ParsedStructure parsed;
    for (int i = 0; i < atoms; ++i)
        parsed.atoms.push_back({"C", 1.5 * i, 0.0, {}});
    for (int i = 1; i < atoms; ++i)
        parsed.bonds.push_back(
            {static_cast<std::uint64_t>(i - 1), static_cast<std::uint64_t>(i), BondType::Single});
    return parsed;
}

struct Placed {
    core::Structure structure;
    app::PlacementResult result;
    std::size_t commandCount = 0;
};

// Places the structures beside what the given structure holds and runs the composite.
void placeAndRun(Placed& placed, const std::vector<ParsedStructure>& incoming,
                 const app::PlacementArea& area = kArea)
{
    core::CompositeCommand composite(&placed.structure);
    placed.result = app::placeParsedStructures(placed.structure, area, incoming, composite);
    placed.commandCount = composite.children.size();
    // Execution runs only when commands were produced, so empty inputs leave the structure
    // untouched.
    if (!composite.children.empty())
        composite.execute();
}

core::BoundingBox boxOf(const core::Structure& structure)
{
    return core::structureBoundingBox(structure);
}

TEST(StructurePlacement, OntoEmptyCanvasCentresInTheVisibleArea)
{
    Placed placed;
    placeAndRun(placed, {chain(2)});

    ASSERT_TRUE(placed.result.placed);
    const core::BoundingBox box = boxOf(placed.structure);
    // 400 and 300 are the centre of the 800 by 600 visible part; a flat chain has its top at that
    // centre.
    EXPECT_DOUBLE_EQ((box.minX + box.maxX) / 2, 400.0);
    EXPECT_DOUBLE_EQ(box.minY, 300.0);
    // A bond of 1.5 layout units is 70 scene units long.
    EXPECT_NEAR(box.maxX - box.minX, 70.0, 1e-9);
    EXPECT_FALSE(placed.result.overlaps);
    EXPECT_FALSE(placed.result.doesNotFit);
    // 70 wide centred on 400 gives 365 to 435.
    EXPECT_DOUBLE_EQ(placed.result.left, 365.0);
    EXPECT_DOUBLE_EQ(placed.result.right, 435.0);
}

TEST(StructurePlacement, BesideDrawingStartsOneGapRightAndCentredVertically)
{
    Placed placed;
    placed.structure.addAtom("O", 100, 100);
    placed.structure.addAtom("O", 170, 140);
    placeAndRun(placed, {chain(3)});

    // The existing box spans x 100 to 170, so the new one starts one 70 gap further, at 240. Three
    // atoms span 140, so it ends at 380. The top aligns with the existing centre y, 120.
    EXPECT_DOUBLE_EQ(placed.result.left, 240.0);
    EXPECT_NEAR(placed.result.right, 380.0, 1e-9);
    EXPECT_DOUBLE_EQ(placed.result.top, 120.0);
    EXPECT_FALSE(placed.result.overlaps);
    EXPECT_EQ(placed.structure.atoms.size(), 5u);
}

TEST(StructurePlacement, SeveralStructuresLieSideBySide)
{
    Placed placed;
    placed.structure.addAtom("O", 100, 100);
    placeAndRun(placed, {chain(2), chain(3)});

    // First: 170..240; second starts 70 right of it: 310..450.
    EXPECT_DOUBLE_EQ(placed.result.left, 170.0);
    EXPECT_NEAR(placed.result.right, 450.0, 1e-9);
    EXPECT_FALSE(placed.result.overlaps);
    EXPECT_EQ(placed.structure.atoms.size(), 6u);
    EXPECT_EQ(placed.structure.bonds.size(), 3u);
    // The second chain's left edge is the smallest x among atoms right of the first chain.
    double secondLeft = 1e9;
    for (const auto& [id, atom] : placed.structure.atoms)
        if (atom.x > 250)
            secondLeft = std::min(secondLeft, atom.x);
    EXPECT_NEAR(secondLeft, 310.0, 1e-9);
}

TEST(StructurePlacement, DrawingAtTheRightEdgePushesBackAndReportsOverlap)
{
    Placed placed;
    placed.structure.addAtom("O", 1900, 500);
    placeAndRun(placed, {chain(2)});

    // One gap to the right would give 1970 to 2040, past the usable edge at 40+1920 = 1960. Pushed
    // back, the box spans 1890 to 1960, which covers the atom at 1900.
    EXPECT_NEAR(placed.result.right, 1960.0, 1e-9);
    EXPECT_NEAR(placed.result.left, 1890.0, 1e-9);
    EXPECT_TRUE(placed.result.overlaps);
    EXPECT_FALSE(placed.result.doesNotFit);
}

TEST(StructurePlacement, LoneAtomsPushedBackOntoOnePointReportOverlap)
{
    // Five thousand one-atom records: the row reaches the right edge, and every
    // later atom is pushed back onto the last place there.
    ParsedStructure atom;
    atom.atoms.push_back({"C", 0.0, 0.0, {}});
    Placed placed;
    // At 70 per step, the row passes 1960 long before 5000 atoms.
    placeAndRun(placed, std::vector<ParsedStructure>(5000, atom));

    EXPECT_TRUE(placed.result.overlaps);
    EXPECT_FALSE(placed.result.doesNotFit);
    EXPECT_EQ(placed.structure.atoms.size(), 5000u);

    // A row that fits does not overlap, lone atoms or not.
    Placed few;
    placeAndRun(few, std::vector<ParsedStructure>(3, atom));
    EXPECT_FALSE(few.result.overlaps);
}

TEST(StructurePlacement, PushedBackOntoTheEdgeFitsWhateverTheRounding)
{
    // Here the pushed-back box ends one rounding step past the edge.
    Placed placed;
    // The pushed-back left edge is computed by subtraction and may land a hair past 1960; the
    // result must still count as fitting.
    placed.structure.addAtom("O", 1910.423456789, 500);
    placeAndRun(placed, {chain(2)});

    EXPECT_NEAR(placed.result.right, 1960.0, 1e-9);
    EXPECT_FALSE(placed.result.doesNotFit);
}

TEST(StructurePlacement, WiderThanTheAreaKeepsItsLeftEdgeAndDoesNotFit)
{
    Placed placed;
    const app::PlacementArea narrow{QRectF(0, 0, 300, 300), QRectF(40, 40, 220, 220), 26.0};
    // Six atoms span 7.5 layout units, or 350 scene units, which is wider than the 220 usable. The
    // left edge is pinned at 40 and the result is flagged as not fitting.
    placeAndRun(placed, {chain(6)}, narrow);

    EXPECT_DOUBLE_EQ(placed.result.left, 40.0);
    EXPECT_TRUE(placed.result.doesNotFit);
}

TEST(StructurePlacement, OverridesFollowTheirPlacementAndBadBondsAreDropped)
{
    ParsedStructure parsed = chain(2);
    parsed.atoms[1].overrides.charge = 1;
    // Atom index 7 does not exist, so this bond is dropped rather than placed.
    parsed.bonds.push_back({0, 7, BondType::Double});
    core::Structure structure;
    core::CompositeCommand composite(&structure);
    app::placeParsedStructures(structure, kArea, {parsed}, composite);

    // The two placements come first, then the charge override, then the single valid bond.
    ASSERT_EQ(composite.children.size(), 4u);
    EXPECT_NE(dynamic_cast<core::PlaceAtomCommand*>(composite.children[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<core::PlaceAtomCommand*>(composite.children[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<core::SetAtomPropertiesCommand*>(composite.children[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<core::PlaceBondCommand*>(composite.children[3].get()), nullptr);

    composite.execute();
    int charged = 0;
    for (const auto& [id, atom] : structure.atoms)
        charged += atom.overrides.charge == 1 ? 1 : 0;
    EXPECT_EQ(charged, 1);
}

TEST(StructurePlacement, NothingToPlaceGivesNoCommands)
{
    Placed empty;
    placeAndRun(empty, {});
    EXPECT_FALSE(empty.result.placed);
    EXPECT_EQ(empty.commandCount, 0u);

    Placed atomless;
    // A structure with no atoms is treated the same as an empty list.
    placeAndRun(atomless, {ParsedStructure{}});
    EXPECT_FALSE(atomless.result.placed);
    EXPECT_EQ(atomless.commandCount, 0u);
}

TEST(StructurePlacement, FitWithoutContentCentresAndClampsTopLeftFirst)
{
    const core::BoundingBox big{0, 0, 500, 500, true};
    // Centring the 500-wide box on the 300-wide visible part would put its left edge at -100. It
    // is clamped to the usable top-left (40, 40) instead, and with nothing existing there is
    // nothing to overlap.
    const app::PlacementFit fit = app::fitIncomingStructure(big, core::BoundingBox{}, QRectF(0, 0, 300, 300),
                                                            QRectF(40, 40, 220, 220), 70, 26);
    EXPECT_DOUBLE_EQ(fit.left, 40.0);
    EXPECT_DOUBLE_EQ(fit.top, 40.0);
    EXPECT_TRUE(fit.doesNotFit);
    EXPECT_FALSE(fit.overlaps);
}

}  // namespace
