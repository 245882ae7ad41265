/*
 * Copies the palettes' chosen element, bond type and ring template mode into every canvas and
 * keeps the ghost preview at the hovered atom in step with them. Palette events end in
 * applyToolStateToAllCanvases, which checks the selection tool when no element, bond type or ring
 * mode is active, updates all canvases, then redraws the current tab's preview. Each session
 * remembers its hovered atom through the hover handlers. updateGhostPreview shows candidate points
 * only when both an element and a bond type are chosen.
 */
#include "app/tool_state.h"

#include "app/edit_commands.h"
#include "app/tab_sessions.h"

#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/main_window.h"

#include <QList>
#include <QPointF>

namespace app {

ToolState::ToolState(ui_qt::MainWindow& window, TabSessions& sessions) : window(window), sessions(sessions) {}

void ToolState::applyToolState(TabSession& session)
{
    session.canvas->setActiveElement(window.elementSidebar->currentElement());
    session.canvas->setActiveBondType(window.bondSidebar->activeBondType());
    session.canvas->setRingTemplateMode(window.bondSidebar->ringTemplateMode());
}

void ToolState::applyToolStateToAllCanvases()
{
    // With no element, no bond type and ring mode off, noTool is true and the selection tool is
    // checked; any one of the three makes it false.
    const bool noTool = window.elementSidebar->currentElement().isEmpty() &&
                        !window.bondSidebar->activeBondType() && !window.bondSidebar->ringTemplateMode();
    window.bondSidebar->setSelectionToolChecked(noTool);
    // Every tab gets the same tool, not only the current one.
    for (const auto& session : sessions.all())
        applyToolState(*session);
    // Only the current tab's preview is redrawn here.
    if (TabSession* session = sessions.findCurrent())
        updateGhostPreview(*session);
}

void ToolState::onElementSelected(const QString& symbol)
{
    // An empty symbol leaves ring template mode as it is.
    if (!symbol.isEmpty())
        window.bondSidebar->clearRingTemplate();
    applyToolStateToAllCanvases();
}

void ToolState::onSelectionToolChosen()
{
    window.elementSidebar->clearElement();
    applyToolStateToAllCanvases();
}

void ToolState::onAtomHoverEntered(TabSession& session, core::AtomId atom)
{
    session.hoveredAtom = atom;
    updateGhostPreview(session);
}

void ToolState::onAtomHoverLeft(TabSession& session)
{
    session.hoveredAtom.reset();
    // Cleared at once, without consulting the palettes.
    session.canvas->clearGhostPreview();
}

void ToolState::updateGhostPreview(TabSession& session)
{
    // With no hovered atom, whatever preview the canvas shows is left as it is.
    if (!session.hoveredAtom)
        return;
    const QString element = window.elementSidebar->currentElement();
    const std::optional<core::BondType> type = window.bondSidebar->activeBondType();
    QList<QPointF> candidates;
    // Both an element and a bond type are needed; ring template mode alone gives no candidates, so
    // the preview is cleared.
    if (!element.isEmpty() && type) {
        for (const core::ScenePoint point :
             ghostCandidatePoints(session.document->structure, *session.hoveredAtom, *type))
            candidates.append(QPointF(point.x, point.y));
    }
    if (candidates.isEmpty())
        session.canvas->clearGhostPreview();
    else
        session.canvas->setGhostPreview(*session.hoveredAtom, candidates, element);
}

}  // namespace app
