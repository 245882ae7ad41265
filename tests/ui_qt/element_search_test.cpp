/*
 * Tests the element search popover: a text field filters a list of all 118 elements, a label
 * appears when nothing matches, and a choice is reported through elementChosen. The fixture builds
 * the popover under a parent widget and finds its field, list and notice by object name. The tests
 * check the ranking, trimming and case handling of queries, and the empty-result notice. They also
 * check arrow-key movement through the list from the field, choosing with Return or a click, the
 * drawn border, and closing with Escape.
 */
#include "ui_qt/element_search.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui_qt::ElementSearchPopover;

// A popover with handles on its parts. The popover deletes itself on close, so
// it is held through a guarded pointer.
struct SearchFixture {
    // Members are initialised in declaration order, so parent (declared first) exists before the
    // popover is created under it, and the spy is built last, once the popover exists.
    SearchFixture()
        : popover(new ElementSearchPopover(&parent)),
          field(popover->findChild<QLineEdit*>(QStringLiteral("elementSearchField"))),
          list(popover->findChild<QListWidget*>(QStringLiteral("elementSearchResults"))),
          noResults(popover->findChild<QLabel*>(QStringLiteral("elementSearchNoResults"))),
          chosen(popover.data(), &ElementSearchPopover::elementChosen)
    {}

    QStringList symbols() const
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row) {
            // Each row stores its symbol under Qt::UserRole and displays "symbol — name".
            result << list->item(row)->data(Qt::UserRole).toString();
        }
        return result;
    }

    QWidget parent;
    QPointer<ElementSearchPopover> popover;
    QLineEdit* field;
    QListWidget* list;
    QLabel* noResults;
    QSignalSpy chosen;
};

TEST(ElementSearch, ListsTheWholeTableAtFirstWithNothingCurrent)
{
    SearchFixture search;

    // The full table runs from H at row 0 to Og at row 117, and no row is current until a key
    // moves the selection.
    ASSERT_EQ(search.list->count(), 118);
    EXPECT_EQ(search.list->item(0)->text(), "H — Hydrogen");
    EXPECT_EQ(search.list->item(117)->data(Qt::UserRole).toString(), "Og");
    EXPECT_EQ(search.list->currentRow(), -1);
    EXPECT_EQ(search.popover->width(), 240);
    EXPECT_EQ(search.field->placeholderText(), "Symbol or name…");
    EXPECT_TRUE(search.noResults->isHidden());
}

TEST(ElementSearch, RanksExactSymbolThenSymbolPrefixThenNamePrefixThenContains)
{
    SearchFixture search;

    search.field->setText("c");

    const QStringList found = search.symbols();
    ASSERT_GE(found.size(), 3);
    // For "c", the exact symbol C comes first, then symbols starting with c in table order: Cl
    // (17) before Ca (20).
    EXPECT_EQ(found.mid(0, 3), (QStringList{"C", "Cl", "Ca"}));
    const auto position = [&found](const char* symbol) { return found.indexOf(QString::fromLatin1(symbol)); };
    // Symbols beginning with c, then names beginning with c, then symbols holding
    // c, then names holding it; the table's order within each group.
    EXPECT_LT(position("Cn"), position("Sc"));
    EXPECT_LT(position("Sc"), position("Tc"));
    EXPECT_LT(position("Tc"), position("Zn"));
    EXPECT_EQ(search.list->currentRow(), -1);
}

TEST(ElementSearch, QueryIsTrimmedAndCaseBlind)
{
    SearchFixture search;

    // Surrounding spaces are stripped, and "CL" finds Cl without regard to case, unlike the
    // palette's exact swatch match.
    search.field->setText("  CL ");

    ASSERT_GE(search.list->count(), 1);
    EXPECT_EQ(search.list->item(0)->text(), "Cl — Chlorine");
}

