#pragma once

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>

namespace ui_qt {

// A set of grid cells that also keeps the box they span: an edit changes labels in
// one corner of a drawing, and asking about a cell outside the box, as most of the
// drawing's bonds do after it, then costs no hash lookup.
class CellSet {
public:
    void insert(const QPoint& cell)
    {
        cells.insert(cell);
        box |= QRect(cell, QSize(1, 1));
    }
    bool contains(const QPoint& cell) const { return box.contains(cell) && cells.contains(cell); }
    void clear()
    {
        cells.clear();
        box = QRect();
    }

private:
    QSet<QPoint> cells;
    QRect box;
};

}  // namespace ui_qt
