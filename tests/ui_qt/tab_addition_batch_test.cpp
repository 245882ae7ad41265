#include "ui_qt/tab_addition_batch.h"

#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"

#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The tabs a batch adds come out as the same bar as tabs added one by one: every
// tab measured by its own name, each with its close button, the last one current.
TEST(TabAdditionBatch, LeavesTheBarAsTabsAddedOneByOne)
{
    const QStringList names = {"C", "a much longer structure name", "N", "benzene"};
    ui_qt::MainWindow batched;
    ui_qt::MainWindow plain;
    batched.resize(1600, 1000);
    plain.resize(1600, 1000);
    batched.show();
    plain.show();

    {
        const ui_qt::TabAdditionBatch batch(*batched.tabs);
        for (const QString& name : names)
            batched.addCanvasTab(name);
        EXPECT_TRUE(batched.tabs->tabBar()->isHidden());
        EXPECT_FALSE(batched.tabs->updatesEnabled());
    }
    for (const QString& name : names)
        plain.addCanvasTab(name);

    QTabBar& bar = *batched.tabs->tabBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(batched.tabs->updatesEnabled());
    ASSERT_EQ(bar.count(), plain.tabs->count());
    EXPECT_EQ(batched.tabs->currentIndex(), bar.count() - 1);
    for (int i = 0; i < bar.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.tabText(i), plain.tabs->tabText(i));
        EXPECT_EQ(bar.tabRect(i), plain.tabs->tabBar()->tabRect(i));
        EXPECT_TRUE(bar.tabButton(i, QTabBar::LeftSide) || bar.tabButton(i, QTabBar::RightSide));
    }
    EXPECT_GT(bar.tabRect(2).width(), bar.tabRect(3).width()) << "each tab is measured by its name";
}

}  // namespace
