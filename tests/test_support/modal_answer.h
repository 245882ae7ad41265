#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace test_support {

// While it lives, clicks the button with this text on the next message box that
// runs modally, or closes it without a button for an empty text. It polls, since
// the box only appears once the code under test reaches it, and stops polling when
// it goes out of scope, so a box that a later test shows is never answered by it.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(const QString& buttonText)
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, buttonText] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            answer(*box, buttonText);
        });
        poll.start(kPollMs);
    }

    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

private:
    static constexpr int kPollMs = 10;

    static void answer(QMessageBox& box, const QString& buttonText)
    {
        if (!buttonText.isEmpty()) {
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == buttonText) {
                    button->click();
                    return;
                }
            }
        }
        box.done(-1);
    }

    QTimer poll;
};

}  // namespace test_support
