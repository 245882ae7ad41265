/*
 * Tests MainWindow: the texts, shortcuts and states of its actions, the toolbar and menu layout,
 * the two palette docks, numbering and naming of tabs, placement of the mass panel, tab-bar mouse
 * handling and scroll arrows, the formula tooltip and the About box. Free helpers turn menus,
 * toolbars and tabs into string lists so each layout is checked with one comparison. The
 * ShownMainWindow fixture shows the window and waits until it is exposed before geometry-dependent
 * tests measure anything.
 */
#include "ui_qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ui_qt/bond_palette.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/embedded_fonts.h"
#include "ui_qt/exact_mass_panel.h"
#include "ui_qt/theme.h"

namespace {

using ui_qt::MainWindow;

// keyBindings can list several sequences for one standard key; most actions are expected to carry
// only the first.
QList<QKeySequence> firstOf(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key).mid(0, 1);
}

// Texts of a menu's or toolbar's entries, with an empty text for a separator.
QStringList entryTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        // A separator becomes an empty string, so expected lists show where separators fall.
        texts << (action->isSeparator() ? QString() : action->text());
    }
    return texts;
}

QMenu* menuTitled(const MainWindow& window, const QString& title)
{
    // Searches only the menu bar's top-level entries and returns null when no title matches.
    for (QAction* entry : window.menuBar()->actions()) {
        if (entry->text() == title) {
            return entry->menu();
        }
    }
    return nullptr;
}

QStringList tabTexts(const QTabWidget& tabs)
{
    QStringList texts;
    for (int index = 0; index < tabs.count(); ++index) {
        texts << tabs.tabText(index);
    }
    return texts;
}

TEST(MainWindow, ActionsCarryTheirTextsShortcutsAndInitialStates)
{
    MainWindow window;
    struct Case {
        QAction* action;
        const char* text;
        QList<QKeySequence> shortcuts;
        bool enabled;
    };
    // Zoom In carries every platform ZoomIn binding plus Ctrl+=, Zoom Out and Close Tab carry
    // every binding of their keys, and Cleanup and Duplicate Selection use fixed Ctrl+L and
    // Ctrl+D; Undo, Redo, Delete and Duplicate start disabled.
    const Case cases[] = {
        {window.newTabAction, "New Tab", firstOf(QKeySequence::AddTab), true},
        {window.undoAction, "Undo", firstOf(QKeySequence::Undo), false},
        {window.redoAction, "Redo", firstOf(QKeySequence::Redo), false},
        {window.cleanupAction, "Cleanup", {QKeySequence(Qt::CTRL | Qt::Key_L)}, true},
        {window.zoomInAction, "Zoom In",
         QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal), true},
        {window.zoomOutAction, "Zoom Out", QKeySequence::keyBindings(QKeySequence::ZoomOut), true},
        {window.saveAction, "Save", firstOf(QKeySequence::Save), true},
        {window.openAction, "Open...", firstOf(QKeySequence::Open), true},
        {window.importAction, "Import...", {}, true},
        {window.exportAction, "Export...", {}, true},
        {window.pasteStructureAction, "Paste Structure", firstOf(QKeySequence::Paste), true},
        {window.deleteSelectionAction, "Delete Selection", firstOf(QKeySequence::Delete), false},
        {window.duplicateSelectionAction, "Duplicate Selection", {QKeySequence(Qt::CTRL | Qt::Key_D)}, false},
        {window.copyInchiKeyAction, "Copy InChIKey", {}, true},
        {window.closeTabAction, "Close Tab", QKeySequence::keyBindings(QKeySequence::Close), true},
        {window.implicitHydrogensAction, "Implicit Hydrogens", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(c.action, nullptr);
        EXPECT_EQ(c.action->text(), c.text);
        EXPECT_EQ(c.action->shortcuts(), c.shortcuts);
        EXPECT_EQ(c.action->isEnabled(), c.enabled);
        // Only Implicit Hydrogens is checkable, and it starts unchecked.
        EXPECT_EQ(c.action->isCheckable(), c.action == window.implicitHydrogensAction);
        EXPECT_FALSE(c.action->isChecked());
    }
}

