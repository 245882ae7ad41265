/*
 * Builds the main window in a fixed order: fonts and style, the tab widget, the two docked
 * palettes and the mass panel, then actions, toolbar and menus, and last the first tab. The window
 * filters the tab bar's events to close tabs on a middle click. It filters each canvas viewport's
 * events to keep the mass panel in its corner and to show the tooltip of a shortened formula. Each
 * tab's bare name lives in its tab data, so the shown text can carry an unsaved marker without
 * losing the name.
 */
#include "ui_qt/main_window.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFontInfo>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolTip>

#include "core/model/chemistry_versions.h"
#include "ui_qt/bond_palette.h"
#include "ui_qt/canvas_tab_bar.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/embedded_fonts.h"
#include "ui_qt/exact_mass_panel.h"
#include "ui_qt/theme.h"

namespace ui_qt {

namespace {

constexpr int kInitialWidth = 1200;
constexpr int kInitialHeight = 800;
constexpr int kMassPanelMargin = 16;
constexpr int kTypefaceCheckPointSize = 14;

// The platform's first binding of a standard key: some platforms add bindings
// that clash with the program's own (X11 lists Ctrl+D under Delete).
QList<QKeySequence> firstBinding(QKeySequence::StandardKey key)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    return bindings.isEmpty() ? bindings : bindings.mid(0, 1);
}

QList<QKeySequence> everyBinding(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    // Runs before the style sheet and widgets are set up; whether it succeeded is reported later
    // in the About box through embeddedFontsLoaded.
    loadEmbeddedFonts();
    setWindowTitle(tr("Tessaform"));
    setStyleSheet(applicationStyleSheet());

    tabs = new CanvasTabWidget(this);
    tabs->setTabsClosable(true);
    // Lets closeTabOnMiddleClick see the tab bar's mouse events.
    tabs->tabBar()->installEventFilter(this);
    setCentralWidget(tabs);

    bondSidebar = new BondSidebar;
    addPaletteDock(tr("Bonds"), bondSidebar, Qt::LeftDockWidgetArea);
    elementSidebar = new ElementSidebar;
    addPaletteDock(tr("Elements"), elementSidebar, Qt::RightDockWidgetArea);

    // The mass panel needs the tab widget as its parent, and createActions must come before
    // createToolBar and createMenus, which only add the actions it stores.
    createMassPanel();
    createActions();
    createToolBar();
    createMenus();

    // A first tab has to exist before placeMassPanel, which leaves the panel where it is while
    // there is no current canvas.
    addCanvasTab(QString());
    resize(kInitialWidth, kInitialHeight);
    placeMassPanel();
}

MainWindow::~MainWindow() = default;

// A palette docked for good: it cannot be closed, moved or floated, and an empty
// title bar widget hides the dock's title.
void MainWindow::addPaletteDock(const QString& title, QWidget* palette, Qt::DockWidgetArea area)
{
    auto* dock = new QDockWidget(title, this);
    dock->setWidget(palette);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    addDockWidget(area, dock);
}

void MainWindow::createMassPanel()
{
    // A child of the tab widget, not of a canvas, so one panel serves every tab; each tab switch
    // moves it to the new canvas's corner and raises it above the newly shown page.
    massPanel = new ExactMassPanel(tabs);
    massPanel->show();
    massPanel->raise();
    // The panel's size enters its position, so it is placed again whenever its content changes.
    connect(massPanel, &ExactMassPanel::contentChanged, this, &MainWindow::placeMassPanel);
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        placeMassPanel();
        massPanel->raise();
    });
}

QAction* MainWindow::createAction(const QString& text, const QList<QKeySequence>& shortcuts)
{
    auto* action = new QAction(text, this);
    action->setShortcuts(shortcuts);
    return action;
}

void MainWindow::createActions()
{
    // Standard keys mostly get only their first binding; zoom and close keep every binding the
    // platform lists, and Zoom In also gets Ctrl+=.
    newTabAction = createAction(tr("New Tab"), firstBinding(QKeySequence::AddTab));
    undoAction = createAction(tr("Undo"), firstBinding(QKeySequence::Undo));
    redoAction = createAction(tr("Redo"), firstBinding(QKeySequence::Redo));
    cleanupAction = createAction(tr("Cleanup"), {QKeySequence(Qt::CTRL | Qt::Key_L)});
    zoomInAction =
        createAction(tr("Zoom In"), everyBinding(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal));
    zoomOutAction = createAction(tr("Zoom Out"), everyBinding(QKeySequence::ZoomOut));
    saveAction = createAction(tr("Save"), firstBinding(QKeySequence::Save));
    openAction = createAction(tr("Open..."), firstBinding(QKeySequence::Open));
    importAction = createAction(tr("Import..."));
    exportAction = createAction(tr("Export..."));
    pasteStructureAction = createAction(tr("Paste Structure"), firstBinding(QKeySequence::Paste));
    deleteSelectionAction = createAction(tr("Delete Selection"), firstBinding(QKeySequence::Delete));
    duplicateSelectionAction = createAction(tr("Duplicate Selection"), {QKeySequence(Qt::CTRL | Qt::Key_D)});
    copyInchiKeyAction = createAction(tr("Copy InChIKey"));
    closeTabAction = createAction(tr("Close Tab"), everyBinding(QKeySequence::Close));
    implicitHydrogensAction = createAction(tr("Implicit Hydrogens"));
    implicitHydrogensAction->setCheckable(true);

    deleteSelectionAction->setEnabled(false);
    duplicateSelectionAction->setEnabled(false);
}

