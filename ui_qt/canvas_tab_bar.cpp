#include "ui_qt/canvas_tab_bar.h"

#include <QStyleOptionTab>

namespace ui_qt {

namespace {

// A tab's size before any tab was measured; only the order of the tabs matters
// while the layout is deferred.
constexpr QSize kPlaceholderTabSize(120, 32);

}  // namespace

void CanvasTabBar::setLayoutDeferred(bool deferred)
{
    if (deferred == layoutDeferred)
        return;
    if (deferred)
        deferredTabSize = count() > 0 ? QTabBar::tabSizeHint(0) : kPlaceholderTabSize;
    layoutDeferred = deferred;
    // Renaming a tab to its own name marks the layout stale without changing
    // anything else, so the next layout measures every tab for real.
    if (!deferred && count() > 0)
        setTabText(0, tabText(0));
}

QSize CanvasTabBar::tabSizeHint(int index) const
{
    return layoutDeferred ? deferredTabSize : QTabBar::tabSizeHint(index);
}

QSize CanvasTabBar::minimumTabSizeHint(int index) const
{
    return layoutDeferred ? deferredTabSize : QTabBar::minimumTabSizeHint(index);
}

void CanvasTabBar::initStyleOption(QStyleOptionTab* option, int tabIndex) const
{
    if (!layoutDeferred) {
        QTabBar::initStyleOption(option, tabIndex);
        return;
    }
    option->rect = tabRect(tabIndex);
    option->shape = shape();
}

CanvasTabWidget::CanvasTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new CanvasTabBar(this));
}

CanvasTabBar* CanvasTabWidget::canvasTabBar() const
{
    return static_cast<CanvasTabBar*>(tabBar());
}

}  // namespace ui_qt
