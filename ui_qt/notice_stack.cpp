/*
 * Keeps the notice windows of one parent in a column centred over its window. Notices added in the
 * same turn of the event loop stack up together. The first notice of a later turn closes and drops
 * the earlier ones. present finds or creates the one stack that is a direct child of the parent,
 * so that parent's notices share it.
 */
#include "ui_qt/notice_stack.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "ui_qt/notice_window.h"

namespace ui_qt {
namespace {

constexpr int kNoticeSpacing = 8;

}  // namespace

NoticeStack::NoticeStack(QWidget* parent) : QObject(parent), owner(parent) {}

void NoticeStack::present(QWidget* parent, NoticeWindow* notice)
{
    // Direct children only, so a stack belonging to a child widget is never reused for this
    // parent.
    auto* stack = parent->findChild<NoticeStack*>(QString(), Qt::FindDirectChildrenOnly);
    if (!stack) {
        stack = new NoticeStack(parent);
    }
    stack->add(notice);
}

void NoticeStack::add(NoticeWindow* notice)
{
    if (!actionOpen) {
        for (const QPointer<NoticeWindow>& earlier : std::as_const(notices)) {
            if (earlier) {
                earlier->close();
            }
        }
        notices.clear();
        actionOpen = true;
        // The action is over once the event loop runs again.
        QTimer::singleShot(0, this, [this] { actionOpen = false; });
    }
    notices.append(notice);
    // Sized before arranging, because arrange reads each notice's frame geometry.
    notice->adjustSize();
    arrange();
    notice->show();
}

// A column of the open notices, centred over the parent window and kept inside
// the screen's free area as far as it fits.
void NoticeStack::arrange()
{
    // Notices already destroyed count in neither the height nor the placement.
    notices.removeAll(nullptr);
    int columnHeight = 0;
    for (const QPointer<NoticeWindow>& notice : std::as_const(notices)) {
        columnHeight += notice->frameGeometry().height();
    }
    columnHeight += kNoticeSpacing * static_cast<int>(notices.size() - 1);

    const QRect over = owner->window()->frameGeometry();
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : over;
    int top = over.center().y() - columnHeight / 2;
    // E.g. with free rows 0 to 1079, a 300-pixel column and the parent centred at 1000: top 850
    // becomes 780.
    top = std::max(free.top(), std::min(top, free.bottom() + 1 - columnHeight));
    for (const QPointer<NoticeWindow>& notice : std::as_const(notices)) {
        const QSize size = notice->frameGeometry().size();
        const int left =
            std::max(free.left(), std::min(over.center().x() - size.width() / 2, free.right() + 1 - size.width()));
        notice->move(left, top);
        top += size.height() + kNoticeSpacing;
    }
}

}  // namespace ui_qt
