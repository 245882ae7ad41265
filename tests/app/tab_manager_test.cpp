/*
 * Exercises the tab manager, which pairs each canvas tab of the main window with a session holding
 * a document, a journal file in the recovery folder and a lock file beside it. The TabManager
 * fixture supplies a window, a manager and helpers such as session(i), document(i) and tabTexts().
 * The AutosaveUnavailable fixture instead points XDG_DATA_HOME at a spoiled folder before it
 * builds its own window. Tests drive the manager through newTab, closeTab, refreshUi, endBusy and
 * releaseJournals, or through window actions and canvas signals. They then check tab titles, which
 * actions are enabled, the mass panel, and which journal and lock files exist on disk.
 */
#include "app/canvas_population.h"
#include "app/journal_store.h"
#include "app/tab_manager.h"

#include "core/commands/atom_commands.h"
#include "core/perception/structure_summary.h"
#include "ui_qt/element_palette.h"
#include "ui_qt/exact_mass_panel.h"
#include "tests/test_support/edit_script.h"
#include "tests/test_support/modal_answer.h"
#include "tests/test_support/tab_test_support.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

using TabManager = test_support::TabManagerFixture;

// Goes through document.execute rather than editing the structure directly, so the placement is an
// undoable command; the tests below rely on that for undo, the unsaved marker and keeping the
// journal at shutdown.
void placeCarbon(core::Document& document, double x)
{
    document.execute(std::make_unique<core::PlaceAtomCommand>(&document.structure, "C", x, 0.0));
}

// A fresh manager holds exactly one session, and its canvas is the window's current one. Its
// journal sits directly in the recovery folder and already exists on disk, with a lock file beside
// it held through journalLock.
TEST_F(TabManager, StartsWithOneUntitledTabWritingALockedJournal)
{
    ASSERT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Untitled")});
    EXPECT_EQ(session(0).canvas, window->currentCanvas());
    const fs::path journal = document(0).journalPath;
    EXPECT_EQ(journal.parent_path(), expectedRecoveryFolder());
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_NE(session(0).journalLock, nullptr);
    EXPECT_TRUE(fs::exists(app::journalLockPath(journal)));
}

// Each newTab appends a tab numbered from 2 and makes it current, so after two calls the current
// index is 2. Every tab gets its own journal path, and tab widget i must be session i's canvas, so
// tabs and sessions stay in the same order.
TEST_F(TabManager, NewTabsBecomeCurrentWithJournalsOfTheirOwn)
{
    manager->newTab();
    manager->newTab();

    EXPECT_EQ(tabTexts(), (QStringList{"Untitled", "Untitled 2", "Untitled 3"}));
    EXPECT_EQ(window->tabs->currentIndex(), 2);
    EXPECT_EQ(&manager->currentSession(), &session(2));
    EXPECT_NE(document(1).journalPath, document(2).journalPath);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(session(i).canvas, window->tabs->widget(static_cast<int>(i)));
}

TEST_F(TabManager, ClosingATabDeletesItsJournalAndLock)
{
    manager->newTab();
    const fs::path closed = document(1).journalPath;
    const fs::path kept = document(0).journalPath;

    // Closing removes both the session and its tab, and deletes that tab's journal and lock while
    // the other tab's journal stays.
    manager->closeTab(1);

    EXPECT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_EQ(window->tabs->count(), 1);
    EXPECT_FALSE(fs::exists(closed));
    EXPECT_FALSE(fs::exists(app::journalLockPath(closed)));
    EXPECT_TRUE(fs::exists(kept));
    // Indices past either end are ignored: nothing throws and no session is closed.
    manager->closeTab(5);
    manager->closeTab(-1);
    EXPECT_EQ(manager->tabSessions().size(), 1u);
}

TEST_F(TabManager, ClosingTheOnlyTabLeavesAFreshEmptyOne)
{
    const fs::path old = document(0).journalPath;

    // The manager never stays at zero tabs. Closing the last one leaves a new, empty tab with a
    // new journal, and its name is "Untitled 2" because the numbering does not start over.
    manager->closeTab(0);

    ASSERT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Untitled 2")});
    EXPECT_EQ(&manager->currentSession(), &session(0));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(document(0).journalPath));
    EXPECT_TRUE(document(0).structure.atoms.empty());
}