// Platforms may list more bindings for a standard key than the program takes:
// X11 binds Ctrl+D to Delete as well, which is Duplicate Selection here.
TEST(MainWindow, NoShortcutIsBoundToTwoActions)
{
    MainWindow window;
    // Maps each shortcut to the first action seen with it, so a second owner is reported by name.
    QHash<QKeySequence, QString> owners;
    // findChildren reaches every action owned by the window, including ones in no menu or toolbar.
    for (const QAction* action : window.findChildren<QAction*>()) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            EXPECT_FALSE(owners.contains(shortcut))
                << shortcut.toString().toStdString() << " is bound to " << owners.value(shortcut).toStdString()
                << " and " << action->text().toStdString();
            owners.insert(shortcut, action->text());
        }
    }
}

TEST(MainWindow, ToolbarHoldsTheEditingActionsWithTheirShortcutsInTooltips)
{
    MainWindow window;
    const QList<QToolBar*> toolBars = window.findChildren<QToolBar*>();
    // There is exactly one toolbar.
    ASSERT_EQ(toolBars.size(), 1);
    const QToolBar* toolBar = toolBars.first();

    EXPECT_EQ(toolBar->windowTitle(), "Main");
    EXPECT_FALSE(toolBar->isMovable());
    EXPECT_EQ(entryTexts(toolBar->actions()),
              (QStringList{"New Tab", "", "Undo", "Redo", "", "Cleanup", "", "Zoom In", "Zoom Out"}));
    for (const QAction* action : toolBar->actions()) {
        if (!action->isSeparator()) {
            // Each toolbar tooltip reads "Text (Shortcut)", with the shortcut in the platform's
            // native notation.
            EXPECT_EQ(action->toolTip(),
                      QStringLiteral("%1 (%2)").arg(action->text(),
                                                    action->shortcut().toString(QKeySequence::NativeText)));
        }
    }
    // Cleanup's fixed shortcut is checked on its own as well, with the sequence built directly
    // rather than read back from the action.
    EXPECT_EQ(window.cleanupAction->toolTip(),
              "Cleanup (" + QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText) + ")");
}

TEST(MainWindow, MenusComeInOrderWithTheirEntries)
{
    MainWindow window;

    EXPECT_EQ(entryTexts(window.menuBar()->actions()), (QStringList{"Tessaform", "File", "Edit", "View"}));
    EXPECT_EQ(entryTexts(menuTitled(window, "Tessaform")->actions()),
              (QStringList{"About Tessaform", "", "Preferences..."}));
    // Preferences, the last entry of the first menu, starts disabled.
    EXPECT_FALSE(menuTitled(window, "Tessaform")->actions().last()->isEnabled());
    EXPECT_EQ(entryTexts(menuTitled(window, "File")->actions()),
              (QStringList{"Save", "Open...", "", "Import...", "Export..."}));
    EXPECT_EQ(entryTexts(menuTitled(window, "Edit")->actions()),
              (QStringList{"Undo", "Redo", "", "Paste Structure", "Delete Selection", "Duplicate Selection", "",
                           "Copy InChIKey", "", "Close Tab"}));
    // The menu holds the window's own undo action object, so enabling it updates both the toolbar
    // and the menu.
    EXPECT_EQ(menuTitled(window, "Edit")->actions().first(), window.undoAction);
    EXPECT_EQ(entryTexts(menuTitled(window, "View")->actions()), QStringList{"Implicit Hydrogens"});
}

