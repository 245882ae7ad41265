#pragma once

class QTabWidget;

namespace ui_qt {

// Lets many tabs be added to a tab widget at a cost that grows with their number.
// For every tab added, renamed or made current, Qt lays the whole tab bar out again
// and walks every page to switch its painting off and on, so a thousand tabs added
// one by one cost a thousand times a thousand. While a batch lives, the tab bar is
// hidden, a CanvasTabBar defers its measuring, and the pages do not paint; all of
// it comes back once, when the batch ends. Nothing is painted in between as long
// as no events are processed.
class TabAdditionBatch {
public:
    explicit TabAdditionBatch(QTabWidget& tabs);
    ~TabAdditionBatch();

    TabAdditionBatch(const TabAdditionBatch&) = delete;
    TabAdditionBatch& operator=(const TabAdditionBatch&) = delete;

private:
    QTabWidget& tabs;
    bool tabBarShown;
    bool updatesEnabled;
};

}  // namespace ui_qt