TEST_F(TabManager, UnsavedMarkerFollowsTheModifiedRule)
{
    // One placed atom adds the asterisk to the tab text and undoing it removes it again.
    // window->tabName returns the bare name without the marker.
    placeCarbon(document(0), 0.0);
    manager->refreshUi();
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Untitled*")});
    EXPECT_EQ(window->tabName(0), QStringLiteral("Untitled"));

    document(0).undo();
    manager->refreshUi();
    EXPECT_EQ(tabTexts(), QStringList{QStringLiteral("Untitled")});
    // After the undo there is nothing left to undo but one step to redo, and refreshUi enables
    // redo to match.
    EXPECT_TRUE(window->redoAction->isEnabled());
}

TEST_F(TabManager, ClosingAModifiedTabAsksFirst)
{
    manager->newTab();
    placeCarbon(document(1), 0.0);
    const fs::path journal = document(1).journalPath;

    // MessageBoxAnswer presets the reply to the close prompt. Cancel aborts the close, so both
    // tabs and the journal remain.
    const test_support::MessageBoxAnswer cancel(QStringLiteral("Cancel"));
    manager->closeTab(1);
    EXPECT_EQ(manager->tabSessions().size(), 2u);
    EXPECT_TRUE(fs::exists(journal));

    // "Don't Save" closes the modified tab without saving and deletes its journal.
    const test_support::MessageBoxAnswer dontSave(QStringLiteral("Don't Save"));
    manager->closeTab(1);
    EXPECT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_FALSE(fs::exists(journal));
}

TEST_F(TabManager, RebuildDrawsExactlyTheStructureAndLeavesNothingSelected)
{
    test_support::drawSampleSession(document(0));
    ui_qt::DrawingCanvas& canvas = *session(0).canvas;
    app::populateCanvas(document(0), canvas, false);
    // The canvas must show exactly the labels the structure implies. The line count works out as 1
    // + 3 + 3 × 2 = 10, with each double bond drawn as two lines.
    EXPECT_EQ(test_support::drawnAtomLabels(canvas), test_support::expectedAtomLabels(document(0).structure));
    // One line for the chain bond, three singles and three doubles of the ring.
    EXPECT_EQ(test_support::drawnLineCount(canvas), 10);

    // Atoms 1 and 2 are selected before atom 1 is removed. The rebuild afterwards must leave
    // nothing selected, and the line count drops by one to 9.
    canvas.restoreSelection(std::nullopt, {1, 2});
    ASSERT_FALSE(canvas.selectedAtoms().isEmpty());
    document(0).execute(std::make_unique<core::RemoveAtomCommand>(&document(0).structure, 1));
    app::populateCanvas(document(0), canvas, false);

    EXPECT_EQ(test_support::drawnAtomLabels(canvas), test_support::expectedAtomLabels(document(0).structure));
    EXPECT_EQ(test_support::drawnLineCount(canvas), 9);
    EXPECT_TRUE(canvas.selectedAtoms().isEmpty());
}

TEST_F(TabManager, SelectionDrivesTheSelectionActions)
{
    test_support::drawSampleSession(document(0));
    app::populateCanvas(document(0), *session(0).canvas, false);
    manager->refreshUi();
    EXPECT_FALSE(window->deleteSelectionAction->isEnabled());

    // Restoring a selection is enough to enable delete and duplicate without another refreshUi.
    // selectedOrTargetAtoms returns ids in ascending order, {1, 2}, although they were restored as
    // {2, 1}.
    session(0).canvas->restoreSelection(std::nullopt, {2, 1});
    EXPECT_TRUE(window->deleteSelectionAction->isEnabled());
    EXPECT_TRUE(window->duplicateSelectionAction->isEnabled());
    EXPECT_EQ(app::selectedOrTargetAtoms(*session(0).canvas), (std::vector<core::AtomId>{1, 2}));
}

TEST_F(TabManager, MassPanelSummarisesTheSelectionOrTheWholeStructure)
{
    manager->refreshUi();
    // With nothing drawn, the panel shows no exact mass.
    EXPECT_EQ(window->massPanel->exactMass(), std::nullopt);

    test_support::drawSampleSession(document(0));
    app::populateCanvas(document(0), *session(0).canvas, false);
    manager->refreshUi();
    // With no selection, the panel shows the formula of the whole structure, matching
    // summarizeMolecule.
    EXPECT_EQ(window->massPanel->formulaText().toStdString(),
              core::summarizeMolecule(document(0).structure).formula);

    // Selecting atom 1 narrows the panel to that atom alone. Its formula, CH3, counts its implicit
    // hydrogens.
    session(0).canvas->restoreSelection(std::nullopt, {1});
    EXPECT_EQ(window->massPanel->formulaText(), QStringLiteral("CH3")) << "the methyl carbon alone";
}

