/*
 * Tests LayoutProgressIndicator, a card that is built as a hidden child of a target widget, styled
 * by a style sheet and a drop shadow, and centred over the target. Over a QGraphicsView it centres
 * on the viewport, over a plain widget on the whole widget. It follows the target's resizes only
 * while shown, and it emits cancelRequested from its Cancel button or the Escape key.
 * ScrollingCanvas gives a view with permanent scroll bars, so its viewport is strictly smaller
 * than the view and the two centrings can be told apart.
 */
#include "ui_qt/layout_progress_indicator.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Where a card of this size sits when centred over the area.
QPoint centredIn(const QRect& area, const QSize& card)
{
    // Offsets are clamped at 0, so a card larger than the area sits at the area's top-left; the
    // integer division drops an odd pixel.
    return area.topLeft() + QPoint(std::max((area.width() - card.width()) / 2, 0),
                                   std::max((area.height() - card.height()) / 2, 0));
}

// A canvas-like view whose scroll bars take part of its area.
struct ScrollingCanvas {
    // The scene is far larger than the 700 by 500 view.
    QGraphicsScene scene{QRectF(0, 0, 5000, 5000)};
    QGraphicsView view{&scene};
    ScrollingCanvas()
    {
        // Scroll bars that are always on take room from the viewport on both axes.
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.resize(700, 500);
        view.show();
    }
};

TEST(LayoutProgressIndicator, IsBuiltHiddenAsAChildOfItsTarget)
{
    ScrollingCanvas canvas;
    ui_qt::LayoutProgressIndicator card(&canvas.view);
    EXPECT_EQ(card.parentWidget(), &canvas.view);
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(card.objectName(), "LayoutProgressIndicator");
    // The card starts at its own size hint.
    EXPECT_EQ(card.size(), card.sizeHint());
}

TEST(LayoutProgressIndicator, LooksLikeAFloatingCard)
{
    QWidget target;
    ui_qt::LayoutProgressIndicator card(&target);
    EXPECT_EQ(card.styleSheet().toStdString(), "QWidget#LayoutProgressIndicator { background-color: #FFFFFF; "
                                               "border: 1px solid #E2E5EA; border-radius: 12px; }");
    // Without WA_StyledBackground a plain QWidget would not paint the style sheet's background and
    // border.
    EXPECT_TRUE(card.testAttribute(Qt::WA_StyledBackground));
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->blurRadius(), 24.0);
    EXPECT_EQ(shadow->offset(), QPointF(0, 4));
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 40));
}

TEST(LayoutProgressIndicator, ShowingCentresOverTheViewportNotTheWholeView)
{
    ScrollingCanvas canvas;
    auto* card = new ui_qt::LayoutProgressIndicator(&canvas.view);
    const QRect viewport = canvas.view.viewport()->geometry();
    // These checks make sure the viewport really is smaller than the view, otherwise the test
    // could not tell the two centrings apart.
    ASSERT_LT(viewport.width(), canvas.view.width());
    ASSERT_LT(viewport.height(), canvas.view.height());

    card->show();
    EXPECT_EQ(card->pos(), centredIn(viewport, card->size()));
}

TEST(LayoutProgressIndicator, FollowsResizesOnlyWhileShown)
{
    ScrollingCanvas canvas;
    auto* card = new ui_qt::LayoutProgressIndicator(&canvas.view);
    card->show();

    canvas.view.resize(900, 640);
    EXPECT_EQ(card->pos(), centredIn(canvas.view.viewport()->geometry(), card->size()));

    card->hide();
    // Once hidden, the card no longer follows the view's resizes.
    const QPoint hiddenAt = card->pos();
    canvas.view.resize(500, 420);
    EXPECT_EQ(card->pos(), hiddenAt);

    // Showing the card again re-centres it over the current viewport.
    card->show();
    EXPECT_EQ(card->pos(), centredIn(canvas.view.viewport()->geometry(), card->size()));
}

TEST(LayoutProgressIndicator, PlainTargetsAreCentredOverThemselves)
{
    QWidget roomy;
    roomy.resize(640, 480);
    auto* card = new ui_qt::LayoutProgressIndicator(&roomy);
    card->centreOverTarget();
    EXPECT_EQ(card->pos(), centredIn(QRect(QPoint(0, 0), roomy.size()), card->size()));

    // Too small for the card: it sticks to the top-left corner.
    QWidget cramped;
    // At half the card's size both offsets would be negative and are clamped to 0.
    cramped.resize(card->width() / 2, card->height() / 2);
    auto* stuck = new ui_qt::LayoutProgressIndicator(&cramped);
    // The move first shows that centring replaces an earlier position.
    stuck->move(7, 9);
    stuck->centreOverTarget();
    EXPECT_EQ(stuck->pos(), QPoint(0, 0));
}

TEST(LayoutProgressIndicator, ACardWithoutParentNeverMoves)
{
    // With no parent there is nothing to centre over, so the position stays as set.
    ui_qt::LayoutProgressIndicator card(nullptr);
    card.move(13, 17);
    card.centreOverTarget();
    EXPECT_EQ(card.pos(), QPoint(13, 17));
}

TEST(LayoutProgressIndicator, CancelAsksOnceAndLeavesTheFocusAlone)
{
    ScrollingCanvas canvas;
    auto* card = new ui_qt::LayoutProgressIndicator(&canvas.view);
    QSignalSpy cancelled(card, &ui_qt::LayoutProgressIndicator::cancelRequested);
    card->show();

    auto* cancel = card->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    // With NoFocus, clicking Cancel does not take keyboard focus from the canvas.
    EXPECT_EQ(cancel->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    // Hiding is the owner's business.
    EXPECT_TRUE(card->isVisible());
}

TEST(LayoutProgressIndicator, EscapeReachingTheCardAsksToCancel)
{
    ScrollingCanvas canvas;
    auto* card = new ui_qt::LayoutProgressIndicator(&canvas.view);
    QSignalSpy cancelled(card, &ui_qt::LayoutProgressIndicator::cancelRequested);
    card->show();

    // Other keys do not cancel.
    QTest::keyClick(card, Qt::Key_A);
    EXPECT_EQ(cancelled.count(), 0);
    QTest::keyClick(card, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
}

}  // namespace
