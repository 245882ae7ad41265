/*
 * Tests one notice window on its own: its tone styling, how showNotice creates and disposes of it,
 * how the title, text and details are displayed, and the tone icon drawn at several pixel ratios.
 * Most tests build a NoticeWindow directly with no parent. The tests that use showNotice follow
 * the window through a QPointer, which becomes null once the window is deleted. Expected style
 * sheets and texts are compared as exact strings, so any change in spacing or wording fails them.
 */
#include "ui_qt/notice_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ui_qt::NoticeTone;

// Counts a pixel as painted when its alpha is at least half of 255, so faint antialiased fringes
// at the edge of a stroke are ignored.
bool isInked(const QImage& image, QPoint point)
{
    constexpr int kHalfCovered = 128;
    return image.pixelColor(point).alpha() >= kHalfCovered;
}

// Antialiasing stores premultiplied pixels, so channels may be off by one.
bool isCloseTo(const QColor& actual, const QColor& expected)
{
    // Allows each colour channel to differ by up to 2 from the expected value; alpha is not
    // compared.
    constexpr int kTolerance = 2;
    return std::abs(actual.red() - expected.red()) <= kTolerance &&
           std::abs(actual.green() - expected.green()) <= kTolerance &&
           std::abs(actual.blue() - expected.blue()) <= kTolerance;
}

// Tone 7 lies outside the named tones and is expected to get the same property and sheet as tone
// 2, so unknown tones fall back to the informational look.
TEST(NoticeWindow, EachToneHasItsOwnColours)
{
    struct Case {
        int tone;
        const char* property;
        const char* styleSheet;
    };
    const Case cases[] = {
        {0, "refused",
         "QFrame#noticeBox { background-color: #FBEAE8; border: 1px solid #F2C6C0; "
         "border-radius: 8px; }\n"
         "QFrame#noticeBox QLabel { background-color: transparent; color: #7A1E12; }\n"
         "QLabel#noticeTitle { font-weight: 600; }\n"},
        {1, "changed",
         "QFrame#noticeBox { background-color: #EAF1FD; border: 1px solid #BCD0F8; "
         "border-radius: 8px; }\n"
         "QFrame#noticeBox QLabel { background-color: transparent; color: #1A1D21; }\n"
         "QLabel#noticeTitle { font-weight: 600; }\n"},
        {2, "informational",
         "QFrame#noticeBox { background-color: #F7F8FA; border: 1px solid #E2E5EA; "
         "border-radius: 8px; }\n"
         "QFrame#noticeBox QLabel { background-color: transparent; color: #5B6472; }\n"
         "QLabel#noticeTitle { font-weight: 600; }\n"},
        {7, "informational",
         "QFrame#noticeBox { background-color: #F7F8FA; border: 1px solid #E2E5EA; "
         "border-radius: 8px; }\n"
         "QFrame#noticeBox QLabel { background-color: transparent; color: #5B6472; }\n"
         "QLabel#noticeTitle { font-weight: 600; }\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone);
        // The cast lets an integer outside the enum's named values reach the constructor.
        ui_qt::NoticeWindow notice(nullptr, "Title", "Text", static_cast<NoticeTone>(c.tone), "");
        EXPECT_EQ(notice.property("noticeTone").toString().toStdString(), c.property);
        EXPECT_EQ(notice.styleSheet().toStdString(), c.styleSheet);
    }
}

TEST(NoticeWindow, ShowNoticeReturnsAVisibleNoticeThatDeletesItselfWhenClosed)
{
    QWidget parent;
    QPointer<ui_qt::NoticeWindow> notice =
        ui_qt::showNotice(&parent, "Export Failed", "The file was not written.", NoticeTone::Refused, "");
    ASSERT_FALSE(notice.isNull());
    EXPECT_TRUE(notice->isVisible());
    // Non-modal: the notice must not block input to its parent window.
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->parentWidget(), &parent);
    EXPECT_EQ(notice->windowTitle(), "Export Failed");
    EXPECT_EQ(notice->accessibleName(), "Export Failed");
    EXPECT_EQ(notice->accessibleDescription(), "The file was not written.");

    auto* buttons = notice->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // No event loop runs here, so the deferred delete queued by closing happens only when posted
    // DeferredDelete events are dispatched by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notice.isNull());
}

