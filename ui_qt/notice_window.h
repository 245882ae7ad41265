#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QPlainTextEdit;

namespace ui_qt {

// How a notice reads: something was refused, something was changed on the user's
// behalf, or plain information. Any other value reads as information.
enum class NoticeTone : int {
    Refused = 0,
    Changed = 1,
    Informational = 2
};

// A small non-modal window carrying one message, with an optional Details section.
// All texts are shown as plain text: they may quote file names and file contents.
class NoticeWindow : public QDialog {
    Q_OBJECT

public:
    NoticeWindow(QWidget* parent, const QString& title, const QString& text, NoticeTone tone,
                 const QString& details);
    ~NoticeWindow() override;

    NoticeTone tone() const { return tone_; }
    const QString& text() const { return text_; }
    const QString& details() const { return details_; }
    // Null when the notice has no details.
    QPlainTextEdit* detailsView() const { return detailsView_; }

private:
    void setDetailsShown(bool shown);

    NoticeTone tone_;
    QString text_;
    QString details_;
    QPlainTextEdit* detailsView_ = nullptr;
};

// Shows a notice that deletes itself when closed and returns at once.
NoticeWindow* showNotice(QWidget* parent, const QString& title, const QString& text, NoticeTone tone,
                         const QString& details);

// The 16 by 16 icon of a tone, drawn for the given device pixel ratio.
QPixmap noticeToneIcon(NoticeTone tone, double devicePixelRatio);

}  // namespace ui_qt
