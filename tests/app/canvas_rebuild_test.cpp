// After any edit the canvas, updated in place, shows what a canvas filled afresh
// from the same document shows, item for item and pixel for pixel; and the frame
// on screen, repainted only where items changed, is the frame a full repaint gives.
#include "tests/test_support/edit_handler_support.h"
#include "tests/test_support/scene_comparison.h"

#include "app/canvas_population.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

using core::BondType;

// Spacing of the 6 × 6 grid that gridPoint draws from, so new atoms land on one of 36 points from
// (0, 0) to (350, 350).
constexpr double kGridStep = 70.0;

class CanvasRebuild : public test_support::EditHandlerFixture {
protected:
    // Returns a uniform index in [0, count − 1] from the seeded generator. Callers keep count
    // above zero: atoms are picked only once the structure has some, and bonds are checked for
    // emptiness first.
    int pick(std::size_t count)
    {
        return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(random);
    }

    QPointF gridPoint() { return QPointF(pick(6) * kGridStep, pick(6) * kGridStep); }

    template <typename Map>
    auto anyId(const Map& map)
    {
        // Walks the map in its own order to a random position and returns that entry's key, so
        // each id is equally likely; the walk takes time linear in the map's size.
        return std::next(map.begin(), pick(map.size()))->first;
    }

    // One edit as a user makes it, through the canvas's requests and the window's actions.
    void editOnce()
    {
        // Carbon is listed twice, so it comes up two times in six.
        static const QStringList elements{"C", "C", "N", "O", "S", "Cl"};
        constexpr BondType bondTypes[] = {BondType::Single,   BondType::Double, BondType::Triple,
                                          BondType::Aromatic, BondType::Wedge,  BondType::Hash};
        const QString element = elements[pick(elements.size())];
        const BondType bondType = bondTypes[pick(std::size(bondTypes))];
        const bool empty = structure().atoms.empty();
        // An empty structure always takes case 0 and places an atom, because every other case
        // needs an atom id. Otherwise pick(12) gives 0 to 11, and 11 falls through to default.
        switch (empty ? 0 : pick(12)) {
        case 0:
            clickAtom(element, gridPoint());
            break;
        case 1:
            chooseBondTool(bondType);
            emit canvas().bondDraggedToAtom(anyId(structure().atoms), anyId(structure().atoms));
            break;
        case 2:
            emit canvas().ringTemplateOnAtomRequested(anyId(structure().atoms));
            break;
        case 3:
            if (!structure().bonds.empty())
                emit canvas().ringTemplateOnBondRequested(anyId(structure().bonds));
            break;
        case 4:
            emit canvas().atomRetypeRequested(anyId(structure().atoms), element);
            break;
        case 5:
            if (!structure().bonds.empty())
                emit canvas().bondRetypeRequested(anyId(structure().bonds), bondType);
            break;
        case 6:
            // Moves up to two atoms (the same one may be picked twice) by 0, 20 or 40 on each
            // axis, so a zero move is possible.
            emit canvas().selectionMoveCommitted({anyId(structure().atoms), anyId(structure().atoms)},
                                                 QPointF(pick(3) * 20.0, pick(3) * 20.0));
            break;
        case 7: {
            // Each override is set independently: a charge from −2 to 2 half the time, a hydrogen
            // count from 0 to 2 a third of the time, isotope 13 a quarter of the time; all three
            // may stay unset.
            core::AtomPropertyOverrides overrides;
            if (pick(2) == 0)
                overrides.charge = pick(5) - 2;
            if (pick(3) == 0)
                overrides.implicitHCount = static_cast<std::uint32_t>(pick(3));
            if (pick(4) == 0)
                overrides.isotope = 13;
            manager->onAtomPropertiesApplied(session(0), anyId(structure().atoms), overrides);
            break;
        }
        case 8:
            // Selects one atom and deletes it through the window action, as a user would.
            canvas().toggleSelection({anyId(structure().atoms)});
            window->deleteSelectionAction->trigger();
            break;
        case 9:
            window->undoAction->trigger();
            break;
        case 10:
            window->redoAction->trigger();
            break;
        default:
            window->implicitHydrogensAction->toggle();
            break;
        }
    }