TEST(NoticeWindow, TextsAreShownLiterallyAndCanBeSelectedButNotEdited)
{
    const QString title = "<b>a.tsfm</b>";
    const QString text = "Line <i>one</i> &amp; <a href=\"x\">two</a>";
    ui_qt::NoticeWindow notice(nullptr, title, text, NoticeTone::Changed, "");

    auto* titleLabel = notice.findChild<QLabel*>("noticeTitle");
    auto* textLabel = notice.findChild<QLabel*>("noticeText");
    ASSERT_NE(titleLabel, nullptr);
    ASSERT_NE(textLabel, nullptr);
    // Markup and entities must come back unchanged, in plain-text format, so nothing is rendered
    // as bold, italic or a link.
    EXPECT_EQ(titleLabel->text(), title);
    EXPECT_EQ(titleLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(textLabel->text(), text);
    EXPECT_EQ(textLabel->textFormat(), Qt::PlainText);
    // This is an equality check, not a bit test: the text can be selected with the mouse but
    // carries no keyboard or link interaction flags.
    EXPECT_EQ(textLabel->textInteractionFlags(), Qt::TextSelectableByMouse);
    EXPECT_TRUE(textLabel->wordWrap());
}

// An empty details string means that neither the details view, nor its toggle, nor any plain-text
// edit is created.
TEST(NoticeWindow, WithoutDetailsThereIsNoDetailsSection)
{
    ui_qt::NoticeWindow notice(nullptr, "Title", "Text", NoticeTone::Informational, "");
    EXPECT_EQ(notice.detailsView(), nullptr);
    EXPECT_EQ(notice.findChild<QToolButton*>("noticeDetailsToggle"), nullptr);
    EXPECT_EQ(notice.findChild<QPlainTextEdit*>(), nullptr);
}

TEST(NoticeWindow, DetailsOpenAndCloseWithTheirButton)
{
    // Without a parent the notice is a top-level window. The details text holds angle brackets,
    // which the read-only view must keep as they are.
    QPointer<ui_qt::NoticeWindow> notice =
        ui_qt::showNotice(nullptr, "Title", "Text", NoticeTone::Changed, "Line 3: <bond>");
    auto* toggle = notice->findChild<QToolButton*>("noticeDetailsToggle");
    QPlainTextEdit* details = notice->detailsView();
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(toggle->text(), "Details");
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(details->isReadOnly());
    EXPECT_EQ(details->toPlainText(), "Line 3: <bond>");
    EXPECT_FALSE(details->isVisible());
    // Measured while the details are hidden, so the test can check that closing them again
    // restores exactly this height.
    const int closedHeight = notice->height();

    toggle->click();
    EXPECT_TRUE(details->isVisible());
    EXPECT_GT(notice->height(), closedHeight);

    toggle->click();
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(notice->height(), closedHeight);
    // Closed so the top-level notice does not stay on screen after the test.
    notice->close();
}

TEST(NoticeWindow, ToneIconIsSixteenLogicalPixelsAtAnyRatio)
{
    for (double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap icon = ui_qt::noticeToneIcon(NoticeTone::Refused, ratio);
        EXPECT_EQ(icon.devicePixelRatio(), ratio);
        // The pixmap is 16 logical pixels square, so its physical size is 16 times the ratio; at
        // 1.5 that is 24 by 24, which is checked directly below.
        EXPECT_EQ(icon.size(), QSize(16, 16) * ratio);
    }
    EXPECT_EQ(ui_qt::noticeToneIcon(NoticeTone::Changed, 1.5).size(), QSize(24, 24));
}

TEST(NoticeWindow, ToneIconsDrawTheirMarkInTheToneColour)
{
    struct Case {
        int tone;
        const char* colour;
        bool markCrossesTheCentre;
    };
    // "!" and "i" run through the middle; the triangle and the bare circle leave it empty.
    const Case cases[] = {
        {0, "#d6321e", true}, {1, "#2f6fed", false}, {2, "#5b6472", true}, {9, "#5b6472", false}};
    // Tone 9 is outside the named tones: it is expected in the same colour as tone 2, but without
    // a mark through the centre.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone);
        const QImage icon = ui_qt::noticeToneIcon(static_cast<NoticeTone>(c.tone), 1.0).toImage();
        // The circle passes through the middle of the left edge.
        const QPoint onCircle(1, 8);
        ASSERT_TRUE(isInked(icon, onCircle));
        EXPECT_TRUE(isCloseTo(icon.pixelColor(onCircle), QColor(c.colour)))
            << icon.pixelColor(onCircle).name().toStdString();
        EXPECT_EQ(isInked(icon, QPoint(8, 8)), c.markCrossesTheCentre);
        // The top-left corner lies outside the circle and must stay fully transparent.
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    }
}

}  // namespace
