#pragma once

#include <QList>
#include <QMainWindow>

class QAction;
class QKeySequence;
class QTabWidget;
class QToolBar;

namespace ui_qt {

class BondSidebar;
class DrawingCanvas;
class ElementSidebar;
class ExactMassPanel;

// The program's one top-level window: a tab per open structure, the bond palette
// on the left, the element palette on the right, the mass panel floating over the
// canvas, one toolbar and four menus. It creates every action but wires only
// About itself; the tab manager connects the others and decides when they are
// enabled, reading the widgets and actions below directly.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Adds a canvas page and makes it current. An empty name makes an unnamed
    // tab: "Untitled" first, then "Untitled 2", "Untitled 3", ... for the run.
    DrawingCanvas* addCanvasTab(const QString& name);
    // Removes the tab and deletes its canvas at once; a bad index does nothing.
    void removeCanvasTab(int index);
    // The current page as a canvas, or null.
    DrawingCanvas* currentCanvas() const;

    // A tab's name, without the unsaved marker its text may carry.
    QString tabName(int index) const;
    void setTabName(int index, const QString& name);
    // Shows the tab's name, followed by "*" while it has unsaved changes.
    void refreshTabText(int index, bool dirty);

    // Keeps the mass panel 16 pixels inside the bottom-right corner of the
    // current canvas's viewport.
    void placeMassPanel();
    void showAboutBox();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // No context menu for the toolbar and dock areas.
    QMenu* createPopupMenu() override;

    QTabWidget* tabs = nullptr;
    BondSidebar* bondSidebar = nullptr;
    ElementSidebar* elementSidebar = nullptr;
    ExactMassPanel* massPanel = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* pasteStructureAction = nullptr;
    QAction* copyInchiKeyAction = nullptr;
    QAction* deleteSelectionAction = nullptr;
    QAction* duplicateSelectionAction = nullptr;
    QAction* cleanupAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* newTabAction = nullptr;
    QAction* closeTabAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* openAction = nullptr;
    QAction* importAction = nullptr;
    QAction* exportAction = nullptr;
    QAction* implicitHydrogensAction = nullptr;

private:
    void addPaletteDock(const QString& title, QWidget* palette, Qt::DockWidgetArea area);
    void createMassPanel();
    void createActions();
    QAction* createAction(const QString& text, const QList<QKeySequence>& shortcuts = {});
    void createToolBar();
    void createMenus();
    bool isTabIndex(int index) const;
    bool closeTabOnMiddleClick(QEvent* event);
    bool showFormulaToolTip(QEvent* event);

    int untitledCounter_ = 0;
    int middlePressedTab_ = -1;
};

}  // namespace ui_qt