TEST(MainWindow, FramesTheCanvasWithTwoFixedPaletteDocks)
{
    MainWindow window;

    EXPECT_EQ(window.windowTitle(), "Tessaform");
    // The application style sheet is set on the window itself.
    EXPECT_EQ(window.styleSheet(), ui_qt::applicationStyleSheet());
    EXPECT_EQ(window.centralWidget(), window.tabs);
    EXPECT_TRUE(window.tabs->tabsClosable());
    EXPECT_EQ(window.size(), QSize(1200, 800));
    const QList<QDockWidget*> docks = window.findChildren<QDockWidget*>();
    ASSERT_EQ(docks.size(), 2);
    for (const QDockWidget* dock : docks) {
        EXPECT_EQ(dock->features(), QDockWidget::NoDockWidgetFeatures);
        // Each dock has a title-bar widget of its own in place of the default one.
        ASSERT_NE(dock->titleBarWidget(), nullptr);
    }
    EXPECT_EQ(window.dockWidgetArea(docks[0]), Qt::LeftDockWidgetArea);
    EXPECT_EQ(docks[0]->widget(), window.bondSidebar);
    EXPECT_EQ(window.dockWidgetArea(docks[1]), Qt::RightDockWidgetArea);
    EXPECT_EQ(docks[1]->widget(), window.elementSidebar);
    EXPECT_EQ(window.massPanel->parentWidget(), window.tabs);
    // A null popup menu means right-clicking the docks or toolbar offers no menu for hiding them.
    EXPECT_EQ(window.createPopupMenu(), nullptr);
}

TEST(MainWindow, UnnamedTabsAreNumberedForTheWholeRun)
{
    MainWindow window;

    // The window starts with one tab, "Untitled"; this call adds "Untitled 2".
    window.addCanvasTab("");
    window.addCanvasTab("caffeine");
    window.addCanvasTab("");
    // Index 3 is "Untitled 3"; removing it does not free its number.
    window.removeCanvasTab(3);
    window.addCanvasTab("");

    EXPECT_EQ(tabTexts(*window.tabs), (QStringList{"Untitled", "Untitled 2", "caffeine", "Untitled 4"}));
    // The new "Untitled 4" becomes the current tab.
    EXPECT_EQ(window.tabs->currentIndex(), 3);
    EXPECT_EQ(window.currentCanvas(), window.tabs->widget(3));
}

TEST(MainWindow, UnsavedMarkerIsShownButNeverPartOfTheName)
{
    MainWindow window;
    window.addCanvasTab("aspirin");

    // The unsaved marker is shown in the tab text while tabName keeps the bare name.
    window.refreshTabText(1, true);
    EXPECT_EQ(window.tabs->tabText(1), "aspirin*");
    EXPECT_EQ(window.tabName(1), "aspirin");
    // Marking the tab unsaved again does not add a second asterisk.
    window.refreshTabText(1, true);
    EXPECT_EQ(window.tabs->tabText(1), "aspirin*");

    window.refreshTabText(1, false);
    EXPECT_EQ(window.tabs->tabText(1), "aspirin");

    window.refreshTabText(1, true);
    // Renaming the tab shows the new name without the marker.
    window.setTabName(1, "salicylic acid");
    EXPECT_EQ(window.tabs->tabText(1), "salicylic acid");
    EXPECT_EQ(window.tabName(1), "salicylic acid");
}

TEST(MainWindow, TabWithoutStoredNameFallsBackToItsText)
{
    MainWindow window;
    // Clearing the tab data removes the stored name, so tabName falls back to the visible text.
    window.tabs->tabBar()->setTabData(0, QVariant());
    window.tabs->setTabText(0, "Loaded");

    EXPECT_EQ(window.tabName(0), "Loaded");
    window.refreshTabText(0, true);
    EXPECT_EQ(window.tabs->tabText(0), "Loaded*");
}

TEST(MainWindow, BadTabIndexesChangeNothing)
{
    MainWindow window;

    // With only tab 0 present, -1, 1 and 7 are all out of range; each call does nothing and
    // tabName returns an empty string.
    for (const int index : {-1, 1, 7}) {
        window.removeCanvasTab(index);
        window.setTabName(index, "x");
        window.refreshTabText(index, true);
        EXPECT_TRUE(window.tabName(index).isEmpty());
    }
    EXPECT_EQ(tabTexts(*window.tabs), QStringList{"Untitled"});
}

