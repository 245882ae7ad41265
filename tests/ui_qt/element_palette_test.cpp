/*
 * Tests the element sidebar, which has nine quick-pick swatches and a "More elements..." button
 * that opens an element search popover. The helpers find swatches among the palette's children by
 * symbol, list the checked ones and read the text carried by each elementSelected emission. The
 * tests cover toggling a swatch, replacing it, clearing it and choosing from the search. A
 * searched symbol either checks the matching swatch or marks the more button through its
 * elementActive property. They also check that the popover sits below the button and is pulled
 * back inside the screen's right edge.
 */
#include "ui_qt/element_palette.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "ui_qt/element_search.h"

namespace {

using ui_qt::ElementSearchPopover;
using ui_qt::ElementSidebar;
using ui_qt::ElementSwatch;

// Compares symbols with exact, case-sensitive QString equality and returns the first match in
// child order, or null when no swatch carries the symbol.
ElementSwatch* swatch(const ElementSidebar& palette, const QString& symbol)
{
    for (ElementSwatch* candidate : palette.findChildren<ElementSwatch*>()) {
        if (candidate->symbol() == symbol) {
            return candidate;
        }
    }
    return nullptr;
}

QPushButton* moreButton(const ElementSidebar& palette)
{
    return palette.findChild<QPushButton*>(QStringLiteral("moreElementsButton"));
}

// Gathers the symbols of every checked swatch in child order. The tests expect at most one, for
// example {"C"} after clicking C.
QStringList checkedSwatches(const ElementSidebar& palette)
{
    QStringList checked;
    for (const ElementSwatch* candidate : palette.findChildren<ElementSwatch*>()) {
        if (candidate->isChecked()) {
            checked << candidate->symbol();
        }
    }
    return checked;
}

// Each spy entry is one emission's argument list, and argument 0 is the element text. Clicking C
// twice therefore reads back as {"C", ""}.
QStringList emittedTexts(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& arguments : spy) {
        texts << arguments.at(0).toString();
    }
    return texts;
}

TEST(ElementPalette, OffersNineQuickPicksAndTheSearchButton)
{
    ElementSidebar palette;

    QStringList symbols;
    for (const ElementSwatch* candidate : palette.findChildren<ElementSwatch*>()) {
        symbols << candidate->symbol();
        // Each swatch uses its bare symbol as its tooltip and its accessible name.
        EXPECT_EQ(candidate->toolTip(), candidate->symbol());
        EXPECT_EQ(candidate->accessibleName(), candidate->symbol());
        EXPECT_EQ(candidate->sizeHint(), QSize(40, 40));
    }
    EXPECT_EQ(symbols, (QStringList{"H", "C", "N", "O", "S", "F", "Cl", "Br", "I"}));
    // The palette's swatch order must match the exported quick-pick list.
    EXPECT_EQ(symbols, ui_qt::quickPickElementSymbols());
    EXPECT_TRUE(palette.currentElement().isEmpty());
    EXPECT_TRUE(checkedSwatches(palette).isEmpty());
    EXPECT_EQ(moreButton(palette)->text(), "More elements...");
    EXPECT_EQ(moreButton(palette)->toolTip(), "Search the full periodic table");
    EXPECT_FALSE(moreButton(palette)->property("elementActive").toBool());
}

TEST(ElementPalette, MoreButtonStyleFollowsTheActiveProperty)
{
    ElementSidebar palette;

    // Each focus rule widens the border from 1 to 2 px and cuts the padding from 8 to 7 px. The
    // edge stays 9 px in both states, so focusing the button never changes its size.
    EXPECT_EQ(moreButton(palette)->styleSheet(),
              "QPushButton { border: 1px solid #5b6472; border-radius: 4px; padding: 8px; "
              "background-color: transparent; color: #1A1D21; }"
              " QPushButton:focus { border-color: #2f6fed; border-width: 2px; padding: 7px; }"
              " QPushButton[elementActive=\"true\"] { background-color: #2F6FED; color: #FFFFFF; "
              "border-color: #2F6FED; }"
              " QPushButton[elementActive=\"true\"]:focus { border-color: #1a1d21; border-width: 2px; "
              "padding: 7px; }");
}

TEST(ElementPalette, SecondClickOnTheCurrentSwatchTurnsTheToolOff)
{
    ElementSidebar palette;
    // The spy is attached before both clicks, so it records the selection and the deselection.
    QSignalSpy selected(&palette, &ElementSidebar::elementSelected);

    swatch(palette, "C")->click();
    EXPECT_EQ(checkedSwatches(palette), QStringList{"C"});
    // A click on the swatch that is already checked unchecks it and emits an empty string.
    swatch(palette, "C")->click();

    EXPECT_EQ(emittedTexts(selected), (QStringList{"C", ""}));
    EXPECT_TRUE(palette.currentElement().isEmpty());
    EXPECT_TRUE(checkedSwatches(palette).isEmpty());
}

