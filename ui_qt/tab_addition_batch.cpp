#include "ui_qt/tab_addition_batch.h"

#include "ui_qt/canvas_tab_bar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace ui_qt {

TabAdditionBatch::TabAdditionBatch(QTabWidget& tabs)
    : tabs(tabs), tabBarShown(!tabs.tabBar()->isHidden()), updatesEnabled(tabs.updatesEnabled())
{
    // Pages whose parent already paints nothing are not walked again when the
    // current page changes.
    tabs.setUpdatesEnabled(false);
    // A hidden tab bar only notes that its layout is stale, and the tab widget
    // does not ask it for its size.
    tabs.tabBar()->hide();
    if (auto* bar = qobject_cast<CanvasTabBar*>(tabs.tabBar()))
        bar->setLayoutDeferred(true);
}

TabAdditionBatch::~TabAdditionBatch()
{
    if (auto* bar = qobject_cast<CanvasTabBar*>(tabs.tabBar()))
        bar->setLayoutDeferred(false);
    if (tabBarShown) {
        tabs.tabBar()->show();
        // The tab widget gave the hidden bar no room; it is laid out at once, not
        // when the event loop comes round, so the bar never scrolls to fit nothing.
        QEvent layoutRequest(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&tabs, &layoutRequest);
    }
    if (updatesEnabled)
        tabs.setUpdatesEnabled(true);
}

}  // namespace ui_qt
