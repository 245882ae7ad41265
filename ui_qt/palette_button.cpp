/*
 * Painting helpers for a fixed-size, checkable, focusable palette button. A derived button paints
 * its face with paintToolTile, which fills and outlines the tile by checked state, adds a dashed
 * focus ring and returns the glyph colour, then draws its glyph inside glyphBox with palettePen.
 */
#include "ui_qt/palette_button.h"

#include <QButtonGroup>
#include <QPainter>

#include "ui_qt/theme.h"

namespace ui_qt {

namespace {

constexpr int kButtonSize = 40;
constexpr qreal kTileInset = 1.0;
constexpr qreal kFocusInset = 2.0;
constexpr qreal kCornerRadius = 4.0;
constexpr qreal kGlyphInset = 10.0;
constexpr qreal kFocusPenWidth = 2.0;

const QColor kCheckedFill{theme::accent};
const QColor kUncheckedFill{theme::background};
const QColor kUncheckedOutline{theme::border};
const QColor kCheckedGlyph{theme::background};
const QColor kUncheckedGlyph{theme::ink};

}  // namespace

PaletteButton::PaletteButton(const QString& name, QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(name);
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

PaletteButton::~PaletteButton() = default;

QSize PaletteButton::sizeHint() const
{
    return {kButtonSize, kButtonSize};
}

QRectF PaletteButton::tileRect() const
{
    // For the 40 by 40 size hint the tile runs from 1 to 39, 38 pixels wide.
    return QRectF(rect()).adjusted(kTileInset, kTileInset, -kTileInset, -kTileInset);
}

void PaletteButton::paintTile(QPainter& painter, const QColor& fill, const QColor& outline) const
{
    painter.setPen(palettePen(outline, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(tileRect(), kCornerRadius, kCornerRadius);
}

void PaletteButton::paintFocusFrame(QPainter& painter, const QColor& fill) const
{
    if (!hasFocus()) {
        return;
    }
    // The ring colour is checked against the fill: on a checked tile, accent against accent gives
    // a ratio of 1, so ink is used whenever the theme's minimum is above 1.
    painter.setPen(palettePen(accentColorFor(fill), kFocusPenWidth, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // Inset 2 puts the ring just inside the tile edge: 36 pixels wide on a 40-pixel button.
    const QRectF frame = QRectF(rect()).adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
}

QColor PaletteButton::paintToolTile(QPainter& painter) const
{
    const QColor fill = isChecked() ? kCheckedFill : kUncheckedFill;
    // A checked tile is outlined in its own fill colour, so it shows no separate border.
    paintTile(painter, fill, isChecked() ? kCheckedFill : kUncheckedOutline);
    paintFocusFrame(painter, fill);
    return isChecked() ? kCheckedGlyph : kUncheckedGlyph;
}

QRectF PaletteButton::glyphBox() const
{
    // On a 40 by 40 button the glyph gets the 20 by 20 square from (10, 10).
    return QRectF(rect()).adjusted(kGlyphInset, kGlyphInset, -kGlyphInset, -kGlyphInset);
}

void uncheckInExclusiveGroup(QButtonGroup& group, QAbstractButton& button)
{
    // Exclusivity must be off for the uncheck to take effect; turning it back on afterwards leaves
    // the group with nothing checked.
    group.setExclusive(false);
    button.setChecked(false);
    group.setExclusive(true);
}

QPen palettePen(const QColor& color, qreal width, Qt::PenStyle style)
{
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace ui_qt