TEST_F(TabManager, SwitchingTabsRefreshesTheActions)
{
    placeCarbon(document(0), 0.0);
    manager->newTab();
    // The undo action follows the current tab. The new tab has nothing to undo, and switching back
    // to tab 0, which holds a placed carbon, enables undo again.
    EXPECT_FALSE(window->undoAction->isEnabled());

    window->tabs->setCurrentIndex(0);
    EXPECT_TRUE(window->undoAction->isEnabled());
}

TEST_F(TabManager, BusyTabDisablesItsJobActions)
{
    placeCarbon(document(0), 0.0);
    // A busy session disables every action in this list, even though tab 0 has an undoable edit.
    session(0).busy = true;
    manager->refreshUi();
    for (QAction* action : {window->undoAction, window->pasteStructureAction, window->cleanupAction,
                            window->saveAction, window->openAction, window->importAction, window->exportAction})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

    // endBusy ends the busy state and re-enables undo and cleanup without a separate refreshUi
    // call.
    manager->endBusy(session(0));
    EXPECT_TRUE(window->undoAction->isEnabled());
    EXPECT_TRUE(window->cleanupAction->isEnabled());
}

TEST_F(TabManager, AutosaveWarningIsShownOncePerRun)
{
    manager->newTab();
    // Journals fail on two tabs, refreshUi runs twice and a third tab opens, yet the autosave
    // notice must appear only once.
    document(0).journalFailed = true;
    manager->refreshUi();
    document(1).journalFailed = true;
    manager->refreshUi();
    manager->newTab();

    EXPECT_EQ(test_support::noticeTitles(), QStringList{QStringLiteral("Autosave Unavailable")});
}

// A recovery folder that cannot be used leaves every tab without a journal; the
// user must hear that autosave is off, once, and editing goes on.
class AutosaveUnavailable : public test_support::TemporaryDataHome {
protected:
    // The window is built here instead of in SetUp, so each case can set XDG_DATA_HOME before the
    // window and its manager are created.
    void startWindow()
    {
        window = std::make_unique<ui_qt::MainWindow>();
        manager = new app::TabManager(window.get(), window.get());
    }

    void TearDown() override
    {
        // The window is destroyed before the base class tears down the temporary data home.
        window.reset();
        test_support::TemporaryDataHome::TearDown();
    }

    // Uses .at, so asking for a session that does not exist throws std::out_of_range.
    core::Document& document(std::size_t index) { return *manager->tabSessions().at(index)->document; }

    std::unique_ptr<ui_qt::MainWindow> window;
    app::TabManager* manager = nullptr;
};

TEST_F(AutosaveUnavailable, EveryWayTheRecoveryFolderCannotBeUsedIsToldOnce)
{
    // One way to spoil the data home, with a label for SCOPED_TRACE.
    struct Case {
        const char* what;
        // Spoils the data home; returns the data home the program is to use.
        fs::path (*spoil)(const fs::path& home);
    };
    const Case cases[] = {
        {"a plain file in the recovery folder's place",
         [](const fs::path& home) {
             // The parent folder exists, but a regular file takes the recovery folder's path.
             fs::create_directories(home / "Tessaform");
             std::ofstream(home / "Tessaform" / "crash-recovery") << "not a folder";
             return home;
         }},
        {"a link to nowhere in the recovery folder's place",
         [](const fs::path& home) {
             fs::create_directories(home / "Tessaform");
             // A symlink whose target is never created takes the recovery folder's path.
             fs::create_symlink(home / "gone", home / "Tessaform" / "crash-recovery");
             return home;
         }},
        {"a data folder below a plain file",
         [](const fs::path& home) {
             std::ofstream(home / "blocker") << "x";
             // The data home path runs through a regular file, so nothing below it can be created.
             return home / "blocker" / "data";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new temporary directory, removed when it goes out of scope at the end
        // of the iteration.
        QTemporaryDir spoiled;
        const fs::path dataHome = c.spoil(fs::path(spoiled.path().toStdString()));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome.string()));

        startWindow();
        // A second tab is opened after startup, so the check below covers a tab made after the
        // failure and still expects a single notice.
        manager->newTab();

        EXPECT_EQ(test_support::noticeTitles(), QStringList{QStringLiteral("Autosave Unavailable")});
        // Every session, the first one and the new one, must have neither a journal stream nor a
        // lock.
        for (const auto& session : manager->tabSessions()) {
            EXPECT_EQ(session->document->journal, nullptr);
            EXPECT_EQ(session->journalLock, nullptr);
        }
        placeCarbon(document(1), 0.0);
        EXPECT_EQ(document(1).structure.atoms.size(), 1u) << "editing goes on without a journal";
        // The window is destroyed inside the loop, so the next case starts a new window under its
        // own XDG_DATA_HOME.
        window.reset();
    }
}

