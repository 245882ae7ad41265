/*
 * Tests FormulaLabel, which splits a formula into normal, subscript and superscript pieces, places
 * them side by side from x = 0 and, when they exceed the maximum formula width, cuts them and
 * appends an ellipsis. Each test builds a label through LabelFixture with a 20-pixel font. It then
 * compares placedRuns (written out by placedNotation), displayedRuns, elided and the size hints
 * with widths measured from the label's own font and scriptFont. Width limits are built from those
 * same measurements, so the expected cut point follows from arithmetic rather than from fixed
 * pixel counts.
 */
#include "ui_qt/formula_label.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using ui_qt::FormulaRunKind;

// The single character the label appends where it cuts; expected notations and width limits are
// written with it.
const QString kEllipsis(QChar(0x2026));

// "text_" for a subscript, "text^" for a superscript, pieces joined by "|".
std::string placedNotation(const ui_qt::FormulaLabel& label)
{
    QString text;
    for (const auto& piece : label.placedRuns()) {
        text += piece.text;
        if (piece.kind == FormulaRunKind::Subscript)
            text += QLatin1Char('_');
        else if (piece.kind == FormulaRunKind::Superscript)
            text += QLatin1Char('^');
        // A bar follows every piece, the last one too, so each expected string ends in "|".
        text += QLatin1Char('|');
    }
    return text.toStdString();
}

// A label with a pixel-sized font and helpers that measure as the label does.
struct LabelFixture {
    ui_qt::FormulaLabel label;
    LabelFixture()
    {
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(20);
        label.setFont(font);
    }
    // Both helpers measure with the label's current fonts, so they follow any setFont call; the
    // advances are fractional, which is why limitTo rounds up.
    double normal(const QString& text) const { return QFontMetricsF(label.font()).horizontalAdvance(text); }
    double script(const QString& text) const { return QFontMetricsF(label.scriptFont()).horizontalAdvance(text); }
    // Rounding up adds less than any character's advance, so exactly the measured
    // pieces fit.
    void limitTo(double width) { label.setMaximumFormulaWidth(static_cast<int>(std::ceil(width))); }
};

TEST(FormulaLabel, AFormulaThatFitsIsPlacedWholeSideBySide)
{
    LabelFixture f;
    f.label.setMaximumFormulaWidth(288);
    f.label.setFormula("C6H5NH3+");

    EXPECT_FALSE(f.label.elided());
    EXPECT_EQ(f.label.text(), "C6H5NH3+");
    // Counts become subscripts and the trailing charge sign a superscript; the letters "NH" stay
    // one normal piece.
    EXPECT_EQ(placedNotation(f.label), "C|6_|H|5_|NH|3_|+^|");
    ASSERT_EQ(f.label.displayedRuns().size(), f.label.runs().size());
    const auto& placed = f.label.placedRuns();
    // Each piece starts where the previous advances end: piece 1 after "C", piece 2 after "C" plus
    // the script-font "6".
    EXPECT_DOUBLE_EQ(placed[0].x, 0.0);
    EXPECT_NEAR(placed[1].x, f.normal("C"), 1e-9);
    EXPECT_NEAR(placed[2].x, f.normal("C") + f.script("6"), 1e-9);
    // The superscript "+" is measured in the script font, like the counts.
    const double width = f.normal("C") + f.script("6") + f.normal("H") + f.script("5") + f.normal("NH") +
                         f.script("3") + f.script("+");
    // The width hint is the ceiling of the summed fractional advances.
    EXPECT_EQ(f.label.sizeHint().width(), static_cast<int>(std::ceil(width)));
    // The minimum hint equals the hint, so the label asks for its whole laid-out width.
    EXPECT_EQ(f.label.minimumSizeHint(), f.label.sizeHint());
    // Superscripts sit above the normal text's cap, so the baseline leaves room for them.
    EXPECT_GE(f.label.baseline(), QFontMetricsF(f.label.font()).ascent());
}

