/*
 * Tests for the bond sidebar, which holds a selection tool button, one checkable tile per drawable
 * bond type and a ring template button, and reports choices through five signals. PaletteSignals
 * spies on all five, so a test can check both the signal it expects and that nothing else fired.
 * Choosing a tile unchecks the others, and a second click on the active bond or ring clears it
 * without checking another button. The selection tool clears both and announces itself on every
 * click. The shell setters change checked state without emitting anything.
 */
#include "ui_qt/bond_palette.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using core::BondType;
using ui_qt::BondIconButton;
using ui_qt::BondSidebar;

// Finds the tile by its bond type rather than by object name; null when no tile offers it.
BondIconButton* bondButton(const BondSidebar& palette, BondType type)
{
    for (BondIconButton* button : palette.findChildren<BondIconButton*>()) {
        if (button->bondType() == type) {
            return button;
        }
    }
    return nullptr;
}

QAbstractButton* namedButton(const BondSidebar& palette, const char* objectName)
{
    return palette.findChild<QAbstractButton*>(QString::fromLatin1(objectName));
}

// Records every signal of the palette in the order it arrives.
struct PaletteSignals {
    explicit PaletteSignals(BondSidebar& palette)
        : bondSelected(&palette, &BondSidebar::bondTypeSelected),
          bondCleared(&palette, &BondSidebar::bondSelectionCleared),
          selectionTool(&palette, &BondSidebar::selectionToolChosen),
          ringChosen(&palette, &BondSidebar::ringTemplateChosen),
          ringCleared(&palette, &BondSidebar::ringTemplateCleared)
    {}

    // The sum of all five counts, used to show that a click raised only the signals the test
    // counted separately.
    int total() const
    {
        return bondSelected.count() + bondCleared.count() + selectionTool.count() + ringChosen.count() +
               ringCleared.count();
    }

    QSignalSpy bondSelected;
    QSignalSpy bondCleared;
    QSignalSpy selectionTool;
    QSignalSpy ringChosen;
    QSignalSpy ringCleared;
};

TEST(BondPalette, StartsWithTheSelectionToolAndOffersFiveBondsInOrder)
{
    BondSidebar palette;

    QList<BondType> offered;
    QStringList names;
    // Relies on findChildren returning the tiles in the order they were added, which this test
    // pins to the display order.
    for (const BondIconButton* button : palette.findChildren<BondIconButton*>()) {
        offered << button->bondType();
        names << button->toolTip();
        EXPECT_EQ(button->accessibleName(), button->toolTip());
        EXPECT_EQ(button->sizeHint(), QSize(40, 40));
        EXPECT_TRUE(button->isCheckable());
    }
    // Only five types get tiles; Aromatic has a display name but no tile.
    EXPECT_EQ(offered, (QList<BondType>{BondType::Single, BondType::Double, BondType::Triple, BondType::Wedge,
                                        BondType::Hash}));
    EXPECT_EQ(names, (QStringList{"Single bond", "Double bond", "Triple bond", "Wedge (front)", "Hash (back)"}));
    EXPECT_TRUE(namedButton(palette, "selectionToolButton")->isChecked());
    EXPECT_EQ(namedButton(palette, "selectionToolButton")->toolTip(), "Select");
    EXPECT_EQ(namedButton(palette, "ringTemplateButton")->toolTip(), "Benzene ring");
    EXPECT_FALSE(palette.activeBondType().has_value());
    EXPECT_FALSE(palette.ringTemplateMode());
}

TEST(BondPalette, SecondClickOnTheActiveBondTurnsItOff)
{
    BondSidebar palette;
    PaletteSignals spy(palette);
    BondIconButton* doubleButton = bondButton(palette, BondType::Double);

    // The first click selects Double and unchecks the default selection tool.
    doubleButton->click();
    ASSERT_EQ(spy.bondSelected.count(), 1);
    EXPECT_EQ(spy.bondSelected.at(0).at(0).value<BondType>(), BondType::Double);
    EXPECT_EQ(palette.activeBondType(), BondType::Double);
    EXPECT_TRUE(doubleButton->isChecked());
    EXPECT_FALSE(namedButton(palette, "selectionToolButton")->isChecked());

    // A second click clears the bond without checking the selection tool, so no button is left
    // checked.
    doubleButton->click();
    EXPECT_EQ(spy.bondCleared.count(), 1);
    EXPECT_EQ(spy.total(), 2);
    EXPECT_FALSE(palette.activeBondType().has_value());
    for (const QAbstractButton* button : palette.findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(button->isChecked()) << button->toolTip().toStdString();
    }
}

TEST(BondPalette, ChoosingAnotherBondReplacesTheActiveOne)
{
    BondSidebar palette;
    bondButton(palette, BondType::Double)->click();
    // The spy starts after the first choice, so only the switch is counted: one selection signal
    // and no clear for the replaced bond.
    PaletteSignals spy(palette);

    bondButton(palette, BondType::Wedge)->click();

    ASSERT_EQ(spy.bondSelected.count(), 1);
    EXPECT_EQ(spy.total(), 1);
    EXPECT_EQ(spy.bondSelected.at(0).at(0).value<BondType>(), BondType::Wedge);
    EXPECT_FALSE(bondButton(palette, BondType::Double)->isChecked());
    EXPECT_TRUE(bondButton(palette, BondType::Wedge)->isChecked());
}

