#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace ui_qt {

// The screen under the point, else the fallback, else the primary screen; null
// only when the system has no screen at all.
QScreen* screenForPopup(const QPoint& globalPoint, QScreen* fallback = nullptr);

// Moves a popup's top-left corner so that a popup of the given size lies inside
// the area, keeping the top-left edge visible when it is too big for it.
QPoint clampIntoArea(const QPoint& topLeft, const QSize& size, const QRect& area);

}  // namespace ui_qt
