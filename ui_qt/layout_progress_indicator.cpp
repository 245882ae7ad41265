/*
 * Builds the busy card as one row holding a message and a Cancel button, parented to the target
 * and hidden until someone shows it. The card watches the target's viewport, or the target itself
 * when it does not scroll. It recentres on each resize of that widget while visible, and each time
 * it is shown. Both Cancel and Escape only emit cancelRequested.
 */
#include "ui_qt/layout_progress_indicator.h"

#include "ui_qt/card_style.h"
#include "ui_qt/theme.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace ui_qt {
namespace {

constexpr int kMarginH = 16;
constexpr int kMarginV = 12;
constexpr int kSpacing = 12;
constexpr int kMessagePointSize = 14;

}  // namespace

LayoutProgressIndicator::LayoutProgressIndicator(QWidget* target) : QWidget(target)
{
    setObjectName(QStringLiteral("LayoutProgressIndicator"));
    applyCardStyle(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMarginH, kMarginV, kMarginH, kMarginV);
    layout->setSpacing(kSpacing);
    auto* message = new QLabel(tr("Laying out structure\u2026"), this);
    setPinnedFont(message, QFont(theme::fontFamily, kMessagePointSize));
    layout->addWidget(message);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // The canvas keeps the keyboard focus while the card is up.
    cancel->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &LayoutProgressIndicator::cancelRequested);

    // Sized once from its content, so centreOverTarget can use width() and height() before the
    // card first appears.
    resize(sizeHint());
    hide();

    if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(target))
        watched_ = scrollArea->viewport();
    else
        watched_ = target;
    if (watched_)
        watched_->installEventFilter(this);
}

LayoutProgressIndicator::~LayoutProgressIndicator() = default;

void LayoutProgressIndicator::centreOverTarget()
{
    if (!watched_ || !parentWidget())
        return;
    // The viewport may sit at an offset inside the card's parent, so its corner is mapped through
    // global coordinates into the parent's frame, where move() works.
    const QPoint origin = parentWidget()->mapFromGlobal(watched_->mapToGlobal(QPoint(0, 0)));
    // A card larger than the area sticks to its top-left corner.
    const int dx = std::max((watched_->width() - width()) / 2, 0);
    const int dy = std::max((watched_->height() - height()) / 2, 0);
    move(origin + QPoint(dx, dy));
}

bool LayoutProgressIndicator::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes while the card is hidden are ignored; showEvent centres it when it appears.
    if (watched == watched_ && event->type() == QEvent::Resize && isVisible())
        centreOverTarget();
    return QWidget::eventFilter(watched, event);
}

void LayoutProgressIndicator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit cancelRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LayoutProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centreOverTarget();
}

}  // namespace ui_qt