TEST(MainWindow, RemovingATabDeletesItsCanvasAtOnce)
{
    MainWindow window;
    // QPointer becomes null when the canvas is destroyed, so the check right after removal shows
    // the deletion is not deferred.
    QPointer<ui_qt::DrawingCanvas> canvas = window.addCanvasTab("");

    window.removeCanvasTab(1);

    EXPECT_TRUE(canvas.isNull());
    EXPECT_EQ(window.tabs->count(), 1);
}

TEST(MainWindow, CurrentCanvasIsNullForAPageThatIsNoCanvas)
{
    MainWindow window;
    // A page that is not a DrawingCanvas makes currentCanvas return null.
    window.tabs->setCurrentIndex(window.tabs->addTab(new QWidget, "plain"));

    EXPECT_EQ(window.currentCanvas(), nullptr);
}

TEST(MainWindow, PaletteHeadingsKeepTheirTypeUnderTheWindowStyleSheet)
{
    MainWindow window;
    window.show();

    QList<QLabel*> headings = window.bondSidebar->findChildren<QLabel*>();
    headings << window.elementSidebar->findChildren<QLabel*>();
    // The two palettes hold three headings in all; the checks show the window style sheet does not
    // replace their font.
    ASSERT_EQ(headings.size(), 3);
    for (const QLabel* heading : headings) {
        SCOPED_TRACE(heading->text().toStdString());
        EXPECT_EQ(heading->font().family(), "Inter");
        EXPECT_EQ(heading->font().pointSize(), 12);
        EXPECT_EQ(heading->font().weight(), QFont::DemiBold);
    }
}

class ShownMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        // ASSERT in SetUp stops the test when the window is never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Where the panel's bottom-right corner should be: 16 pixels inside the
    // viewport's, in the tab widget's coordinates.
    QPoint expectedPanelCorner() const
    {
        const QWidget* viewport = window.currentCanvas()->viewport();
        // The point one past the viewport's last pixel, mapped into the tab widget's coordinates.
        return viewport->mapTo(window.tabs, QPoint(viewport->width(), viewport->height())) - QPoint(16, 16);
    }

    QPoint panelCorner() const
    {
        const QRect panel = window.massPanel->geometry();
        // Top-left plus size gives the same one-past-the-end corner; QRect::bottomRight would be
        // one pixel inside.
        return panel.topLeft() + QPoint(panel.width(), panel.height());
    }

    MainWindow window;
};

TEST_F(ShownMainWindow, MassPanelFollowsTheViewportCorner)
{
    EXPECT_EQ(panelCorner(), expectedPanelCorner());

    window.resize(1000, 640);
    // Processing events delivers the resize so the panel can be placed again.
    QApplication::processEvents();
    EXPECT_EQ(panelCorner(), expectedPanelCorner());

    // A content change re-places the panel straight away, with no event processing.
    window.massPanel->setContent("C8H10N4O2", 194.080376, 194.194);
    EXPECT_EQ(panelCorner(), expectedPanelCorner());

    window.addCanvasTab("");
    QApplication::processEvents();
    EXPECT_EQ(panelCorner(), expectedPanelCorner());
    // Switching tabs re-places the panel straight away.
    window.tabs->setCurrentIndex(0);
    EXPECT_EQ(panelCorner(), expectedPanelCorner());
}

TEST_F(ShownMainWindow, MassPanelLargerThanTheViewportSticksToItsTopLeft)
{
    const QWidget* viewport = window.currentCanvas()->viewport();
    // Lifting the maximum size lets the panel grow beyond the viewport.
    window.massPanel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.massPanel->resize(viewport->width() + 100, viewport->height() + 100);

    window.placeMassPanel();

    // The panel's position is clamped to (0, 0) in the tab widget's coordinates.
    EXPECT_EQ(window.massPanel->pos(), QPoint(0, 0));
}

