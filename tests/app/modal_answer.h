#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace app_test {

// Clicks the button with this text on the next message box that runs modally, or
// closes it without a button for an empty text. Polls, since the box only appears
// once the code under test reaches it.
inline void answerNextMessageBox(const QString& buttonText)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, buttonText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->deleteLater();
        poll->stop();
        if (buttonText.isEmpty()) {
            box->done(-1);
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        box->done(-1);
    });
    poll->start(10);
}

} // namespace app_test
