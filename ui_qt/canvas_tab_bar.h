#pragma once

#include <QSize>
#include <QTabBar>
#include <QTabWidget>

namespace ui_qt {

// The tab bar of the canvases. Qt lays the whole bar out again, measuring every
// tab through the style, for each tab added, renamed or given its close button, so
// adding a thousand tabs one by one costs a thousand times a thousand measures.
// While its layout is deferred, every tab measures as one tab did when the deferral
// began and carries only its place to the style, so a tab added costs nothing per
// tab already there; ending the deferral lays the bar out once with real measures.
class CanvasTabBar : public QTabBar {
    Q_OBJECT

public:
    using QTabBar::QTabBar;

    void setLayoutDeferred(bool deferred);
    QSize tabSizeHint(int index) const override;

protected:
    QSize minimumTabSizeHint(int index) const override;
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override;

private:
    bool layoutDeferred = false;
    QSize deferredTabSize;
};

// A tab widget whose bar is a CanvasTabBar.
class CanvasTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit CanvasTabWidget(QWidget* parent = nullptr);
    CanvasTabBar* canvasTabBar() const;
};

}  // namespace ui_qt
