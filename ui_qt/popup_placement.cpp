#include "ui_qt/popup_placement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

namespace ui_qt {

QScreen* screenForPopup(const QPoint& globalPoint, QScreen* fallback)
{
    if (QScreen* screen = QGuiApplication::screenAt(globalPoint)) {
        return screen;
    }
    return fallback ? fallback : QGuiApplication::primaryScreen();
}

QPoint clampIntoArea(const QPoint& topLeft, const QSize& size, const QRect& area)
{
    // right() and bottom() are the area's last pixels, as the toolkit counts them.
    const int x = std::max(area.left(), std::min(area.right() - size.width(), topLeft.x()));
    const int y = std::max(area.top(), std::min(area.bottom() - size.height(), topLeft.y()));
    return {x, y};
}

}  // namespace ui_qt
