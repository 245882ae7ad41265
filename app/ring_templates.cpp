/*
 * Builds benzene rings as composite commands and runs them: a free hexagon at a point, a hexagon
 * hung from an atom by a single bond, or four new carbons fused onto an existing bond. The atom
 * and bond builders return a RingTemplatePlan holding either the command or a refusal. They check
 * valence with canAddBond before building anything, so an atom that is already full yields a
 * refusal rather than a command. executeRingPlan shows any refusal, executes the command through
 * executeUnlessRefused, and redraws the canvas only when that execution goes ahead.
 */
#include "app/ring_templates.h"

#include "app/canvas_population.h"
#include "app/edit_commands.h"
#include "app/shell_text.h"

#include "core/commands/atom_commands.h"
#include "core/document/document.h"
#include "core/commands/bond_commands.h"
#include "core/layout/placement_geometry.h"
#include "core/model/scene_units.h"
#include "core/model/structure.h"
#include "core/perception/valence.h"

#include "ui_qt/drawing_canvas.h"
#include "ui_qt/notice_window.h"

#include <array>
#include <cmath>

namespace app {

namespace {

using core::BondType;

constexpr auto kRingElement = "C";
constexpr int kRingSize = 6;
constexpr double kRingRadius = core::kSceneBondLength;  // a hexagon's radius equals its side
// Corner 0 of a hung ring lies one radius back from the centre towards the atom. For bond length
// L, an atom at 0 and a centre at 2L, that corner sits at L, exactly one bond length from the
// atom.
constexpr double kHungRingCentreDistance = 2.0 * kRingRadius;
// These are the new atoms of a fused ring; the shared bond's two atoms make up its other two
// corners.
constexpr std::size_t kFusionCornerCount = 4;

using Corners = std::array<core::PlaceAtomCommand*, kRingSize>;

// The returned pointer stays usable after ownership moves into the composite. Later bonds name the
// atom through it, because the atom does not exist until the composite executes.
core::PlaceAtomCommand* addCarbon(core::CompositeCommand& ring, core::Structure& structure, double x, double y)
{
    auto placement = std::make_unique<core::PlaceAtomCommand>(&structure, kRingElement, x, y);
    core::PlaceAtomCommand* pending = placement.get();
    ring.add(std::move(placement));
    return pending;
}

// Six carbons round the centre, corner i at startDegrees + i * 60, closed by bonds
// that alternate double and single from corner 0.
Corners addHexagon(core::CompositeCommand& ring, core::Structure& structure, double centreX, double centreY,
                   double startDegrees)
{
    Corners corners{};
    for (int i = 0; i < kRingSize; ++i) {
        const double angle = core::radiansFromDegrees(startDegrees + i * core::kHexagonCornerStepDegrees);
        corners[i] = addCarbon(ring, structure, centreX + kRingRadius * std::cos(angle),
                               centreY + kRingRadius * std::sin(angle));
    }
    // Bond i joins corner i to corner (i + 1) % 6, and even i gives a double bond. So 0-1, 2-3 and
    // 4-5 are double, while 1-2, 3-4 and 5-0 are single.
    for (int i = 0; i < kRingSize; ++i) {
        const BondType type = i % 2 == 0 ? BondType::Double : BondType::Single;
        ring.add(
            std::make_unique<core::PlaceBondCommand>(&structure, corners[i], corners[(i + 1) % kRingSize], type));
    }
    return corners;
}

// Aromatic and other types count as not multiple here; atomHasMultipleBond first swaps in the
// remembered Kekulé type.
bool isMultiple(BondType type)
{
    return type == BondType::Double || type == BondType::Triple;
}

// The five new bonds of a fused ring, B-N0, N0-N1, N1-N2, N2-N3, N3-A: the
// alternation runs on from the shared bond, except that no new double bond may
// touch an end that already carries one.
std::array<BondType, kFusionCornerCount + 1> fusedBondTypes(bool beginHasMultiple, bool endHasMultiple)
{
    constexpr BondType D = BondType::Double;
    constexpr BondType S = BondType::Single;
    // With neither end multiple, the shared bond acts as the single bond of the alternation,
    // giving B-N0 and N3-A double. Each end that already carries a multiple bond turns its new
    // bond single, which shifts the doubles inward. With both ends multiple, only N0-N1 and N2-N3
    // are double.
    if (beginHasMultiple && endHasMultiple)
        return {S, D, S, D, S};
    if (endHasMultiple)
        return {S, S, D, S, D};
    if (beginHasMultiple)
        return {D, S, D, S, S};
    return {D, S, D, S, D};
}

// Runs a planned ring, or tells the user why there is none.
void executeRingPlan(core::Document& document, ui_qt::DrawingCanvas& canvas, RingTemplatePlan plan,
                     bool implicitHydrogensShown)
{
    showRingRefusal(canvas.window(), plan.refusal);
    if (!plan.command)
        return;
    // When executeUnlessRefused declines the command, the canvas is left as it was.
    if (!executeUnlessRefused(canvas.window(), document, std::move(plan.command)))
        return;
    populateCanvas(document, canvas, implicitHydrogensShown);
}

}  // namespace

// Corner 0 starts at kStraightUpDegrees; nothing is checked, so this never refuses.
std::unique_ptr<core::CompositeCommand> makeRingAtPointCommand(core::Structure& structure, double x, double y)
{
    auto ring = std::make_unique<core::CompositeCommand>(&structure);
    addHexagon(*ring, structure, x, y, core::kStraightUpDegrees);
    return ring;
}

RingTemplatePlan makeRingOnAtomCommand(core::Structure& structure, core::AtomId atom)
{
    RingTemplatePlan plan;
    const core::AtomRecord* anchor = structure.findAtom(atom);
    // A missing atom gives an empty plan with no refusal, so the tool does nothing and says
    // nothing.
    if (anchor == nullptr)
        return plan;
    // The ring joins the atom by one single bond, so that is the only capacity tested.
    if (!core::canAddBond(structure, atom, BondType::Single)) {
        plan.refusal = RingRefusal::AtomIsFull;
        return plan;
    }
    const double direction = core::firstSuggestedBondDirection(structure, atom).value_or(core::kStraightUpDegrees);
    const double centreX = anchor->x + kHungRingCentreDistance * std::cos(core::radiansFromDegrees(direction));
    const double centreY = anchor->y + kHungRingCentreDistance * std::sin(core::radiansFromDegrees(direction));

    plan.command = std::make_unique<core::CompositeCommand>(&structure);
    // Corner 0 faces the atom, between it and the centre.
    const Corners corners =
        addHexagon(*plan.command, structure, centreX, centreY, direction + core::kHalfTurnDegrees);
    // The existing atom is named by its id; the new corner is named by its pending command.
    plan.command->add(std::make_unique<core::PlaceBondCommand>(&structure, atom, corners[0], BondType::Single));
    return plan;
}

RingTemplatePlan makeFusedRingCommand(core::Structure& structure, core::BondId bond)
{
    RingTemplatePlan plan;
    const core::BondRecord* shared = structure.findBond(bond);
    if (shared == nullptr)
        return plan;
    const core::AtomId a = shared->begin;
    const core::AtomId b = shared->end;
    if (structure.findAtom(a) == nullptr || structure.findAtom(b) == nullptr)
        return plan;
    // Both ends gain one new single bond, so each must have room for one.
    if (!core::canAddBond(structure, a, BondType::Single) || !core::canAddBond(structure, b, BondType::Single)) {
        plan.refusal = RingRefusal::BondAtomIsFull;
        return plan;
    }
    const std::vector<core::ScenePoint> points =
        core::ringFusionPoints(structure, a, b, core::chooseRingSide(structure, a, b));
    // Anything other than exactly four fusion points gives an empty plan with no refusal.
    if (points.size() != kFusionCornerCount)
        return plan;

    const auto types = fusedBondTypes(atomHasMultipleBond(structure, a), atomHasMultipleBond(structure, b));
    plan.command = std::make_unique<core::CompositeCommand>(&structure);
    std::array<core::PlaceAtomCommand*, kFusionCornerCount> corners{};
    for (std::size_t i = 0; i < kFusionCornerCount; ++i)
        corners[i] = addCarbon(*plan.command, structure, points[i].x, points[i].y);
    // The chain runs B, N0, N1, N2, N3, A, and the shared bond A-B closes the six-membered ring.
    plan.command->add(std::make_unique<core::PlaceBondCommand>(&structure, b, corners[0], types[0]));
    for (std::size_t i = 0; i + 1 < kFusionCornerCount; ++i) {
        plan.command->add(
            std::make_unique<core::PlaceBondCommand>(&structure, corners[i], corners[i + 1], types[i + 1]));
    }
    plan.command->add(std::make_unique<core::PlaceBondCommand>(&structure, a, corners[3], types[4]));
    return plan;
}

// Scans every bond of the structure, so the cost grows with the bond count. A bond's kekuleTypes
// entry, when present, takes precedence over its stored type.
bool atomHasMultipleBond(const core::Structure& structure, core::AtomId atom)
{
    for (const auto& [id, bond] : structure.bonds) {
        if (bond.begin != atom && bond.end != atom)
            continue;
        const auto kekule = structure.kekuleTypes.find(id);
        if (isMultiple(kekule != structure.kekuleTypes.end() ? kekule->second : bond.type))
            return true;
    }
    return false;
}

void showRingRefusal(QWidget* parent, RingRefusal refusal)
{
    // Any refusal other than AtomIsFull gets the fused-bond wording.
    if (refusal == RingRefusal::None)
        return;
    const QString text =
        refusal == RingRefusal::AtomIsFull
            ? genericText(
                  "This atom already carries as many bonds as it can. Hanging a ring off it would leave it "
                  "over-valent, so nothing was inserted.")
            : genericText("One of this bond's atoms already carries as many bonds as it can. Fusing a ring here "
                          "would leave it over-valent, so nothing was inserted.");
    ui_qt::showNotice(parent, genericText("No Room For a Ring"), text, ui_qt::NoticeTone::Refused, QString());
}

void placeRingAtPoint(core::Document& document, ui_qt::DrawingCanvas& canvas, QPointF point,
                      bool implicitHydrogensShown)
{
    // The bare command is wrapped in a plan whose refusal stays None.
    executeRingPlan(document, canvas, {makeRingAtPointCommand(document.structure, point.x(), point.y())},
                    implicitHydrogensShown);
}

void attachRingToAtom(core::Document& document, ui_qt::DrawingCanvas& canvas, core::AtomId atom,
                      bool implicitHydrogensShown)
{
    executeRingPlan(document, canvas, makeRingOnAtomCommand(document.structure, atom), implicitHydrogensShown);
}

void fuseRingOntoBond(core::Document& document, ui_qt::DrawingCanvas& canvas, core::BondId bond,
                      bool implicitHydrogensShown)
{
    executeRingPlan(document, canvas, makeFusedRingCommand(document.structure, bond), implicitHydrogensShown);
}

}  // namespace app
