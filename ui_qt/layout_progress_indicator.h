#pragma once

#include <QPointer>
#include <QWidget>

namespace ui_qt {

// The card a busy tab shows over its canvas while a layout job runs. It knows
// nothing of jobs: Cancel (or Escape delivered to the card) only asks for
// cancellation, and whoever showed the card hides it again.
class LayoutProgressIndicator : public QWidget {
    Q_OBJECT

public:
    // A child of the target, hidden, centred over the target's visible area: the
    // viewport when the target scrolls, as the canvas does.
    explicit LayoutProgressIndicator(QWidget* target);
    ~LayoutProgressIndicator() override;

    void centreOverTarget();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A scroll area may swap its viewport; the guard keeps a stale one from being used.
    QPointer<QWidget> watched_;
};

}  // namespace ui_qt
