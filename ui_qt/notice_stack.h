#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui_qt {

class NoticeWindow;

// The notices of one action (everything shown before the event loop runs again),
// laid out one below another over their parent window so that none hides another.
// The first notice of a later action closes those of earlier ones: they told of
// what is over, and would otherwise pile up behind the new ones.
class NoticeStack : public QObject {
    Q_OBJECT

public:
    // Shows the notice in the stack of its parent, made on first use.
    static void present(QWidget* parent, NoticeWindow* notice);

private:
    explicit NoticeStack(QWidget* parent);
    void add(NoticeWindow* notice);
    void arrange();

    QWidget* owner;
    QList<QPointer<NoticeWindow>> notices;
    bool actionOpen = false;
};

}  // namespace ui_qt
