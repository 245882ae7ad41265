#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPen>
#include <QRectF>

class QButtonGroup;
class QPainter;

namespace ui_qt {

// The 40 by 40 self-painted tile both palettes are made of: checkable, reachable
// by Tab, fixed in size, with its name as tool tip and accessible name.
class PaletteButton : public QAbstractButton {
public:
    PaletteButton(const QString& name, QWidget* parent);
    ~PaletteButton() override;

    QSize sizeHint() const override;

protected:
    // The tile: the button's rectangle inset by 1, rounded.
    QRectF tileRect() const;
    void paintTile(QPainter& painter, const QColor& fill, const QColor& outline) const;
    // Dashed ring just inside the tile, drawn only while the button has focus.
    void paintFocusFrame(QPainter& painter, const QColor& fill) const;

    // The tool tile of the bond palette (accent when checked, white otherwise)
    // with its focus frame; returns the colour of the glyph drawn on top.
    QColor paintToolTile(QPainter& painter) const;
    // Where a tool glyph goes: the button's rectangle inset by 10.
    QRectF glyphBox() const;
};

// Leaves no button of an exclusive group checked: an exclusive group refuses to
// uncheck its checked button directly.
void uncheckInExclusiveGroup(QButtonGroup& group, QAbstractButton& button);

// A pen of the given colour and width with square caps and bevel joins, as every
// line of the palettes is drawn.
QPen palettePen(const QColor& color, qreal width, Qt::PenStyle style = Qt::SolidLine);

}  // namespace ui_qt
