/*
 * Builds a small non-modal notice dialog whose colours and icon follow its tone, and the free
 * functions that show it and draw its icon. toneStyle gives one fixed set of style-sheet colours
 * and an icon colour per tone; the constructor puts those into a local style sheet and a framed
 * box holding the icon, the title and the message. When details are given, a checkable Details
 * button shows or hides a read-only text view below the box. showNotice makes the window delete
 * itself on close and hands it to the parent's NoticeStack, or shows it alone when there is no
 * parent.
 */
#include "ui_qt/notice_window.h"

#include "ui_qt/notice_stack.h"
#include "ui_qt/theme.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ui_qt {
namespace {

struct ToneStyle {
    QLatin1StringView property;
    QLatin1StringView boxBackground;
    QLatin1StringView boxBorder;
    QLatin1StringView labelText;
    QLatin1StringView icon;
};

// Returns a reference to a function-local constant, so it stays valid for the life of the program;
// the default branch makes any value outside the three tones look informational.
const ToneStyle& toneStyle(NoticeTone tone)
{
    static constexpr ToneStyle kRefused{QLatin1StringView("refused"), QLatin1StringView("#FBEAE8"),
                                        QLatin1StringView("#F2C6C0"), QLatin1StringView("#7A1E12"), theme::alert};
    static constexpr ToneStyle kChanged{QLatin1StringView("changed"), QLatin1StringView("#EAF1FD"),
                                        QLatin1StringView("#BCD0F8"), theme::ink, theme::accent};
    static constexpr ToneStyle kInformational{QLatin1StringView("informational"), theme::toolFace, theme::border,
                                              theme::secondaryText, theme::secondaryText};
    switch (tone) {
    case NoticeTone::Refused:
        return kRefused;
    case NoticeTone::Changed:
        return kChanged;
    default:
        return kInformational;
    }
}

// Pixel sizes of the notice layout: outer margins and spacing around the box, then margins and
// spacing inside it.
constexpr int kBoxRadius = 8;
constexpr int kOuterMargin = 16;
constexpr int kOuterSpacing = 12;
constexpr int kBoxMarginH = 16;
constexpr int kBoxMarginV = 12;
constexpr int kBoxSpacing = 10;
constexpr int kTextSpacing = 4;
// Keeps the wrapped message at least 360 pixels wide, so short windows do not break it into many
// narrow lines.
constexpr int kTextMinimumWidth = 360;
// Caps the details view at 120 pixels; longer details scroll inside it instead of stretching the
// window.
constexpr int kDetailsMaximumHeight = 120;

// The icon is drawn in a 16 by 16 logical square.
constexpr int kIconSize = 16;
constexpr qreal kIconPenWidth = 1.5;
// Circle from 1.5 to 14.5 on both axes, centred on (8, 8); with the 1.5 pen the stroke reaches
// 0.75 to 15.25 and stays within the 16-pixel square.
constexpr QRectF kIconCircle(1.5, 1.5, 13.0, 13.0);
constexpr qreal kIconDotRadius = 0.9;

// Plain text format keeps file names and contents from being read as markup, and word wrap lets
// long messages break across lines.
QLabel* plainLabel(const QString& text, const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

NoticeWindow::NoticeWindow(QWidget* parent, const QString& title, const QString& text, NoticeTone tone,
                           const QString& details)
    : QDialog(parent), tone_(tone), text_(text), details_(details)
{
    setWindowTitle(title);
    const ToneStyle& style = toneStyle(tone);
    setProperty("noticeTone", QString(style.property));
    setAccessibleName(title);
    setAccessibleDescription(text);
    // The first arg fills %1 and %2 with the box colours, the next fills %3 with the radius and
    // the last fills %4 with the label colour.
    setStyleSheet(QStringLiteral("QFrame#noticeBox { background-color: %1; border: 1px solid %2; "
                                 "border-radius: %3px; }\n"
                                 "QFrame#noticeBox QLabel { background-color: transparent; "
                                 "color: %4; }\n"
                                 "QLabel#noticeTitle { font-weight: 600; }\n")
                      .arg(style.boxBackground, style.boxBorder)
                      .arg(kBoxRadius)
                      .arg(style.labelText));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);
    outer->setSpacing(kOuterSpacing);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("noticeBox"));
    outer->addWidget(box);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(kBoxMarginH, kBoxMarginV, kBoxMarginH, kBoxMarginV);
    boxLayout->setSpacing(kBoxSpacing);

