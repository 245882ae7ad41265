// Wiring: which canvas, palette, action and tab-bar signal reaches which handler.
#include "app/tab_manager.h"

#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/main_window.h"

#include <QAction>
#include <QTabWidget>

namespace app {

void TabManager::connectCanvas(TabSession& session)
{
    ui_qt::DrawingCanvas* canvas = session.canvas;
    TabSession* target = &session;
    connect(canvas, &ui_qt::DrawingCanvas::atomHoverLeft, this, [this, target] { onAtomHoverLeft(*target); });
    connect(canvas, &ui_qt::DrawingCanvas::selectionChanged, this,
            [this, target] { onCanvasSelectionChanged(*target); });
}

void TabManager::connectWindow()
{
    connect(window->implicitHydrogensAction, &QAction::toggled, this, &TabManager::setImplicitHydrogensShown);
    connect(window->zoomInAction, &QAction::triggered, this, [this] {
        if (TabSession* session = findCurrentSession())
            session->canvas->zoomIn();
    });
    connect(window->zoomOutAction, &QAction::triggered, this, [this] {
        if (TabSession* session = findCurrentSession())
            session->canvas->zoomOut();
    });

    ui_qt::BondSidebar* bonds = window->bondSidebar;
    connect(bonds, &ui_qt::BondSidebar::bondTypeSelected, this, &TabManager::applyToolStateToAllCanvases);
    connect(bonds, &ui_qt::BondSidebar::bondSelectionCleared, this, &TabManager::applyToolStateToAllCanvases);
    connect(window->elementSidebar, &ui_qt::ElementSidebar::elementSelected, this, &TabManager::onElementSelected);
    connect(bonds, &ui_qt::BondSidebar::selectionToolChosen, this, &TabManager::onSelectionToolChosen);
    connect(bonds, &ui_qt::BondSidebar::ringTemplateChosen, this, &TabManager::onSelectionToolChosen);
    connect(bonds, &ui_qt::BondSidebar::ringTemplateCleared, this, &TabManager::applyToolStateToAllCanvases);

    connect(window->newTabAction, &QAction::triggered, this, &TabManager::newTab);
    connect(window->closeTabAction, &QAction::triggered, this, [this] { closeTab(window->tabs->currentIndex()); });
    connect(window->tabs, &QTabWidget::tabCloseRequested, this, &TabManager::closeTab);
    // While a tab is being added or removed the tab widget reports a current tab
    // that the sessions do not match yet; refreshUi skips those reports.
    connect(window->tabs, &QTabWidget::currentChanged, this, &TabManager::refreshUi);
}

void TabManager::onAtomHoverLeft(TabSession& session)
{
    session.hoveredAtom.reset();
    session.canvas->clearGhostPreview();
}

void TabManager::onCanvasSelectionChanged(const TabSession& session)
{
    if (findCurrentSession() == &session)
        refreshUi();
}

void TabManager::onElementSelected(const QString& symbol)
{
    if (!symbol.isEmpty())
        window->bondSidebar->clearRingTemplate();
    applyToolStateToAllCanvases();
}

void TabManager::onSelectionToolChosen()
{
    window->elementSidebar->clearElement();
    applyToolStateToAllCanvases();
}

} // namespace app
