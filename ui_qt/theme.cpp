#include "ui_qt/theme.h"

#include <QBrush>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui_qt {
namespace {

// Sizes of the application style sheet, in pixels.
constexpr int kBaseFontPixels = 14;
constexpr int kToolBarSpacing = 8;
constexpr int kToolButtonMinimumSize = 40;
constexpr int kToolButtonRadius = 8;

// The tab bar's scroll buttons are tool buttons too, which the tab bar places itself
// in a strip as high as its tabs: the tool buttons' minimum size would stretch them
// past the bar, where they are clipped away with their arrows, and a rounded face
// that narrow squeezes the arrow out. They keep the style's own arrow, which a
// sized arrow rule without an image would erase.
//
// Disabled tool buttons and menu items (Undo and Redo at start, every action of a
// busy tab) would otherwise inherit the ink colour of the QWidget rule and look
// enabled, so they are greyed like disabled push buttons.
const char* const kStyleSheetTemplate = "QWidget {\n"
                                        "    background-color: %1;\n"
                                        "    color: %2;\n"
                                        "    font-family: \"%3\";\n"
                                        "    font-size: %4px;\n"
                                        "}\n"
                                        "QToolBar {\n"
                                        "    background-color: %1;\n"
                                        "    border: none;\n"
                                        "    spacing: %5px;\n"
                                        "    padding: %5px;\n"
                                        "}\n"
                                        "QToolButton {\n"
                                        "    min-width: %6px;\n"
                                        "    min-height: %6px;\n"
                                        "    border-radius: %7px;\n"
                                        "    background-color: %8;\n"
                                        "}\n"
                                        "QToolButton:focus {\n"
                                        "    border: 2px solid %9;\n"
                                        "}\n"
                                        "QTabBar QToolButton {\n"
                                        "    min-width: 0px;\n"
                                        "    min-height: 0px;\n"
                                        "    border-radius: 0px;\n"
                                        "    background-color: %8;\n"
                                        "}\n"
                                        "QPushButton:disabled {\n"
                                        "    color: %10;\n"
                                        "}\n"
                                        "QToolButton:disabled {\n"
                                        "    color: %10;\n"
                                        "}\n"
                                        "QMenu::item:disabled {\n"
                                        "    color: %10;\n"
                                        "}\n";

// WCAG 2.0 linearisation of one sRGB channel.
double linearChannel(float channel)
{
    constexpr double kLinearLimit = 0.03928;
    constexpr double kLinearSlope = 12.92;
    constexpr double kOffset = 0.055;
    constexpr double kGamma = 2.4;
    const double c = channel;
    return c <= kLinearLimit ? c / kLinearSlope : std::pow((c + kOffset) / (1.0 + kOffset), kGamma);
}

}  // namespace

QString applicationStyleSheet()
{
    return QString::fromLatin1(kStyleSheetTemplate)
        .arg(theme::background, theme::ink, theme::fontFamily)
        .arg(kBaseFontPixels)
        .arg(kToolBarSpacing)
        .arg(kToolButtonMinimumSize)
        .arg(kToolButtonRadius)
        .arg(theme::toolFace, theme::accent, theme::disabledText);
}

double relativeLuminance(const QColor& colour)
{
    constexpr double kRedWeight = 0.2126;
    constexpr double kGreenWeight = 0.7152;
    constexpr double kBlueWeight = 0.0722;
    return kRedWeight * linearChannel(colour.redF()) + kGreenWeight * linearChannel(colour.greenF()) +
           kBlueWeight * linearChannel(colour.blueF());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    constexpr double kFlare = 0.05;
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + kFlare) / (std::min(a, b) + kFlare);
}

QColor borderColorFor(const QColor& background)
{
    const QColor preferred(theme::border);
    return contrastRatio(preferred, background) >= theme::minimumContrastRatio ? preferred
                                                                               : QColor(theme::secondaryText);
}

QColor accentColorFor(const QColor& background)
{
    const QColor preferred(theme::accent);
    return contrastRatio(preferred, background) >= theme::minimumContrastRatio ? preferred : QColor(theme::ink);
}

QColor elementColor(const QString& symbol)
{
    struct ElementColour {
        QLatin1StringView symbol;
        QLatin1StringView colour;
    };
    static constexpr ElementColour kColours[] = {
        {QLatin1StringView("C"), QLatin1StringView("#2B2E33")},
        {QLatin1StringView("H"), QLatin1StringView("#FFFFFF")},
        {QLatin1StringView("O"), QLatin1StringView("#D6321E")},
        {QLatin1StringView("N"), QLatin1StringView("#2F6FED")},
        {QLatin1StringView("S"), QLatin1StringView("#D4A017")},
    };
    constexpr QLatin1StringView kOtherElements("#6E56CF");
    for (const auto& entry : kColours) {
        if (symbol == entry.symbol)
            return QColor(entry.colour);
    }
    return QColor(kOtherElements);
}

QPen elementOutlinePen(const QString& symbol)
{
    constexpr qreal kOutlineWidth = 0.5;
    if (contrastRatio(elementColor(symbol), QColor(theme::background)) >= theme::minimumContrastRatio)
        return QPen(Qt::NoPen);
    return QPen(QBrush(QColor(theme::ink)), kOutlineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QColor textColorOnFill(const QColor& fill)
{
    // Perceived brightness of the unlinearised channels: simple and good enough to
    // pick between two text colours.
    constexpr double kRedWeight = 0.299;
    constexpr double kGreenWeight = 0.587;
    constexpr double kBlueWeight = 0.114;
    constexpr double kLightFillLimit = 0.6;
    const double brightness = kRedWeight * fill.redF() + kGreenWeight * fill.greenF() + kBlueWeight * fill.blueF();
    return brightness > kLightFillLimit ? QColor(theme::ink) : QColor(Qt::white);
}

void setPinnedFont(QWidget* widget, const QFont& font)
{
    widget->setFont(font);
    widget->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3;")
                              .arg(font.family())
                              .arg(font.pointSize())
                              .arg(font.weight()));
}

}  // namespace ui_qt