    auto* icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("noticeIcon"));
    // The icon is drawn at the window's device pixel ratio as it is when the window is built.
    icon->setPixmap(noticeToneIcon(tone, devicePixelRatioF()));
    icon->setFixedSize(kIconSize, kIconSize);
    boxLayout->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(kTextSpacing);
    texts->addWidget(plainLabel(title, "noticeTitle", box));
    QLabel* message = plainLabel(text, "noticeText", box);
    // Lets the user select the message with the mouse, for example to copy a quoted file name.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setMinimumWidth(kTextMinimumWidth);
    texts->addWidget(message);
    boxLayout->addLayout(texts, 1);

    // Without details, no toggle is made and detailsView_ stays null, so setDetailsShown is never
    // connected and never runs on a null view.
    if (!details.isEmpty()) {
        auto* toggle = new QToolButton(this);
        toggle->setObjectName(QStringLiteral("noticeDetailsToggle"));
        toggle->setText(tr("Details"));
        toggle->setCheckable(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
        outer->addWidget(toggle, 0, Qt::AlignLeft);

        detailsView_ = new QPlainTextEdit(details, this);
        detailsView_->setObjectName(QStringLiteral("noticeDetails"));
        detailsView_->setReadOnly(true);
        detailsView_->setMaximumHeight(kDetailsMaximumHeight);
        detailsView_->hide();
        outer->addWidget(detailsView_);
        connect(toggle, &QToolButton::toggled, this, &NoticeWindow::setDetailsShown);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

NoticeWindow::~NoticeWindow() = default;

void NoticeWindow::setDetailsShown(bool shown)
{
    detailsView_->setVisible(shown);
    // Resizes the window to its contents, so it grows when the details appear and shrinks back
    // when they are hidden.
    adjustSize();
}

// The notice deletes itself once closed, so the returned pointer must not be used after that.
NoticeWindow* showNotice(QWidget* parent, const QString& title, const QString& text, NoticeTone tone,
                         const QString& details)
{
    auto* notice = new NoticeWindow(parent, title, text, tone, details);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setModal(false);
    if (parent) {
        NoticeStack::present(parent, notice);
    } else {
        notice->show();
    }
    return notice;
}

QPixmap noticeToneIcon(NoticeTone tone, double devicePixelRatio)
{
    // Pixel side of the backing pixmap, e.g. ratio 1.5 gives lround(24.0) = 24; with the ratio set
    // on the pixmap, drawing below stays in the 16 by 16 logical square.
    const int side = static_cast<int>(std::lround(kIconSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);

    const QColor colour(toneStyle(tone).icon);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, kIconPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(kIconCircle);

    // The mark inside: "!" for refused, a triangle for changed, "i" for information.
    const auto drawDot = [&](const QPointF& centre) {
        // Drops the pen and fills the dot, so each case draws its line before its dot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, kIconDotRadius, kIconDotRadius);
    };
    switch (tone) {
    case NoticeTone::Refused:
        painter.drawLine(QPointF(8.0, 5.0), QPointF(8.0, 9.0));
        drawDot(QPointF(8.0, 11.2));
        break;
    case NoticeTone::Changed: {
        // Drawn as an outline only, since the brush is still NoBrush here.
        const QPointF triangle[] = {{8.0, 4.8}, {11.2, 10.8}, {4.8, 10.8}};
        painter.drawPolygon(triangle, 3);
        break;
    }
    // A tone outside the three matches no case and gets the circle alone.
    case NoticeTone::Informational:
        painter.drawLine(QPointF(8.0, 7.0), QPointF(8.0, 11.0));
        drawDot(QPointF(8.0, 4.8));
        break;
    }
    return pixmap;
}

}  // namespace ui_qt
