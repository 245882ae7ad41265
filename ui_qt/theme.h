#pragma once

#include <QColor>
#include <QFont>
#include <QLatin1StringView>
#include <QPen>
#include <QString>

class QWidget;

// The program's one light theme. Widgets take their colours from these roles and
// ask the helpers below for a colour, pen or border that stays readable on a
// given background.
namespace ui_qt::theme {

inline constexpr QLatin1StringView background{"#FFFFFF"};
inline constexpr QLatin1StringView ink{"#1A1D21"};
inline constexpr QLatin1StringView secondaryText{"#5B6472"};
inline constexpr QLatin1StringView border{"#E2E5EA"};
inline constexpr QLatin1StringView toolFace{"#F7F8FA"};
inline constexpr QLatin1StringView accent{"#2F6FED"};
inline constexpr QLatin1StringView alert{"#D6321E"};
inline constexpr QLatin1StringView disabledText{"#A6ADB7"};

// The compiled-in typeface every widget asks for.
inline constexpr QLatin1StringView fontFamily{"Inter"};

// Below this contrast ratio a mark is too faint against its background.
inline constexpr double minimumContrastRatio = 3.0;

}  // namespace ui_qt::theme

namespace ui_qt {

// The style sheet the main window applies to itself and everything under it.
QString applicationStyleSheet();

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double relativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05) of the two luminances; 1 to 21.
double contrastRatio(const QColor& first, const QColor& second);

// The usual border colour, or the secondary text colour where the usual one would
// vanish into the background.
QColor borderColorFor(const QColor& background);

// The accent colour, or ink where the accent would not stand out from the background.
QColor accentColorFor(const QColor& background);

// Colour of an element's label and swatch; the symbol is compared case-sensitively.
QColor elementColor(const QString& symbol);

// Thin ink outline for element colours too light to read on white; no pen otherwise.
QPen elementOutlinePen(const QString& symbol);

// Ink on light fills, white on dark ones.
QColor textColorOnFill(const QColor& fill);

// Gives a widget a font that the application style sheet cannot replace. That
// sheet sets a family and a size on every QWidget, which wins over setFont; a
// widget's own sheet wins over its ancestors', so the font is set there as well.
void setPinnedFont(QWidget* widget, const QFont& font);

}  // namespace ui_qt