    // The viewport's pixels as the window last painted them.
    QImage viewportOnScreen()
    {
        QWidget* viewport = canvas().viewport();
        // The viewport's origin in window coordinates, because grabWindow takes a rectangle
        // relative to the window.
        const QPoint topLeft = viewport->mapTo(window.get(), QPoint(0, 0));
        // Converting to ARGB32 gives both grabs in a comparison the same pixel format, so QImage
        // equality depends only on the pixels.
        return QGuiApplication::primaryScreen()
            ->grabWindow(window->winId(), topLeft.x(), topLeft.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

    QImage viewportRepaintedWhole()
    {
        // repaint() paints the whole viewport immediately instead of scheduling it, so the grab
        // that follows shows a complete frame.
        canvas().viewport()->repaint();
        return viewportOnScreen();
    }

    // Fixed seed: every run makes the same 150 edits, so the step number of a failure reproduces.
    std::mt19937 random{21};
};

TEST_F(CanvasRebuild, EveryEditShowsWhatAFreshFillShows)
{
    constexpr int kSteps = 150;
    for (int step = 0; step < kSteps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        editOnce();
        if (!canvas().selectedAtoms().isEmpty() || canvas().relabelTarget())
            continue;  // rings drawn in the order of a hash set's walk
        ui_qt::DrawingCanvas fresh;
        // The fresh canvas gets the window's current implicit-hydrogen setting, which the default
        // case may have flipped.
        app::populateCanvas(document(0), fresh, window->implicitHydrogensAction->isChecked());
        const auto difference = test_support::sceneDifference(*canvas().scene(), *fresh.scene());
        // ASSERT stops the loop at the first step that diverges, since later steps build on the
        // broken scene.
        ASSERT_FALSE(difference) << *difference;
        const auto painted = test_support::paintedDifference(*canvas().scene(), *fresh.scene());
        ASSERT_FALSE(painted) << *painted;
    }
    // Checks that the random edits grew the drawing rather than undoing it back to near empty.
    EXPECT_GT(structure().atoms.size(), 10u);
}

TEST_F(CanvasRebuild, EveryEditPaintsWhatAFullRepaintPaints)
{
    window->resize(900, 700);
    window->show();
    // One event pass after showing lets the window paint once before the first grab.
    QCoreApplication::processEvents();
    constexpr int kSteps = 150;
    int framesChanged = 0;
    for (int step = 0; step < kSteps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const QImage before = viewportOnScreen();
        editOnce();
        // Lets the canvas paint the regions the edit marked dirty before the screen is grabbed.
        QCoreApplication::processEvents();
        const QImage painted = viewportOnScreen();
        const QImage whole = viewportRepaintedWhole();
        // The partly repainted frame must equal a full repaint of the same state.
        ASSERT_EQ(painted, whole);
        framesChanged += whole != before ? 1 : 0;
    }
    // Many edits happen out of view; enough of them show.
    EXPECT_GT(framesChanged, kSteps / 4);
}

// The comparison sees a frame that missed an edit.
TEST_F(CanvasRebuild, AFrameThatMissedAnEditIsCaught)
{
    window->resize(900, 700);
    window->show();
    QCoreApplication::processEvents();
    const QImage before = viewportOnScreen();
    // The atom goes to the scene point under the viewport's centre, so it is in view.
    clickAtom(QStringLiteral("N"), canvas().mapToScene(canvas().viewport()->rect().center()));
    // No events are processed between the two grabs, but the full repaint draws the new atom, so
    // the comparison tells the frames apart.
    EXPECT_NE(before, viewportRepaintedWhole());
}

}  // namespace
