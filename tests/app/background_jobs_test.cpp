/*
 * Tests that a pasted structure and a clean-up run as background jobs on a tab. The tab's session
 * is busy while a job runs, and the result lands as one undo step. Text that is too large or only
 * partly readable is refused with a notice, either before any job starts or when the worker ends.
 * The fixture builds on TabManagerFixture: paste goes through the clipboard and the paste action,
 * waitUntilIdle polls the session's busy flag, and drainJobs empties the thread pool until no
 * QFutureWatcher is left. Other tests cover cancelling, closing a busy tab and which actions a
 * busy tab disables.
 */
#include "app/tab_manager.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "tests/test_support/modal_answer.h"
#include "tests/test_support/tab_test_support.h"
#include "ui_qt/layout_progress_indicator.h"

#include <QAction>
#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {

// Each qWaitFor gives up after this many milliseconds and returns false, so a stuck job fails the
// ASSERT that wraps it instead of hanging the run.
constexpr int kJobWaitMs = 20000;

class BackgroundJobs : public test_support::TabManagerFixture {
protected:
    // Jobs are finished and notices closed before the base fixture tears down, so no job reports
    // once the fixture is gone.
    void TearDown() override
    {
        test_support::finishJobsAndCloseNotices();
        test_support::TabManagerFixture::TearDown();
    }

    bool waitUntilIdle(std::size_t index)
    {
        // Polls the session's busy flag while spinning the event loop. It returns false after
        // kJobWaitMs, which is why callers ASSERT on it.
        return QTest::qWaitFor([&] { return !session(index).busy; }, kJobWaitMs);
    }

    // Lets every started layout end and its watcher report, without waiting for a
    // busy state that a cancel has already ended: a watcher deletes itself once it
    // has reported, cancelled or not.
    void drainJobs()
    {
        // waitForDone blocks until every pool task has returned, cancelled ones included. Then the
        // event loop runs until the last watcher under the window has deleted itself.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return window->findChildren<QFutureWatcherBase*>().isEmpty(); }, kJobWaitMs));
    }

    // Takes the same path as a user's paste: the clipboard, then the action. Tests read busy
    // straight after this returns, so any job has started by then.
    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        window->pasteStructureAction->trigger();
    }

    // A bent propane chain drawn by hand, far from any layout the library makes.
    void drawChain(core::Document& doc)
    {
        // Five separate commands make five undo steps. The bonds name atoms 1, 2 and 3, so this
        // expects a document with no atoms placed before it.
        core::Structure* structure = &doc.structure;
        doc.execute(std::make_unique<core::PlaceAtomCommand>(structure, "C", 100.0, 100.0));
        doc.execute(std::make_unique<core::PlaceAtomCommand>(structure, "C", 130.0, 190.0));
        doc.execute(std::make_unique<core::PlaceAtomCommand>(structure, "O", 300.0, 120.0));
        doc.execute(std::make_unique<core::PlaceBondCommand>(structure, 1, 2, core::BondType::Single));
        doc.execute(std::make_unique<core::PlaceBondCommand>(structure, 2, 3, core::BondType::Single));
    }
};

// This is the centroid of all atoms. For drawChain's atoms it is ((100+130+300)/3,
// (100+190+120)/3) = (176.67, 136.67).
std::pair<double, double> meanPosition(const core::Structure& structure)
{
    double x = 0.0, y = 0.0;
    for (const auto& [id, atom] : structure.atoms) {
        x += atom.x;
        y += atom.y;
    }
    const auto n = static_cast<double>(structure.atoms.size());
    return {x / n, y / n};
}

