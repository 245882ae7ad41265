/*
 * Tests the theme's colour and style helpers: the colour for each element symbol and the ink
 * outline given to some of them, contrast ratios and relative luminance, and the fallback colours
 * chosen when a border, accent or text would lack contrast. It also tests the application style
 * sheet, both as text and as applied to real widgets. Colours are compared as uppercase hex
 * strings, so only red, green and blue matter.
 */
#include "ui_qt/theme.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// Uppercase #RRGGBB with alpha dropped, to match the literals in the cases.
std::string name(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toUpper().toStdString();
}

TEST(Theme, ElementColoursMatchSymbolsExactly)
{
    struct Case {
        const char* symbol;
        const char* colour;
    };
    // Symbols are matched case-sensitively: lowercase c, two-letter symbols and the empty string
    // all get the same fallback colour.
    const Case cases[] = {{"C", "#2B2E33"},  {"H", "#FFFFFF"}, {"O", "#D6321E"},
                          {"N", "#2F6FED"},  {"S", "#D4A017"}, {"c", "#6E56CF"},
                          {"Cl", "#6E56CF"}, {"", "#6E56CF"},  {"Fe", "#6E56CF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(name(ui_qt::elementColor(QString::fromLatin1(c.symbol))), c.colour);
    }
}

TEST(Theme, OnlyElementColoursTooFaintOnWhiteGetAnInkOutline)
{
    // Only H and S get a visible pen: a solid ink line half a unit wide, with square caps and
    // bevel joins. Every other symbol tested, the empty one included, gets NoPen.
    for (const char* symbol : {"H", "S"}) {
        SCOPED_TRACE(symbol);
        const QPen pen = ui_qt::elementOutlinePen(QString::fromLatin1(symbol));
        EXPECT_EQ(pen.style(), Qt::SolidLine);
        EXPECT_EQ(pen.brush().style(), Qt::SolidPattern);
        EXPECT_EQ(name(pen.color()), "#1A1D21");
        EXPECT_DOUBLE_EQ(pen.widthF(), 0.5);
        EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
        EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
    }
    for (const char* symbol : {"C", "O", "N", "Cl", ""}) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(ui_qt::elementOutlinePen(QString::fromLatin1(symbol)).style(), Qt::NoPen);
    }
}