TEST_F(ShownMainWindow, MiddleClickClosesOnlyWhenPressedAndReleasedOnTheSameTab)
{
    window.addCanvasTab("");
    QTabBar* tabBar = window.tabs->tabBar();
    QSignalSpy closeRequests(window.tabs, &QTabWidget::tabCloseRequested);

    // Pressing on tab 0 and releasing on tab 1 requests nothing.
    QTest::mousePress(tabBar, Qt::MiddleButton, {}, tabBar->tabRect(0).center());
    QTest::mouseRelease(tabBar, Qt::MiddleButton, {}, tabBar->tabRect(1).center());
    EXPECT_EQ(closeRequests.count(), 0);

    // A release with no matching press requests nothing.
    QTest::mouseRelease(tabBar, Qt::MiddleButton, {}, tabBar->tabRect(1).center());
    EXPECT_EQ(closeRequests.count(), 0);

    // Pressing and releasing on tab 1 requests its close exactly once.
    QTest::mousePress(tabBar, Qt::MiddleButton, {}, tabBar->tabRect(1).center());
    QTest::mouseRelease(tabBar, Qt::MiddleButton, {}, tabBar->tabRect(1).center());
    ASSERT_EQ(closeRequests.count(), 1);
    EXPECT_EQ(closeRequests.at(0).at(0).toInt(), 1);
    // The tab count is still 2 after the request.
    EXPECT_EQ(window.tabs->count(), 2);
}

// The tab bar's button that scrolls towards `arrow`, null when it has none.
QToolButton* scrollButton(const QTabBar& tabBar, Qt::ArrowType arrow)
{
    // Returns the first scroll button whose arrow type matches.
    for (QToolButton* button : tabBar.findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow) {
            return button;
        }
    }
    return nullptr;
}

// Whether a button as painted holds a mark that stands out from its face (the
// colour most of its pixels have): its arrow, in ink or, disabled, in grey.
bool paintsAMarkOnItsFace(QWidget& button)
{
    // A difference of more than this many grey levels on qGray's 0 to 255 scale counts as a mark.
    constexpr int kGreyStep = 40;
    const QImage image = button.grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // An empty grab has no pixels and so no mark.
    if (counts.isEmpty()) {
        return false;
    }
    // max_element over the hash compares the counts, so face is the colour most pixels have.
    const auto face = std::max_element(counts.cbegin(), counts.cend());
    const int faceGrey = qGray(face.key());
    return std::any_of(counts.keyBegin(), counts.keyEnd(),
                       [&](QRgb colour) { return std::abs(qGray(colour) - faceGrey) > kGreyStep; });
}

// More tabs than fit: both scroll buttons show, each with its arrow, on top of the
// tabs within the bar, and the left one brings the first tab back into view.
TEST_F(ShownMainWindow, TabScrollArrowsShowWhenTabsOverflow)
{
    // Fifteen tabs are more than fit the bar of the window's default width.
    constexpr int kTabCount = 15;
    while (window.tabs->count() < kTabCount) {
        window.addCanvasTab("");
    }
    QApplication::processEvents();
    QTabBar* tabBar = window.tabs->tabBar();
    // A negative left edge means the first tab has been scrolled out of sight.
    ASSERT_LT(tabBar->tabRect(0).left(), 0) << "the first tab should have scrolled out of sight";

    for (const Qt::ArrowType arrow : {Qt::LeftArrow, Qt::RightArrow}) {
        SCOPED_TRACE(arrow == Qt::LeftArrow ? "left" : "right");
        QToolButton* button = scrollButton(*tabBar, arrow);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->size().isEmpty());
        // The button must lie wholly inside the bar and be the topmost child at its centre.
        EXPECT_TRUE(tabBar->rect().contains(button->geometry())) << "the button is cut off by the bar";
        EXPECT_EQ(tabBar->childAt(button->geometry().center()), button) << "something covers the button";
        EXPECT_TRUE(paintsAMarkOnItsFace(*button)) << "the button shows no arrow";
    }

    QToolButton* left = scrollButton(*tabBar, Qt::LeftArrow);
    ASSERT_NE(left, nullptr);
    // At most kTabCount clicks keep the loop finite, and each click must move the first tab to the
    // right.
    for (int click = 0; click < kTabCount && tabBar->tabRect(0).left() < 0; ++click) {
        const int before = tabBar->tabRect(0).left();
        QTest::mouseClick(left, Qt::LeftButton);
        ASSERT_GT(tabBar->tabRect(0).left(), before) << "a click on the left arrow scrolls nothing";
    }
    EXPECT_GE(tabBar->tabRect(0).left(), 0);
}