TEST(ElementSearch, NoMatchShowsTheNoticeUntilTheFieldIsCleared)
{
    SearchFixture search;

    search.field->setText("xyz");
    EXPECT_EQ(search.list->count(), 0);
    EXPECT_FALSE(search.noResults->isHidden());
    EXPECT_EQ(search.noResults->text(), "No element found");
    // The list is hidden while the notice shows. Clearing the field restores the full list and
    // hides the notice.
    EXPECT_TRUE(search.list->isHidden());

    search.field->clear();
    EXPECT_EQ(search.list->count(), 118);
    EXPECT_TRUE(search.noResults->isHidden());
    EXPECT_FALSE(search.list->isHidden());
}

TEST(ElementSearch, ArrowKeysInTheFieldWalkTheResultsAndStopAtTheEnds)
{
    struct Case {
        const char* name;
        QList<Qt::Key> keys;
        int expectedRow;
    };
    // With no current row, Down goes to row 0 and Up goes to the last row, 117. From there,
    // movement stops at the ends instead of wrapping.
    const Case cases[] = {
        {"Down with no current row", {Qt::Key_Down}, 0},
        {"Up with no current row", {Qt::Key_Up}, 117},
        {"Down at the last row", {Qt::Key_Up, Qt::Key_Down}, 117},
        {"Up at the first row", {Qt::Key_Down, Qt::Key_Up}, 0},
        {"Down twice", {Qt::Key_Down, Qt::Key_Down}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture search;
        for (const Qt::Key key : c.keys) {
            QTest::keyClick(search.field, key);
        }
        EXPECT_EQ(search.list->currentRow(), c.expectedRow);
    }
}

TEST(ElementSearch, ArrowKeysWithModifiersAreLeftToTheField)
{
    SearchFixture search;

    // Ctrl+Down is left to the field and moves nothing. A keypad arrow, which carries
    // KeypadModifier, still moves to row 0.
    QTest::keyClick(search.field, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(search.list->currentRow(), -1);

    QTest::keyClick(search.field, Qt::Key_Down, Qt::KeypadModifier);
    EXPECT_EQ(search.list->currentRow(), 0);
}

TEST(ElementSearch, ReturnChoosesOnlyACurrentResultAndOnlyOnce)
{
    SearchFixture search;
    search.field->setText("sodium");

    // Return with no current row chooses nothing.
    QTest::keyClick(search.field, Qt::Key_Return);
    EXPECT_EQ(search.chosen.count(), 0);

    QTest::keyClick(search.field, Qt::Key_Down);
    QTest::keyClick(search.field, Qt::Key_Return);
    // The second Return adds no emission, so the count stays at 1.
    QTest::keyClick(search.field, Qt::Key_Return);

    ASSERT_EQ(search.chosen.count(), 1);
    EXPECT_EQ(search.chosen.at(0).at(0).toString(), "Na");
    // The popover deletes itself through a deferred delete, and flushing those events lets the
    // QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(search.popover.isNull());
}

TEST(ElementSearch, ClickOnAResultChoosesIt)
{
    SearchFixture search;
    search.popover->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search.popover));
    search.field->setText("neon");
    ASSERT_EQ(search.list->count(), 1);

    const QRect itemRect = search.list->visualItemRect(search.list->item(0));
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport at the row's
    // centre.
    QTest::mouseClick(search.list->viewport(), Qt::LeftButton, {}, itemRect.center());

    ASSERT_EQ(search.chosen.count(), 1);
    EXPECT_EQ(search.chosen.at(0).at(0).toString(), "Ne");
}

TEST(ElementSearch, DrawsItsCardBorder)
{
    SearchFixture search;
    const QImage card = search.popover->grab().toImage();

    // The top pixel row is the card's border colour, and 4 px down is the white fill.
    EXPECT_EQ(card.pixelColor(card.width() / 2, 0), QColor("#E2E5EA"));
    EXPECT_EQ(card.pixelColor(card.width() / 2, 4), QColor("#FFFFFF"));
}

TEST(ElementSearch, EscapeClosesWithoutAChoice)
{
    SearchFixture search;
    search.popover->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search.popover));
    QTest::keyClick(search.field, Qt::Key_Down);

    // Escape closes the popover without emitting, even though a row is current.
    QTest::keyClick(search.field, Qt::Key_Escape);

    EXPECT_EQ(search.chosen.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(search.popover.isNull());
}

}  // namespace
