// The ring template tool: a benzene at a point, hung off an atom or fused onto a
// bond, each executed as one step and drawn at once.
#include "app/tab_manager.h"

#include "app/canvas_population.h"
#include "app/ring_templates.h"

#include "core/document.h"
#include "ui_qt/drawing_canvas.h"

namespace app {

namespace {

// Runs a planned ring, or tells the user why there is none.
void executeRingPlan(core::Document& document, ui_qt::DrawingCanvas& canvas, RingTemplatePlan plan,
                     bool implicitHydrogensShown)
{
    showRingRefusal(canvas.window(), plan.refusal);
    if (!plan.command)
        return;
    document.execute(std::move(plan.command));
    populateCanvas(document, canvas, implicitHydrogensShown);
}

} // namespace

void TabManager::onRingTemplateRequested(TabSession& session, QPointF point)
{
    if (session.busy)
        return;
    placeRingAtPoint(*session.document, *session.canvas, point, implicitHydrogensShown());
    refreshUi();
}

void TabManager::onRingTemplateOnAtomRequested(TabSession& session, core::AtomId atom)
{
    if (session.busy)
        return;
    attachRingToAtom(*session.document, *session.canvas, atom, implicitHydrogensShown());
    refreshUi();
}

void TabManager::onRingTemplateOnBondRequested(TabSession& session, core::BondId bond)
{
    if (session.busy)
        return;
    fuseRingOntoBond(*session.document, *session.canvas, bond, implicitHydrogensShown());
    refreshUi();
}

void TabManager::placeRingAtPoint(core::Document& document, ui_qt::DrawingCanvas& canvas, QPointF point,
                                  bool implicitHydrogensShown)
{
    executeRingPlan(document, canvas, {makeRingAtPointCommand(document.structure, point.x(), point.y())},
                    implicitHydrogensShown);
}

void TabManager::attachRingToAtom(core::Document& document, ui_qt::DrawingCanvas& canvas, core::AtomId atom,
                                  bool implicitHydrogensShown)
{
    executeRingPlan(document, canvas, makeRingOnAtomCommand(document.structure, atom), implicitHydrogensShown);
}

void TabManager::fuseRingOntoBond(core::Document& document, ui_qt::DrawingCanvas& canvas, core::BondId bond,
                                  bool implicitHydrogensShown)
{
    executeRingPlan(document, canvas, makeFusedRingCommand(document.structure, bond), implicitHydrogensShown);
}

} // namespace app