TEST(BondPalette, RingTemplateTurnsTheBondToolOffAndTogglesItself)
{
    BondSidebar palette;
    bondButton(palette, BondType::Triple)->click();
    PaletteSignals spy(palette);
    QAbstractButton* ring = namedButton(palette, "ringTemplateButton");

    // Choosing the ring while Triple is active emits only ringTemplateChosen; the bond is turned
    // off without bondSelectionCleared.
    ring->click();
    EXPECT_EQ(spy.ringChosen.count(), 1);
    EXPECT_EQ(spy.total(), 1);
    EXPECT_TRUE(palette.ringTemplateMode());
    EXPECT_FALSE(palette.activeBondType().has_value());
    EXPECT_TRUE(ring->isChecked());
    EXPECT_FALSE(bondButton(palette, BondType::Triple)->isChecked());

    ring->click();
    EXPECT_EQ(spy.ringCleared.count(), 1);
    EXPECT_EQ(spy.total(), 2);
    EXPECT_FALSE(palette.ringTemplateMode());
    EXPECT_FALSE(ring->isChecked());
}

TEST(BondPalette, BondAfterRingTemplateEndsRingMode)
{
    BondSidebar palette;
    namedButton(palette, "ringTemplateButton")->click();

    bondButton(palette, BondType::Single)->click();

    EXPECT_FALSE(palette.ringTemplateMode());
    EXPECT_EQ(palette.activeBondType(), BondType::Single);
}

TEST(BondPalette, SelectionToolAlwaysAnnouncesItselfAndClearsEveryTool)
{
    BondSidebar palette;
    PaletteSignals spy(palette);
    QAbstractButton* select = namedButton(palette, "selectionToolButton");

    // The tool starts checked, yet clicking it still emits selectionToolChosen and leaves it
    // checked.
    select->click();
    EXPECT_EQ(spy.selectionTool.count(), 1);
    EXPECT_TRUE(select->isChecked());

    namedButton(palette, "ringTemplateButton")->click();
    select->click();
    EXPECT_EQ(spy.selectionTool.count(), 2);
    EXPECT_FALSE(palette.ringTemplateMode());
    EXPECT_FALSE(palette.activeBondType().has_value());
    EXPECT_TRUE(select->isChecked());
    EXPECT_FALSE(namedButton(palette, "ringTemplateButton")->isChecked());
}

TEST(BondPalette, ShellSettersChangeCheckedStateSilently)
{
    BondSidebar palette;
    QAbstractButton* select = namedButton(palette, "selectionToolButton");
    QAbstractButton* ring = namedButton(palette, "ringTemplateButton");
    ring->click();
    PaletteSignals spy(palette);

    // clearRingTemplate unchecks the ring without checking the selection tool; none of the setter
    // calls below emit anything, and repeating setSelectionToolChecked(true) leaves the state
    // unchanged.
    palette.clearRingTemplate();
    EXPECT_FALSE(palette.ringTemplateMode());
    EXPECT_FALSE(ring->isChecked());
    EXPECT_FALSE(select->isChecked());

    palette.setSelectionToolChecked(true);
    EXPECT_TRUE(select->isChecked());
    palette.setSelectionToolChecked(true);
    EXPECT_TRUE(select->isChecked());

    palette.setSelectionToolChecked(false);
    EXPECT_FALSE(select->isChecked());
    EXPECT_EQ(spy.total(), 0);
}

TEST(BondPalette, DisplayNamesCoverAllSixTypesAndNothingElse)
{
    EXPECT_EQ(ui_qt::bondTypeDisplayName(BondType::Aromatic), "Aromatic bond");
    // A value outside the six named types gets an empty display name and tooltip, and its tile
    // still renders to a non-null pixmap.
    const auto unknown = static_cast<BondType>(6);
    EXPECT_TRUE(ui_qt::bondTypeDisplayName(unknown).isEmpty());

    BondIconButton button(unknown, nullptr);
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_FALSE(button.grab().isNull());
}

TEST(BondPalette, CheckedTileIsAccentFilledWithWhiteGlyph)
{
    BondSidebar palette;
    BondIconButton* single = bondButton(palette, BondType::Single);
    // (4, 4) samples the tile fill near the corner and (20, 20) the centre of the 40×40 tile, on
    // the glyph.
    const QPoint tileCorner(4, 4);
    const QPoint glyphCentre(20, 20);

    const QImage unchecked = single->grab().toImage();
    EXPECT_EQ(unchecked.pixelColor(tileCorner), QColor("#FFFFFF"));
    EXPECT_EQ(unchecked.pixelColor(glyphCentre), QColor("#1A1D21"));

    // Checking swaps the colours: accent fill with a white glyph.
    single->click();
    const QImage checked = single->grab().toImage();
    EXPECT_EQ(checked.pixelColor(tileCorner), QColor("#2F6FED"));
    EXPECT_EQ(checked.pixelColor(glyphCentre), QColor("#FFFFFF"));
}

}  // namespace