TEST(ElementPalette, AnotherSwatchReplacesTheCurrentElement)
{
    ElementSidebar palette;
    swatch(palette, "O")->click();
    // The spy starts after O is chosen, so it sees only the switch. The switch emits the new
    // symbol alone, with no empty string in between.
    QSignalSpy selected(&palette, &ElementSidebar::elementSelected);

    swatch(palette, "Cl")->click();

    EXPECT_EQ(emittedTexts(selected), QStringList{"Cl"});
    EXPECT_EQ(palette.currentElement(), "Cl");
    EXPECT_EQ(checkedSwatches(palette), QStringList{"Cl"});
}

TEST(ElementPalette, ClearElementIsSilentWhenNothingIsChosen)
{
    ElementSidebar palette;
    QSignalSpy selected(&palette, &ElementSidebar::elementSelected);

    // With nothing chosen, clearElement emits nothing. After N is chosen, it emits "" and unchecks
    // N.
    palette.clearElement();
    EXPECT_EQ(selected.count(), 0);

    swatch(palette, "N")->click();
    palette.clearElement();
    EXPECT_EQ(emittedTexts(selected), (QStringList{"N", ""}));
    EXPECT_TRUE(checkedSwatches(palette).isEmpty());
}

TEST(ElementPalette, ElementFromTheSearchMarksTheMoreButtonOrItsSwatch)
{
    ElementSidebar palette;
    swatch(palette, "C")->click();
    QSignalSpy selected(&palette, &ElementSidebar::elementSelected);
    QPushButton* more = moreButton(palette);

    // Fe has no swatch, so C is unchecked. The more button is marked active, and its tooltip and
    // accessible description name the element.
    palette.selectElementFromSearch("Fe");
    EXPECT_TRUE(checkedSwatches(palette).isEmpty());
    EXPECT_TRUE(more->property("elementActive").toBool());
    EXPECT_EQ(more->toolTip(), "Active element: Fe");
    EXPECT_EQ(more->accessibleDescription(), "Active element: Fe");

    // N has a swatch, so choosing it from the search checks that swatch and returns the more
    // button to its resting state.
    palette.selectElementFromSearch("N");
    EXPECT_EQ(checkedSwatches(palette), QStringList{"N"});
    EXPECT_FALSE(more->property("elementActive").toBool());
    EXPECT_EQ(more->toolTip(), "Search the full periodic table");

    // Choosing the current element from the search emits it again instead of turning the tool off,
    // which differs from a second swatch click.
    palette.selectElementFromSearch("N");
    EXPECT_EQ(emittedTexts(selected), (QStringList{"Fe", "N", "N"}));
    EXPECT_EQ(palette.currentElement(), "N");
}

TEST(ElementPalette, SwatchMatchIsCaseSensitive)
{
    ElementSidebar palette;
    swatch(palette, "C")->click();

    // "CL" does not equal the "Cl" swatch symbol, so it is handled like an element that has no
    // swatch.
    palette.selectElementFromSearch("CL");

    EXPECT_TRUE(checkedSwatches(palette).isEmpty());
    EXPECT_TRUE(moreButton(palette)->property("elementActive").toBool());
}

// The popover opens under the more button and never runs off the right edge.
TEST(ElementPalette, SearchOpensBelowTheMoreButtonInsideTheScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        int paletteX;
        bool clampedToRightEdge;
    };
    // The second case puts the palette 150 px from the right edge, where a 240 px popover placed
    // under the button would spill past available.right().
    const Case cases[] = {{"room to the right", available.left() + 20, false},
                          {"near the right edge", available.right() - 150, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementSidebar palette;
        palette.move(c.paletteX, available.top() + 20);
        palette.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
        QPushButton* more = moreButton(palette);

        more->click();

        auto* popover = palette.findChild<ElementSearchPopover*>();
        ASSERT_NE(popover, nullptr);
        EXPECT_TRUE(popover->isVisible());
        EXPECT_EQ(popover->width(), 240);
        // Platforms that draw frames may push the window's contents inside them.
        const QMargins frame = popover->windowHandle()->frameMargins();
        // geometry() gives the client area. Subtracting the frame margins gives the outer top-left
        // corner that the popover was placed at.
        const QPoint placed = popover->geometry().topLeft() - QPoint(frame.left(), frame.top());
        // bottomLeft() is the button's last pixel row, at y = height - 1, so the popover's top
        // lies on that row.
        const QPoint below = more->mapToGlobal(more->rect().bottomLeft());
        EXPECT_EQ(placed.y(), below.y());
        // When clamped, the popover's left edge is available.right() - 240.
        EXPECT_EQ(placed.x(), c.clampedToRightEdge ? available.right() - 240 : below.x());
        popover->close();
    }
}

TEST(ElementPalette, ChoiceInTheSearchBecomesTheCurrentElement)
{
    ElementSidebar palette;
    palette.show();
    QSignalSpy selected(&palette, &ElementSidebar::elementSelected);
    moreButton(palette)->click();
    auto* popover = palette.findChild<ElementSearchPopover*>();
    ASSERT_NE(popover, nullptr);
    auto* field = popover->findChild<QLineEdit*>(QStringLiteral("elementSearchField"));

    // "iron" matches by name. Down makes the first result current, Return chooses it, and the
    // popover then hides.
    field->setText("iron");
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_EQ(emittedTexts(selected), QStringList{"Fe"});
    EXPECT_EQ(palette.currentElement(), "Fe");
    EXPECT_FALSE(popover->isVisible());
}

}  // namespace