// Every write to /dev/full fails for lack of space, as on a disk that filled up
// after the tab had started its journal.
TEST_F(AutosaveUnavailable, AJournalThatStopsBeingWrittenIsToldAtTheNextEdit)
{
    startWindow();
    ASSERT_NE(document(0).journal, nullptr);
    EXPECT_TRUE(test_support::noticeTitles().isEmpty());
    // The stream is swapped only after startup succeeded, so nothing fails until an edit tries to
    // write to it.
    document(0).journal = std::make_unique<std::ofstream>("/dev/full", std::ios::binary);

    // The edit goes through the UI, choosing nitrogen in the sidebar and then clicking the canvas,
    // so the failed write happens on the same path a real placement takes.
    window->elementSidebar->selectElementFromSearch(QStringLiteral("N"));
    emit window->currentCanvas()->canvasClicked(QPointF(10.0, 20.0));

    // The atom is still placed, but the failing journal is dropped to nullptr and the notice
    // appears.
    EXPECT_EQ(document(0).structure.atoms.size(), 1u);
    EXPECT_EQ(document(0).journal, nullptr);
    EXPECT_EQ(test_support::noticeTitles(), QStringList{QStringLiteral("Autosave Unavailable")});
}

TEST_F(TabManager, ShutDownKeepsEditedJournalsAndDeletesEmptyOnes)
{
    placeCarbon(document(0), 0.0);
    manager->newTab();
    const fs::path edited = document(0).journalPath;
    const fs::path untouched = document(1).journalPath;

    // A second releaseJournals call must change nothing.
    manager->releaseJournals();
    manager->releaseJournals();

    // Both locks are removed. The edited tab's journal stays and is the only one
    // scanRecoverableJournals finds, while the untouched tab's journal is deleted.
    EXPECT_TRUE(fs::exists(edited));
    EXPECT_FALSE(fs::exists(app::journalLockPath(edited)));
    EXPECT_FALSE(fs::exists(untouched));
    EXPECT_FALSE(fs::exists(app::journalLockPath(untouched)));
    EXPECT_EQ(app::scanRecoverableJournals(), std::vector<fs::path>{edited});
}

TEST_F(TabManager, ImplicitHydrogensToggleRebuildsIdleTabsAndKeepsTheirSelection)
{
    placeCarbon(document(0), 0.0);
    app::populateCanvas(document(0), *session(0).canvas, false);
    session(0).canvas->restoreSelection(std::nullopt, {1});
    const auto before = session(0).canvas->scene()->items().size();

    // Toggling implicit hydrogens rebuilds the idle tab. Unlike a direct populateCanvas call, this
    // rebuild keeps the atom 1 selection, and the scene gains items for the hydrogen sub-label.
    window->implicitHydrogensAction->setChecked(true);

    EXPECT_GT(session(0).canvas->scene()->items().size(), before) << "the CH4 label gains its H4 sub-label";
    EXPECT_EQ(session(0).canvas->selectedAtoms(), QSet<core::AtomId>{1});
}

TEST_F(TabManager, HandlersDoNothingWhileTabsAndSessionsAreOutOfStep)
{
    // A page the manager has no session for, as while a tab is being added.
    EXPECT_NO_THROW(window->addCanvasTab(QStringLiteral("stray")));
    EXPECT_NO_THROW(window->zoomInAction->trigger());
    EXPECT_NO_THROW(manager->refreshUi());
    EXPECT_THROW(manager->currentSession(), std::out_of_range);
}

}  // namespace
