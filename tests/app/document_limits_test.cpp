/*
 * Tests the drawing limits end to end through the window. The fixture inserts carbons directly
 * until the structure is five atoms below kMostDocumentAtoms. It then tries the ring tool at a
 * point, the ring tool on an atom, a paste that runs as a background job, and a SMILES file
 * import. Each attempt must show one notice with the expected title and sentence, while the atom
 * count, bonds, undo stack and journal stay as they were. A second test gives one atom
 * kMostBondsPerAtom bonds and checks that the next drag is refused the same way.
 */
#include "app/tab_manager.h"

#include "core/document/document_limits.h"
#include "core/model/bond_graph_limits.h"
#include "tests/test_support/edit_handler_support.h"
#include "tests/test_support/test_files.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>

// Each road that grows a drawing refuses, with a sentence and before anything
// changes, to take it past what a saved drawing may hold when opened again.
namespace {

// Upper bound, in milliseconds, for a paste job to finish.
constexpr int kJobWaitMs = 20000;

class DocumentLimits : public test_support::EditHandlerFixture {
protected:
    void TearDown() override
    {
        // Waits out background jobs and closes notices before the fixture's own teardown runs.
        test_support::finishJobsAndCloseNotices();
        test_support::EditHandlerFixture::TearDown();
    }

    // Carbons straight into the structure, a few short of the atom limit, without
    // perception: the state a long session reaches, built fast.
    void fillUpTo(std::uint64_t atoms)
    {
        // Lays out 300 carbons per row, 70 apart: atom 301 goes to (70, 70).
        for (core::AtomId id = 1; id <= atoms; ++id)
            structure().insertAtomWithId(id, "C", 70.0 * static_cast<double>(id % 300),
                                         70.0 * static_cast<double>(id / 300));
        // The ids were set directly, so the counters are raised past them before any command
        // places an atom.
        structure().raiseIdCounters(atoms + 1, 1);
    }

    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        window->pasteStructureAction->trigger();
        // Waits for the thread pool, then for every future watcher under the window to disappear,
        // which the helper takes as the end of the paste job.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return window->findChildren<QFutureWatcherBase*>().isEmpty(); }, kJobWaitMs));
    }
};

QString atomLimitText(std::uint64_t atoms)
{
    // %1 is the count the edit would reach and %2 the limit.
    return QString(
               "This would bring the drawing to %1 atoms. A drawing holds at most %2, the most Tessaform opens "
               "again once it is saved, so nothing was changed.")
        .arg(atoms)
        .arg(core::kMostDocumentAtoms);
}

TEST_F(DocumentLimits, EveryRoadRefusesToPassTheAtomLimitWithASentence)
{
    // Five free places, while the ring brings six atoms and aspirin thirteen, so every road
    // overshoots: the ring at a point would reach kMostDocumentAtoms + 1 and the paste
    // kMostDocumentAtoms + 8.
    const std::uint64_t room = 5;  // fewer than a benzene or aspirin brings
    test_support::TempDir dir;
    test_support::writeFile(dir.file("aspirin.smi"), "CC(=O)Oc1ccccc1C(=O)O\n");
    struct Case {
        const char* name;
        std::function<void()> grow;
        QString title;
        std::uint64_t atoms;
    };
    const Case cases[] = {
        {"ring at a point",
         [&] {
             chooseRingTool();
             emit canvas().ringTemplateRequested(QPointF(0.0, 0.0));
         },
         "Drawing Limit Reached", core::kMostDocumentAtoms - room + 6},
        {"ring hung off an atom",
         [&] {
             chooseRingTool();
             // Atom 1 exists because fillUpTo starts its ids at 1.
             emit canvas().ringTemplateOnAtomRequested(1);
         },
         "Drawing Limit Reached", core::kMostDocumentAtoms - room + 6},
        {"paste", [&] { paste("CC(=O)Oc1ccccc1C(=O)O"); }, "Could Not Paste",
         core::kMostDocumentAtoms - room + 13},
        {"import", [&] { EXPECT_FALSE(manager->importFileReportingErrors(dir.file("aspirin.smi"))); },
         "Could Not Import", core::kMostDocumentAtoms - room + 13},
    };
    fillUpTo(core::kMostDocumentAtoms - room);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.grow();
        EXPECT_EQ(test_support::noticeTitles(), QStringList{c.title});
        EXPECT_EQ(test_support::noticeTexts(), QStringList{atomLimitText(c.atoms)});
        for (QWidget* notice : test_support::visibleNotices())
            notice->close();
        // Checked after each road, so the next case starts from the same untouched state.
        EXPECT_EQ(structure().atoms.size(), core::kMostDocumentAtoms - room);
        EXPECT_TRUE(structure().bonds.empty());
        EXPECT_TRUE(document(0).undoStack.empty());
        EXPECT_TRUE(journalLines().empty());
    }
    // What still fits is drawn.
    const core::AtomId placed = clickAtom("N", QPointF(-70.0, 0.0));
    EXPECT_NE(structure().findAtom(placed), nullptr);
    EXPECT_TRUE(test_support::visibleNotices().isEmpty());
}

TEST_F(DocumentLimits, ATwentyFirstBondAtAnAtomIsRefusedWithASentence)
{
    const core::AtomId centre = clickAtom("C", QPointF(0.0, 0.0));
    chooseBondTool(core::BondType::Single);
    // Gives the centre kMostBondsPerAtom bonds, each to a new atom at its own point.
    for (std::size_t i = 0; i < core::kMostBondsPerAtom; ++i)
        emit canvas().bondDraggedToEmptySpace(centre, QPointF(70.0 * static_cast<double>(i + 1), 70.0));
    // Counts taken before the refused drag, to show that it adds no undo step and no journal line.
    const std::size_t steps = document(0).undoStack.size();
    const std::size_t lines = journalLines().size();
    ASSERT_TRUE(test_support::visibleNotices().isEmpty());

    emit canvas().bondDraggedToEmptySpace(centre, QPointF(0.0, -70.0));
    EXPECT_EQ(test_support::noticeTitles(), QStringList{"Drawing Limit Reached"});
    EXPECT_EQ(test_support::noticeTexts(),
              QStringList{"This would bond an atom to 21 others. No molecule bonds an atom to more than 20, so "
                          "nothing was changed."});
    EXPECT_EQ(structure().bonds.size(), core::kMostBondsPerAtom);
    EXPECT_EQ(document(0).undoStack.size(), steps);
    EXPECT_EQ(journalLines().size(), lines);
}

}  // namespace