TEST(Theme, ContrastRatiosFollowTheWcagDefinition)
{
    const QColor white(Qt::white);
    // The ratio is (lighter + 0.05) / (darker + 0.05) of the two relative luminances, whatever the
    // argument order: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ui_qt::contrastRatio(Qt::black, white), 21.0, 1e-6);
    EXPECT_NEAR(ui_qt::contrastRatio(white, Qt::black), 21.0, 1e-6);
    EXPECT_NEAR(ui_qt::contrastRatio(QColor("#D4A017"), white), 2.38, 0.01);
    EXPECT_NEAR(ui_qt::contrastRatio(QColor("#D6321E"), white), 4.85, 0.01);
    EXPECT_NEAR(ui_qt::contrastRatio(QColor("#2F6FED"), white), 4.55, 0.01);
    EXPECT_NEAR(ui_qt::contrastRatio(QColor("#6E56CF"), white), 5.39, 0.01);
    EXPECT_NEAR(ui_qt::contrastRatio(QColor("#E2E5EA"), white), 1.26, 0.01);
    EXPECT_DOUBLE_EQ(ui_qt::relativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(ui_qt::relativeLuminance(white), 1.0);
}

TEST(Theme, BorderAndAccentFallBackWhenTheyWouldVanish)
{
    // On white the border is expected to fall back to the darker grey, and on the darkest ink to
    // the light border. An accent drawn on the accent colour itself falls back to ink.
    EXPECT_EQ(name(ui_qt::borderColorFor(Qt::white)), "#5B6472");
    EXPECT_EQ(name(ui_qt::borderColorFor(QColor("#1A1D21"))), "#E2E5EA");
    EXPECT_EQ(name(ui_qt::accentColorFor(Qt::white)), "#2F6FED");
    EXPECT_EQ(name(ui_qt::accentColorFor(QColor("#2F6FED"))), "#1A1D21");
}

TEST(Theme, ARatioOfExactlyThreeKeepsThePreferredColour)
{
    // A grey whose luminance L gives (L + 0.05) / (Laccent + 0.05) of 3 exactly
    // cannot be written in 8-bit channels, so the rule is probed on either side:
    // the darkest grey still passing and the next one failing must straddle 3.
    const QColor accent("#2F6FED");
    // Walks the greys upward from black. Dark greys pass, and the ratio falls as the grey nears
    // the accent's luminance, so the loop stops at the first failing level and the level after
    // lastPassing is known to fail.
    int lastPassing = -1;
    for (int level = 0; level <= 255; ++level) {
        if (ui_qt::contrastRatio(accent, QColor(level, level, level)) >= 3.0)
            lastPassing = level;
        else
            break;
    }
    // Fails if even black is under 3 against the accent.
    ASSERT_GE(lastPassing, 0);
    const QColor passing(lastPassing, lastPassing, lastPassing);
    // At a ratio of 3 or more, accentColorFor keeps the accent; just below 3 it switches to ink.
    EXPECT_EQ(name(ui_qt::accentColorFor(passing)), "#2F6FED");
    const QColor failing(lastPassing + 1, lastPassing + 1, lastPassing + 1);
    EXPECT_EQ(name(ui_qt::accentColorFor(failing)), "#1A1D21");
}

TEST(Theme, TextOnAFillIsInkOnlyOnLightFills)
{
    // Ink is expected on white and on the fill whose contrast with white is only 2.38; white text
    // is expected on the other fills.
    for (const char* fill : {"#FFFFFF", "#D4A017"}) {
        SCOPED_TRACE(fill);
        EXPECT_EQ(name(ui_qt::textColorOnFill(QColor(fill))), "#1A1D21");
    }
    for (const char* fill : {"#2F6FED", "#D6321E", "#2B2E33", "#6E56CF"}) {
        SCOPED_TRACE(fill);
        EXPECT_EQ(name(ui_qt::textColorOnFill(QColor(fill))), "#FFFFFF");
    }
}

TEST(Theme, StyleSheetFillsEveryPlaceholder)
{
    const QString sheet = ui_qt::applicationStyleSheet();
    // No percent sign may remain, so every %n placeholder has been replaced by arg.
    EXPECT_FALSE(sheet.contains(QLatin1Char('%')));
    const char* const expected = "QWidget {\n"
                                 "    background-color: #FFFFFF;\n"
                                 "    color: #1A1D21;\n"
                                 "    font-family: \"Inter\";\n"
                                 "    font-size: 14px;\n"
                                 "}\n"
                                 "QToolBar {\n"
                                 "    background-color: #FFFFFF;\n"
                                 "    border: none;\n"
                                 "    spacing: 8px;\n"
                                 "    padding: 8px;\n"
                                 "}\n"
                                 "QToolButton {\n"
                                 "    min-width: 40px;\n"
                                 "    min-height: 40px;\n"
                                 "    border-radius: 8px;\n"
                                 "    background-color: #F7F8FA;\n"
                                 "}\n"
                                 "QToolButton:focus {\n"
                                 "    border: 2px solid #2F6FED;\n"
                                 "}\n"
                                 "QTabBar QToolButton {\n"
                                 "    min-width: 0px;\n"
                                 "    min-height: 0px;\n"
                                 "    border-radius: 0px;\n"
                                 "    background-color: #F7F8FA;\n"
                                 "}\n"
                                 "QPushButton:disabled {\n"
                                 "    color: #A6ADB7;\n"
                                 "}\n"
                                 "QToolButton:disabled {\n"
                                 "    color: #A6ADB7;\n"
                                 "}\n"
                                 "QMenu::item:disabled {\n"
                                 "    color: #A6ADB7;\n"
                                 "}\n";
    EXPECT_EQ(sheet.toStdString(), expected);
}

TEST(Theme, DisabledToolAndPushButtonsAreGreyed)
{
    QWidget window;
    window.setStyleSheet(ui_qt::applicationStyleSheet());
    // The buttons are children of window, which deletes them.
    auto* toolButton = new QToolButton(&window);
    auto* pushButton = new QPushButton(QStringLiteral("Cancel"), &window);
    for (QWidget* button : {static_cast<QWidget*>(toolButton), static_cast<QWidget*>(pushButton)}) {
        SCOPED_TRACE(button->metaObject()->className());
        button->setEnabled(false);
        // ensurePolished applies the sheet now, without showing the window, so the disabled text
        // colour is already in the palette.
        button->ensurePolished();
        EXPECT_EQ(name(button->palette().color(QPalette::Disabled, QPalette::ButtonText)), "#A6ADB7");
    }
}

TEST(Theme, APinnedFontSurvivesTheApplicationStyleSheet)
{
    QWidget window;
    window.setStyleSheet(ui_qt::applicationStyleSheet());
    auto* plain = new QLabel(QStringLiteral("Average mass"), &window);
    plain->setFont(QFont(QStringLiteral("Inter"), 16, QFont::DemiBold));
    auto* pinned = new QLabel(QStringLiteral("Molecular mass"), &window);
    ui_qt::setPinnedFont(pinned, QFont(QStringLiteral("Inter"), 16, QFont::DemiBold));
    // Showing the window polishes the labels, which is when the sheet's font rules take effect.
    window.show();

    // The sheet's 14 px replaces a font set the ordinary way...
    EXPECT_EQ(plain->font().pixelSize(), 14);
    // ...but not a pinned one.
    EXPECT_EQ(pinned->font().family(), "Inter");
    // Checked in points, while the sheet sets pixels: a point size of 16 shows that the pinned
    // font was not replaced.
    EXPECT_EQ(pinned->font().pointSize(), 16);
    EXPECT_EQ(pinned->font().weight(), QFont::DemiBold);
}

}  // namespace
