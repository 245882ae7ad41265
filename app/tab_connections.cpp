// Wiring: which canvas, palette, action and tab-bar signal reaches which handler.
#include "app/tab_manager.h"

#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/main_window.h"

#include <QAction>
#include <QTabWidget>

namespace app {

// Each canvas signal reaches its handler together with the session that owns that canvas, so an
// edit always lands in the tab whose canvas emitted it, not in whichever tab happens to be
// current. The connections use this as context, so Qt drops them when either the manager or the
// canvas is destroyed.
void TabManager::connectCanvas(TabSession& session)
{
    using Canvas = ui_qt::DrawingCanvas;
    Canvas* canvas = session.canvas;
    // Lambdas capture the session's address rather than its tab index, so closing or adding other
    // tabs does not redirect them to a different document.
    TabSession* target = &session;
    connect(canvas, &Canvas::canvasClicked, this, [this, target](QPointF point) { placeAtomAtPoint(*target, point); });
    connect(canvas, &Canvas::bondDraggedToAtom, this,
            [this, target](core::AtomId begin, core::AtomId end) { bondAtoms(*target, begin, end); });
    connect(canvas, &Canvas::bondDraggedToEmptySpace, this,
            [this, target](core::AtomId atom, QPointF point) { onBondDraggedToPoint(*target, atom, point); });
    connect(canvas, &Canvas::atomRetypeRequested, this,
            [this, target](core::AtomId atom, const QString& element) { retypeAtom(*target, atom, element); });
    connect(canvas, &Canvas::bondRetypeRequested, this,
            [this, target](core::BondId bond, core::BondType type) { onBondRetypeRequested(*target, bond, type); });
    connect(canvas, &Canvas::ringTemplateRequested, this,
            [this, target](QPointF point) { onRingTemplateRequested(*target, point); });
    connect(canvas, &Canvas::ringTemplateOnAtomRequested, this,
            [this, target](core::AtomId atom) { onRingTemplateOnAtomRequested(*target, atom); });
    connect(canvas, &Canvas::ringTemplateOnBondRequested, this,
            [this, target](core::BondId bond) { onRingTemplateOnBondRequested(*target, bond); });
    connect(canvas, &Canvas::atomHoverEntered, this,
            [this, target](core::AtomId atom) { onAtomHoverEntered(*target, atom); });
    connect(canvas, &Canvas::atomHoverLeft, this, [this, target] { onAtomHoverLeft(*target); });
    // A committed ghost preview goes through the same handler as a bond dragged into empty space,
    // so both create the new bond and atom the same way.
    connect(canvas, &Canvas::ghostPreviewCommitted, this,
            [this, target](core::AtomId atom, QPointF point) { onBondDraggedToPoint(*target, atom, point); });
    connect(canvas, &Canvas::atomRightClicked, this,
            [this, target](core::AtomId atom, QPoint global) { openAtomPropertyPopover(*target, atom, global); });
    connect(canvas, &Canvas::relabelCommitted, this,
            [this, target](core::AtomId atom, const QString& element) { onRelabelCommitted(*target, atom, element); });
    connect(canvas, &Canvas::selectionMoveCommitted, this,
            [this, target](const QList<core::AtomId>& atoms, QPointF offset) { moveSelection(*target, atoms, offset); });
    connect(canvas, &Canvas::selectionChanged, this, [this, target] { onCanvasSelectionChanged(*target); });
    connect(canvas, &Canvas::componentSelectionRequested, this,
            [this, target](core::AtomId atom) { onComponentSelectionRequested(*target, atom); });
}

// Binds the window's actions, both palettes and the tab widget to their handlers; called once,
// after the first session exists.
void TabManager::connectWindow()
{
    connect(window->implicitHydrogensAction, &QAction::toggled, this, &TabManager::setImplicitHydrogensShown);
    connect(window->undoAction, &QAction::triggered, this, &TabManager::undo);
    connect(window->redoAction, &QAction::triggered, this, &TabManager::redo);
    connect(window->deleteSelectionAction, &QAction::triggered, this, &TabManager::deleteSelection);
    connect(window->duplicateSelectionAction, &QAction::triggered, this, &TabManager::duplicateSelection);
    // Zoom acts only on the current tab's canvas and does nothing when findCurrentSession reports
    // no current session.
    connect(window->zoomInAction, &QAction::triggered, this, [this] {
        if (TabSession* session = findCurrentSession())
            session->canvas->zoomIn();
    });
    connect(window->zoomOutAction, &QAction::triggered, this, [this] {
        if (TabSession* session = findCurrentSession())
            session->canvas->zoomOut();
    });

    // Unlike zoom, these three take currentSession(), which by its declaration throws
    // std::out_of_range rather than returning null when tabs and sessions are out of step.
    connect(window->pasteStructureAction, &QAction::triggered, this, [this] { dispatchPaste(currentSession()); });
    connect(window->cleanupAction, &QAction::triggered, this, [this] { dispatchCleanup(currentSession()); });
    connect(window->saveAction, &QAction::triggered, this, [this] { save(currentSession()); });
    connect(window->openAction, &QAction::triggered, this, &TabManager::promptOpen);

    ui_qt::BondSidebar* bonds = window->bondSidebar;
    // Choosing a bond type, clearing it and clearing a ring template all come down to reapplying
    // the combined palette state to every canvas.
    connect(bonds, &ui_qt::BondSidebar::bondTypeSelected, this, &TabManager::applyToolStateToAllCanvases);
    connect(bonds, &ui_qt::BondSidebar::bondSelectionCleared, this, &TabManager::applyToolStateToAllCanvases);
    connect(window->elementSidebar, &ui_qt::ElementSidebar::elementSelected, this, &TabManager::onElementSelected);
    connect(bonds, &ui_qt::BondSidebar::selectionToolChosen, this, &TabManager::onSelectionToolChosen);
    // A chosen ring template goes through the same handler as the selection tool, so both drop the
    // element choice before the tool state is reapplied.
    connect(bonds, &ui_qt::BondSidebar::ringTemplateChosen, this, &TabManager::onSelectionToolChosen);
    connect(bonds, &ui_qt::BondSidebar::ringTemplateCleared, this, &TabManager::applyToolStateToAllCanvases);

    connect(window->newTabAction, &QAction::triggered, this, &TabManager::newTab);
    // Closes whatever tab is current; closeTab ignores an index without a session, such as -1 when
    // no tab is current.
    connect(window->closeTabAction, &QAction::triggered, this, [this] { closeTab(window->tabs->currentIndex()); });
    connect(window->tabs, &QTabWidget::tabCloseRequested, this, &TabManager::closeTab);
    // While a tab is being added or removed the tab widget reports a current tab
    // that the sessions do not match yet; refreshUi skips those reports.
    connect(window->tabs, &QTabWidget::currentChanged, this, &TabManager::refreshUi);
}

// Leaving an atom forgets the hover target and removes the ghost bond drawn from it, so no preview
// stays on screen for an atom the pointer has left.
void TabManager::onAtomHoverLeft(TabSession& session)
{
    session.hoveredAtom.reset();
    session.canvas->clearGhostPreview();
}

void TabManager::onCanvasSelectionChanged(const TabSession& session)
{
    // A selection change in a tab that is not in front triggers no refresh; only the current tab's
    // selection drives the window.
    if (findCurrentSession() == &session)
        refreshUi();
}

void TabManager::onElementSelected(const QString& symbol)
{
    // An empty symbol means the element choice was cleared, so only a real element displaces a
    // ring template; picking an element and picking a template exclude each other.
    if (!symbol.isEmpty())
        window->bondSidebar->clearRingTemplate();
    applyToolStateToAllCanvases();
}

void TabManager::onSelectionToolChosen()
{
    // The mirror of onElementSelected: the selection tool or a ring template clears the element,
    // then every canvas picks up the new tool.
    window->elementSidebar->clearElement();
    applyToolStateToAllCanvases();
}

} // namespace app
