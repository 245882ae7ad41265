#include "ui_qt/notice_stack.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui_qt/notice_window.h"

namespace {

using ui_qt::NoticeTone;
using Notices = QList<QPointer<ui_qt::NoticeWindow>>;

// The notices of one action: everything shown before the event loop runs again.
Notices showAction(QWidget& parent, const QStringList& titles)
{
    Notices shown;
    for (const QString& title : titles) {
        shown.append(
            ui_qt::showNotice(&parent, title, "What happened, in a sentence or two.", NoticeTone::Changed, ""));
    }
    return shown;
}

void endAction()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class NoticeStackTest : public ::testing::Test {
protected:
    NoticeStackTest()
    {
        parent.resize(1000, 700);
        parent.show();
    }

    QWidget parent;
};

// An export that changed the structure and dropped formatting shows both notices at
// once, one below the other, neither covering the other.
TEST_F(NoticeStackTest, NoticesOfOneActionAreAllShownAndNoneCoversAnother)
{
    const Notices notices =
        showAction(parent, {"The Format Changed This Structure", "Some Formatting Was Not Preserved",
                            "No Room Left For the Import"});
    for (int i = 0; i < notices.size(); ++i) {
        ASSERT_FALSE(notices[i].isNull());
        EXPECT_TRUE(notices[i]->isVisible());
        for (int j = 0; j < i; ++j) {
            EXPECT_FALSE(notices[i]->frameGeometry().intersects(notices[j]->frameGeometry()))
                << "notice " << i << " covers notice " << j;
            EXPECT_GT(notices[i]->y(), notices[j]->y()) << "in the order they were shown";
        }
    }
    endAction();
}

// The notices of the next action replace those of the one before, whether the user
// closed them or not.
TEST_F(NoticeStackTest, TheNextActionClosesTheNoticesOfEarlierOnes)
{
    const Notices first =
        showAction(parent, {"The Format Changed This Structure", "Some Formatting Was Not Preserved"});
    endAction();
    const Notices second = showAction(parent, {"The Format Changed This Structure"});
    endAction();

    for (const auto& notice : first) {
        EXPECT_TRUE(notice.isNull() || !notice->isVisible());
    }
    ASSERT_FALSE(second[0].isNull());
    EXPECT_TRUE(second[0]->isVisible());
}

// A notice closed by the user leaves the others of its action where they are.
TEST_F(NoticeStackTest, ClosingOneNoticeLeavesTheOthersOfItsAction)
{
    const Notices notices = showAction(parent, {"First", "Second"});
    const QPoint secondPlace = notices[1]->pos();
    notices[0]->close();
    endAction();

    EXPECT_TRUE(notices[0].isNull());
    ASSERT_FALSE(notices[1].isNull());
    EXPECT_TRUE(notices[1]->isVisible());
    EXPECT_EQ(notices[1]->pos(), secondPlace);
}

}  // namespace