TEST_F(ShownMainWindow, FormulaTooltipOnlyForAShortenedFormula)
{
    QWidget* viewport = window.currentCanvas()->viewport();
    const auto hoverFormula = [&] {
        // The formula's area in viewport coordinates, where the window's event filter receives the
        // hover.
        const QRect formula = window.massPanel->formulaRectIn(viewport);
        QHelpEvent event(QEvent::ToolTip, formula.center(), viewport->mapToGlobal(formula.center()));
        // The window's eventFilter is called directly with a synthetic tooltip event; true means
        // it showed a tooltip.
        return window.eventFilter(viewport, &event);
    };

    window.massPanel->setContent("C6H6", 78.04695, 78.114);
    QApplication::processEvents();
    // A short formula fits, so the filter does not handle the event.
    EXPECT_FALSE(hoverFormula());

    const QString longFormula = QStringLiteral("C120H180N40O60P12S8Cl4Br4I2Se2Si2B2F6Na2K2Mg2Ca2Fe2Zn2Cu2Mn2Co2");
    window.massPanel->setContent(longFormula, 5000.0, 5001.0);
    QApplication::processEvents();
    EXPECT_TRUE(hoverFormula());
    // The tooltip holds the whole formula, not the shortened one.
    EXPECT_EQ(QToolTip::text(), longFormula);
    // Hiding the tooltip keeps it from carrying over into later tests.
    QToolTip::hideText();
}

// Reads the About box's text and closes it once it is up.
QString aboutBoxText(MainWindow& window)
{
    QString text;
    // showAboutBox does not return while the modal box is open, so this timer fires inside the
    // box's event loop, copies its text and closes it; if no modal box is active the text stays
    // empty.
    QTimer::singleShot(0, &window, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->windowTitle(), "About Tessaform");
            text = box->text();
            box->accept();
        }
    });
    // The text is filled in before this call returns.
    window.showAboutBox();
    return text;
}

TEST(MainWindow, AboutBoxNamesTheVersionAndWhatItRunsOn)
{
    MainWindow window;
    // The application version is process-wide, so it is saved and restored around the test.
    const QString savedVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("1.1.0");

    const QString text = aboutBoxText(window);

    EXPECT_TRUE(text.contains("<h3>Tessaform 1.1.0</h3>")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Qt %1").arg(qVersion()))) << text.toStdString();
    EXPECT_TRUE(text.contains("RDKit 20")) << text.toStdString();
    // The expected wording depends on whether the embedded fonts loaded.
    EXPECT_TRUE(text.contains(ui_qt::embeddedFontsLoaded() ? "Typeface: Inter (bundled) — as designed."
                                                           : "NOT the bundled Inter"))
        << text.toStdString();
    QCoreApplication::setApplicationVersion(savedVersion);
}

TEST(MainWindow, AboutBoxOfADevelopmentBuild)
{
    MainWindow window;
    const QString savedVersion = QCoreApplication::applicationVersion();
    // An empty version makes the heading name a development build.
    QCoreApplication::setApplicationVersion("");

    const QString text = aboutBoxText(window);

    EXPECT_TRUE(text.contains("<h3>Tessaform (development build)</h3>")) << text.toStdString();
    QCoreApplication::setApplicationVersion(savedVersion);
}

}  // namespace