TEST(FormulaLabel, ACountAtTheCutIsDroppedWholeNotShortened)
{
    LabelFixture f;
    // Room for "C1" but not for "C12".
    f.limitTo(f.normal("CH") + f.script("3") + f.normal("C") + f.script("1") + f.normal(kEllipsis));
    f.label.setFormula("CH3C12H25");
    // Rounding up the limit adds less than one pixel, and "12" is more than one pixel wider than
    // "1", so the limit cannot fit "12" by accident.
    ASSERT_LT(f.script("1") + 1.0, f.script("12"));

    EXPECT_TRUE(f.label.elided());
    // Although "1" alone would fit, the count is dropped entirely and the ellipsis follows "C"
    // directly.
    EXPECT_EQ(placedNotation(f.label), "CH|3_|C|" + kEllipsis.toStdString() + "|");
    // Unlike placedRuns, displayedRuns joins the ellipsis onto the last normal text.
    EXPECT_EQ(f.label.displayedRuns().back().text, "C" + kEllipsis);
    // The hint covers only what was placed, not the room left unused by the dropped count.
    EXPECT_EQ(f.label.sizeHint().width(),
              static_cast<int>(std::ceil(f.normal("CH") + f.script("3") + f.normal("C") + f.normal(kEllipsis))));
}

TEST(FormulaLabel, NormalTextIsCutCharacterByCharacter)
{
    LabelFixture f;
    // The limit leaves room for one letter after "C2" plus the ellipsis, so "Cl" must be split
    // between its letters.
    f.limitTo(f.normal("C") + f.script("2") + f.normal("C") + f.normal(kEllipsis));
    f.label.setFormula("C2Cl4Br6");
    ASSERT_LT(f.normal("Cl"), f.label.maximumFormulaWidth());

    EXPECT_TRUE(f.label.elided());
    EXPECT_EQ(placedNotation(f.label), "C|2_|C|" + kEllipsis.toStdString() + "|");
}

TEST(FormulaLabel, AnIsotopeNumberWhoseElementWasCutIsRemoved)
{
    LabelFixture f;
    // There is room for the isotope number "13" but not for its element "C".
    f.limitTo(f.normal("C") + f.script("6") + f.script("13") + f.normal(kEllipsis));
    f.label.setFormula("C6[13C]H4");

    EXPECT_TRUE(f.label.elided());
    EXPECT_EQ(placedNotation(f.label), "C|6_|" + kEllipsis.toStdString() + "|");
    // The ellipsis starts right after the "6", so no space is kept for the removed isotope number.
    EXPECT_NEAR(f.label.placedRuns().back().x, f.normal("C") + f.script("6"), 1e-9);
}

TEST(FormulaLabel, ScriptFontIsRegularAndAboutSixtyPercentSmaller)
{
    struct Case {
        int pixelSize;
        int scriptPixelSize;
    };
    // 20 pixels gives 12, 60 percent; the small sizes show the result is whole pixels and never
    // below 1.
    const Case cases[] = {{20, 12}, {1, 1}, {2, 1}, {3, 2}};
    ui_qt::FormulaLabel label;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelSize);
        // A Medium input weight shows the script font is set to Normal whatever the label's
        // weight.
        QFont font(QStringLiteral("Inter"), -1, QFont::Medium);
        font.setPixelSize(c.pixelSize);
        label.setFont(font);
        EXPECT_EQ(label.scriptFont().pixelSize(), c.scriptPixelSize);
        EXPECT_EQ(label.scriptFont().weight(), QFont::Normal);
    }
    // A point-sized font gives a point-sized script font: 14 points gives 9.
    label.setFont(QFont(QStringLiteral("Inter"), 14, QFont::Medium));
    EXPECT_EQ(label.scriptFont().pointSize(), 9);
}

TEST(FormulaLabel, AFontChangeLaysTheFormulaOutAgain)
{
    LabelFixture f;
    f.label.setMaximumFormulaWidth(1000);
    // A width of 1000 leaves room for the whole formula, so nothing is elided at either size.
    f.label.setFormula("C6H6");
    const int narrow = f.label.sizeHint().width();

    QFont larger = f.label.font();
    larger.setPixelSize(40);
    f.label.setFont(larger);
    EXPECT_GT(f.label.sizeHint().width(), narrow);
    // The helpers now read the 40-pixel fonts, so the expected width is measured after the change.
    EXPECT_EQ(f.label.sizeHint().width(),
              static_cast<int>(std::ceil(f.normal("C") + f.normal("H") + 2 * f.script("6"))));
}

}  // namespace