TEST_F(BackgroundJobs, PastedSmilesArrivesAsOneUndoStep)
{
    // The aspirin SMILES has 13 heavy atoms: C, C, O, O, six ring carbons, C, O, O. The leading
    // spaces and the trailing newline must not stop the paste.
    paste("  CC(=O)Oc1ccccc1C(=O)O\n");
    EXPECT_TRUE(session(0).busy);
    ASSERT_TRUE(waitUntilIdle(0));

    EXPECT_EQ(document(0).structure.atoms.size(), 13u);
    EXPECT_EQ(document(0).undoStack.size(), 1u);
    EXPECT_EQ(test_support::drawnAtomLabels(*session(0).canvas),
              test_support::expectedAtomLabels(document(0).structure));
    EXPECT_EQ(tabTexts(), QStringList{"Untitled*"});
    EXPECT_TRUE(window->undoAction->isEnabled());
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

TEST_F(BackgroundJobs, PastedInchiLinesLieSideBySide)
{
    // Ethanol gives 3 atoms and methane 1, for 4 in all. The blank line between the two InChI
    // strings is passed over rather than refused.
    paste("InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3\n\nInChI=1S/CH4/h1H4\n");
    ASSERT_TRUE(waitUntilIdle(0));

    ASSERT_EQ(document(0).structure.atoms.size(), 4u);
    EXPECT_EQ(document(0).undoStack.size(), 1u);
    // Methane, the fourth atom placed, sits 70 right of ethanol's right edge.
    double ethanolRight = -1e9;
    // This takes the largest x among every atom except methane's, id 4.
    for (const auto& [id, atom] : document(0).structure.atoms)
        if (id != 4)
            ethanolRight = std::max(ethanolRight, atom.x);
    EXPECT_NEAR(document(0).structure.findAtom(4)->x, ethanolRight + 70.0, 1e-6);
}

TEST_F(BackgroundJobs, UnreadableTextChangesNothing)
{
    // SMILES is read by the layout job, so even unreadable SMILES starts one.
    struct Case {
        QString text;
        bool startsJob;
    };
    // startsJob is false for blank text and for text whose first line starts with InChI=. Those
    // are weighed and dropped on the main thread; the rest go to the layout job as SMILES.
    const Case cases[] = {{"not a molecule (((", true},
                          {"   ", false},
                          {"InChI=garbage", false},
                          {"several lines\nof prose", true},
                          {"InChI=1S/garbage\nCCO", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        paste(c.text);
        EXPECT_EQ(session(0).busy, c.startsJob);
        ASSERT_TRUE(waitUntilIdle(0));
    }
    // Jobs are drained so that a late watcher cannot still place atoms after the emptiness check.
    drainJobs();
    EXPECT_TRUE(document(0).structure.atoms.empty());
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

// The library's parse of thousands of atoms ran for minutes and, for 20,000 parts,
// took gigabytes: the text is weighed first, as an import's is.
TEST_F(BackgroundJobs, PastedSmilesOfMoreThanAThousandAtomsIsRefusedUnparsed)
{
    // The text is 20,000 unconnected carbons: one C, then 19,999 copies of ".C".
    QString parts = "C";
    for (int i = 1; i < 20000; ++i)
        parts += ".C";
    struct Case {
        QString text;
        QString atoms;
    };
    const Case cases[] = {{QString(4000, 'C'), "4000"}, {parts, "20000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atoms.toStdString());
        paste(c.text);
        // busy stays false immediately after the paste: the refusal comes from weighing the text,
        // not from a job.
        EXPECT_FALSE(session(0).busy);
        EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Paste"});
        EXPECT_EQ(
            test_support::noticeTexts(),
            QStringList{"The pasted text describes " + c.atoms +
                        " atoms. Tessaform draws structures of up to 1000 atoms, so none of it was pasted."});
        // Closing the notices each round keeps the next case's notice list to its own refusal.
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
    }
    EXPECT_TRUE(document(0).structure.atoms.empty());
}

// Thousands of pasted InChI lines took minutes and a gigabyte: pasted InChI text
// meets an InChI file's limits, weighed before the library reads a line. None of
// these lines is one the library would read, so had any been read the paste
// would have ended in silence.
TEST_F(BackgroundJobs, PastedInchiPastAFilesLimitsIsRefusedUnread)
{
    QString manyLines;
    for (int line = 0; line < 1001; ++line)
        manyLines += "InChI=1S/CH4/x!\n";
    struct Case {
        const char* name;
        QString text;
        QString refusal;
    };
    // The atom counts add up across lines: C600 gives 600 and C400N gives 401, for 1001. In the
    // proton case, the carbon plus 22,000 protons gives 22,001; the formula's four hydrogens are
    // not counted.
    const Case cases[] = {
        {"1001 lines", manyLines,
         "The pasted text holds 1001 InChI strings. Tessaform places up to 1000 of them on one canvas, so none of "
         "it was pasted."},
        {"1001 atoms in two formulas", "InChI=1S/C600/x!\nInChI=1S/C400N/x!\n",
         "The pasted text describes 1001 atoms. Tessaform draws structures of up to 1000 atoms, so none of it was "
         "pasted."},
        // 25 bytes that placed 22,001 atoms after 100 s and 3.9 GB, the window
        // blocked for the first 10.
        {"22,000 protons", "InChI=1S/CH4/h1H4/p+22000",
         "The pasted text describes 22001 atoms. Tessaform draws structures of up to 1000 atoms, so none of it was "
         "pasted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paste(c.text);
        EXPECT_FALSE(session(0).busy);
        EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Paste"});
        EXPECT_EQ(test_support::noticeTexts(), QStringList{c.refusal});
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
    }
    EXPECT_TRUE(document(0).structure.atoms.empty());
}

// A paste of several structures placed the first and dropped the rest without a
// word. SMILES lines are read on the worker, so their refusal comes when it ends.
TEST_F(BackgroundJobs, PastedTextReadOnlyInPartIsRefusedWhole)
{
    const QString severalSmiles =
        "The pasted text holds more than one structure, one SMILES per line, and Tessaform pastes SMILES text only "
        "when it holds one, so none of it was pasted. Copy the lines you want and paste them one at a time "
        "instead.";
    struct Case {
        QString text;
        QString refusal;
    };
    const Case cases[] = {
        {"CCO\nc1ccccc1", severalSmiles},
        {"CCO\r\nc1ccccc1", severalSmiles},
        {"InChI=1S/CH4/h1H4\nc1ccccc1",
         "Line 2 of the pasted text is not an InChI Tessaform can read, so none of it was pasted."},
        {QString(600, 'C') + "\n" + QString(600, 'C'),
         "The pasted text describes 1200 atoms. Tessaform draws structures of up to 1000 atoms, so none of it was "
         "pasted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        paste(c.text);
        // Every case waits and drains, even those refused before a job, so each case starts from
        // an idle tab.
        ASSERT_TRUE(waitUntilIdle(0));
        drainJobs();
        EXPECT_EQ(test_support::noticeTitles(), QStringList{"Could Not Paste"});
        EXPECT_EQ(test_support::noticeTexts(), QStringList{c.refusal});
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
    }
    EXPECT_TRUE(document(0).structure.atoms.empty());
    EXPECT_TRUE(document(0).undoStack.empty());
}

TEST_F(BackgroundJobs, CleanupLaysOutAroundTheSameCentre)
{
    drawChain(document(0));
    const auto centre = meanPosition(document(0).structure);
    const std::size_t historyBefore = document(0).undoStack.size();

    // Before clean-up, atoms 1 and 2 lie hypot(30, 90) ≈ 94.9 apart. Afterwards they must be about
    // 70 apart, while the centroid stays within 1e-6 of where it was.
    window->cleanupAction->trigger();
    ASSERT_TRUE(waitUntilIdle(0));

    EXPECT_EQ(document(0).undoStack.size(), historyBefore + 1);
    const auto after = meanPosition(document(0).structure);
    EXPECT_NEAR(after.first, centre.first, 1e-6);
    EXPECT_NEAR(after.second, centre.second, 1e-6);
    const core::AtomRecord* a = document(0).structure.findAtom(1);
    const core::AtomRecord* b = document(0).structure.findAtom(2);
    EXPECT_NEAR(std::hypot(a->x - b->x, a->y - b->y), 70.0, 1.0);

    // A second clean-up finds nothing left to move.
    window->cleanupAction->trigger();
    ASSERT_TRUE(waitUntilIdle(0));
    // The history is unchanged, so a clean-up that would move nothing pushes no command.
    EXPECT_EQ(document(0).undoStack.size(), historyBefore + 1);
}

TEST_F(BackgroundJobs, CleanupOfAnEmptyCanvasNeverGetsBusy)
{
    // With no atoms, no job is queued, so busy and pendingJobs are checked right after the
    // trigger.
    window->cleanupAction->trigger();
    EXPECT_FALSE(session(0).busy);
    EXPECT_TRUE(session(0).pendingJobs.empty());
}

TEST_F(BackgroundJobs, BusyTabDisablesExactlyItsEditingActions)
{
    paste("c1ccccc1");
    ASSERT_TRUE(session(0).busy);

    // These actions would edit the document, open or write a file, or start another job. Copying a
    // key, managing tabs, zoom and the implicit-hydrogen toggle stay usable.
    const std::vector<QAction*> disabled = {window->undoAction,
                                            window->redoAction,
                                            window->deleteSelectionAction,
                                            window->duplicateSelectionAction,
                                            window->pasteStructureAction,
                                            window->cleanupAction,
                                            window->saveAction,
                                            window->openAction,
                                            window->importAction,
                                            window->exportAction};
    const std::vector<QAction*> enabled = {window->copyInchiKeyAction, window->newTabAction,
                                           window->closeTabAction,     window->zoomInAction,
                                           window->zoomOutAction,      window->implicitHydrogensAction};
    for (QAction* action : disabled)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    for (QAction* action : enabled)
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

    ASSERT_TRUE(waitUntilIdle(0));
    // Once idle, the editing and file actions come back.
    for (QAction* action : {window->pasteStructureAction, window->cleanupAction, window->saveAction,
                            window->openAction, window->undoAction})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(BackgroundJobs, CancelledPasteNeverArrives)
{
    paste("CC(=O)Oc1ccccc1C(=O)O");
    ASSERT_TRUE(session(0).busy);
    // The card waits for its timer, so that quick jobs never flash it.
    EXPECT_TRUE(session(0).progressTimer->isActive());
    EXPECT_TRUE(session(0).progressIndicator->isHidden());

    // Cancel takes effect at once: the timer stops, busy clears and the queue empties before any
    // event is processed.
    emit session(0).progressIndicator->cancelRequested();
    EXPECT_FALSE(session(0).progressTimer->isActive());
    EXPECT_FALSE(session(0).busy);
    EXPECT_TRUE(session(0).pendingJobs.empty());
    EXPECT_FALSE(session(0).progressIndicator->isVisible());
    EXPECT_TRUE(window->pasteStructureAction->isEnabled());

    // The cancelled worker may still finish. Draining lets its watcher report, and that report
    // must not place atoms or push an undo step.
    drainJobs();
    EXPECT_TRUE(document(0).structure.atoms.empty());
    EXPECT_TRUE(document(0).undoStack.empty());
}

TEST_F(BackgroundJobs, PasteFinishesIntoItsOwnTabWithoutNotice)
{
    // The atom at x 1900 is placed near the canvas edge, where the later paste has no free room.
    document(0).execute(std::make_unique<core::PlaceAtomCommand>(&document(0).structure, "C", 1900.0, 500.0));
    window->tabs->setCurrentIndex(0);
    paste("CCCC");
    // A new tab is opened while the paste into tab 0 is still running, so when the paste lands its
    // tab is no longer the current one.
    manager->newTab();

    ASSERT_TRUE(waitUntilIdle(0));
    // The 1 atom placed before plus the paste's 4 carbons gives 5. Nothing spills into the new
    // tab.
    EXPECT_EQ(document(0).structure.atoms.size(), 5u);
    EXPECT_TRUE(document(1).structure.atoms.empty());
    // The paste overlaps the atom at the edge, but its tab is not the current one.
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

TEST_F(BackgroundJobs, PasteAgainstTheEdgeWarnsOfOverlap)
{
    document(0).execute(std::make_unique<core::PlaceAtomCommand>(&document(0).structure, "C", 1900.0, 500.0));
    paste("CCCC");
    ASSERT_TRUE(waitUntilIdle(0));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"No Room Left For the Paste"});
}

TEST_F(BackgroundJobs, ClosingABusyTabDropsItsCleanup)
{
    drawChain(document(0));
    manager->newTab();
    window->tabs->setCurrentIndex(0);
    window->cleanupAction->trigger();
    ASSERT_TRUE(session(0).busy);

    // The answer object clicks "Don't Save" on the prompt that closeTab raises for the unsaved
    // drawing.
    const test_support::MessageBoxAnswer dontSave("Don't Save");
    manager->closeTab(0);
    drainJobs();
    // The tab that is left is the new, empty one, now at index 0. The cleanup's late result must
    // not reach it.
    ASSERT_EQ(manager->tabSessions().size(), 1u);
    EXPECT_TRUE(document(0).structure.atoms.empty());
    EXPECT_TRUE(document(0).undoStack.empty());
}

}  // namespace