void MainWindow::createToolBar()
{
    QToolBar* toolBar = addToolBar(tr("Main"));
    toolBar->setMovable(false);
    toolBar->addAction(newTabAction);
    toolBar->addSeparator();
    toolBar->addAction(undoAction);
    toolBar->addAction(redoAction);
    toolBar->addSeparator();
    toolBar->addAction(cleanupAction);
    toolBar->addSeparator();
    toolBar->addAction(zoomInAction);
    toolBar->addAction(zoomOutAction);

    // Each tooltip shows the text and the first shortcut in platform notation, such as "Undo
    // (Ctrl+Z)" where Undo is bound to Ctrl+Z; it is set once here and does not follow later
    // shortcut changes.
    for (QAction* action : {newTabAction, undoAction, redoAction, cleanupAction, zoomInAction, zoomOutAction}) {
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(action->text(), action->shortcut().toString(QKeySequence::NativeText)));
    }
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    cleanupAction->setEnabled(true);
}

void MainWindow::createMenus()
{
    QMenu* applicationMenu = menuBar()->addMenu(tr("Tessaform"));
    QAction* aboutAction = applicationMenu->addAction(tr("About Tessaform"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAboutBox);
    applicationMenu->addSeparator();
    applicationMenu->addAction(tr("Preferences..."))->setEnabled(false);

    QMenu* fileMenu = menuBar()->addMenu(tr("File"));
    fileMenu->addActions({saveAction, openAction});
    fileMenu->addSeparator();
    fileMenu->addActions({importAction, exportAction});

    QMenu* editMenu = menuBar()->addMenu(tr("Edit"));
    editMenu->addActions({undoAction, redoAction});
    editMenu->addSeparator();
    editMenu->addActions({pasteStructureAction, deleteSelectionAction, duplicateSelectionAction});
    editMenu->addSeparator();
    editMenu->addAction(copyInchiKeyAction);
    editMenu->addSeparator();
    editMenu->addAction(closeTabAction);

    QMenu* viewMenu = menuBar()->addMenu(tr("View"));
    viewMenu->addAction(implicitHydrogensAction);
}

DrawingCanvas* MainWindow::addCanvasTab(const QString& name)
{
    QString tabName = name;
    if (tabName.isEmpty()) {
        // The counter counts every unnamed tab of the run and never goes down: at 0 it gives
        // "Untitled" and becomes 1, at 1 it gives "Untitled 2". Closing "Untitled 2" and adding
        // another tab gives "Untitled 3".
        tabName = untitledCounter_ == 0 ? tr("Untitled") : tr("Untitled %1").arg(untitledCounter_ + 1);
        ++untitledCounter_;
    }
    auto* canvas = new DrawingCanvas(tabs);
    const int index = tabs->addTab(canvas, tabName);
    // The bare name goes into the tab data, so tabName still returns it after refreshTabText
    // appends "*".
    tabs->tabBar()->setTabData(index, tabName);
    tabs->setCurrentIndex(index);
    // Every canvas viewport is filtered, but eventFilter acts only on the current canvas's one.
    canvas->viewport()->installEventFilter(this);
    return canvas;
}

void MainWindow::removeCanvasTab(int index)
{
    if (!isTabIndex(index)) {
        return;
    }
    QWidget* page = tabs->widget(index);
    tabs->removeTab(index);
    // At once, not later: the canvas owns the watchers of its tab's jobs, and a
    // job of a closed tab must never be applied.
    delete page;
}

DrawingCanvas* MainWindow::currentCanvas() const
{
    // Null also when there are no tabs or the current page is not a DrawingCanvas.
    return tabs ? qobject_cast<DrawingCanvas*>(tabs->currentWidget()) : nullptr;
}

QString MainWindow::tabName(int index) const
{
    if (!isTabIndex(index)) {
        return {};
    }
    const QVariant name = tabs->tabBar()->tabData(index);
    // A tab whose data was never set falls back to its shown text, which may carry the marker.
    return name.isValid() ? name.toString() : tabs->tabText(index);
}

void MainWindow::setTabName(int index, const QString& name)
{
    if (!isTabIndex(index)) {
        return;
    }
    tabs->tabBar()->setTabData(index, name);
    tabs->setTabText(index, name);
}

void MainWindow::refreshTabText(int index, bool dirty)
{
    if (!isTabIndex(index)) {
        return;
    }
    const QString text = dirty ? tabName(index) + QLatin1Char('*') : tabName(index);
    if (tabs->tabText(index) != text) {
        tabs->setTabText(index, text);
    }
}

void MainWindow::placeMassPanel()
{
    const DrawingCanvas* canvas = currentCanvas();
    if (!massPanel || !canvas) {
        return;
    }
    const QWidget* viewport = canvas->viewport();
    // The viewport excludes the scroll bars, so the panel never covers them.
    const QPoint origin = viewport->mapTo(tabs, QPoint(0, 0));
    // For example, a viewport at (0, 30) in the tab widget, 800 by 600, and a panel 200 by 80 give
    // x = 584 and y = 534. A panel bigger than the viewport is clamped to the tab widget's
    // top-left edge.
    const int x = origin.x() + viewport->width() - massPanel->width() - kMassPanelMargin;
    const int y = origin.y() + viewport->height() - massPanel->height() - kMassPanelMargin;
    massPanel->move(std::max(x, 0), std::max(y, 0));
}

void MainWindow::showAboutBox()
{
    const QString version = QCoreApplication::applicationVersion();
    // Escaped because the version and the font family are put into rich text.
    const QString versionText = version.isEmpty() ? tr("(development build)") : version.toHtmlEscaped();
    const QString typefaceLine =
        embeddedFontsLoaded()
            ? tr("Typeface: Inter (bundled) — as designed.")
            : tr("Typeface: %1 — NOT the bundled Inter, or not all of its weights. Spacing and density will "
                 "not "
                 "match the design, so please mention this in any feedback about how it looks.")
                  .arg(QFontInfo(QFont(QString(theme::fontFamily), kTypefaceCheckPointSize))
                           .family()
                           .toHtmlEscaped());
    const QString text = tr("<h3>Tessaform %1</h3>"
                            "<p>Tessaform is a desktop editor for two-dimensional chemical structures: draw "
                            "molecules, keep several "
                            "open in tabs, and see their formula and masses as you work.</p>"
                            "<p>%2</p>"
                            "<p>Runs on Qt %3 and RDKit %4.</p>")
                             .arg(versionText, typefaceLine, QString::fromLatin1(qVersion()).toHtmlEscaped(),
                                  QString::fromStdString(core::chemistryLibraryVersion()).toHtmlEscaped());
    QMessageBox::about(this, tr("About Tessaform"), text);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const DrawingCanvas* canvas = currentCanvas();
    // Events from viewports of background tabs pass straight through.
    if (canvas && watched == canvas->viewport()) {
        if (event->type() == QEvent::Resize) {
            placeMassPanel();
        } else if (event->type() == QEvent::ToolTip && showFormulaToolTip(event)) {
            return true;
        }
    }
    if (tabs && watched == tabs->tabBar() && closeTabOnMiddleClick(event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The panel lets the pointer through to the canvas, so the canvas's viewport is
// the widget that is asked for the tooltip of a shortened formula.
bool MainWindow::showFormulaToolTip(QEvent* event)
{
    if (!massPanel) {
        return false;
    }
    // The cast holds because only ToolTip events, which are QHelpEvents, reach this method.
    const auto* helpEvent = static_cast<QHelpEvent*>(event);
    const QString formula = massPanel->formulaToolTipAt(helpEvent->globalPos());
    if (formula.isEmpty()) {
        return false;
    }
    QWidget* viewport = currentCanvas()->viewport();
    // Passing the formula's rect keeps the tooltip up only while the pointer stays over the
    // formula.
    QToolTip::showText(helpEvent->globalPos(), formula, viewport, massPanel->formulaRectIn(viewport));
    return true;
}

// A middle click closes a tab only when it is pressed and released on the same
// tab; it goes through the close button's signal, so the tab manager's close flow
// runs with its prompt.
bool MainWindow::closeTabOnMiddleClick(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);
    if (mouseEvent->button() != Qt::MiddleButton) {
        return false;
    }
    // The position is in tab bar coordinates because the tab bar is the watched object; tabAt
    // gives -1 off any tab.
    const int tab = tabs->tabBar()->tabAt(mouseEvent->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is not consumed, so the tab bar still handles it.
        middlePressedTab_ = tab;
        return false;
    }
    // Every middle release clears the pressed tab, so a release never pairs with a press from an
    // earlier click.
    const int pressedTab = std::exchange(middlePressedTab_, -1);
    if (tab < 0 || tab != pressedTab) {
        return false;
    }
    emit tabs->tabCloseRequested(tab);
    return true;
}

QMenu* MainWindow::createPopupMenu()
{
    return nullptr;
}

bool MainWindow::isTabIndex(int index) const
{
    // A missing tab widget counts as having no tabs.
    return tabs && index >= 0 && index < tabs->count();
}

}  // namespace ui_qt
