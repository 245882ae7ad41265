/*
 * Gives a widget the card look through a style sheet scoped to its object name, and for the
 * shadowed variant adds a cached drop-shadow effect that the widget takes over.
 */
#include "ui_qt/card_style.h"

#include "ui_qt/cached_drop_shadow.h"
#include "ui_qt/theme.h"

#include <QWidget>

namespace ui_qt {
namespace {

constexpr int kCornerRadius = 12;
constexpr qreal kShadowBlurRadius = 24.0;
constexpr QPointF kShadowOffset(0.0, 4.0);
constexpr int kShadowAlpha = 40;

}  // namespace

void applyCardFrame(QWidget* card)
{
    // A plain widget paints the card of its style sheet only when asked to.
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector matches only the widget with this object name, so child widgets of the card do
    // not get the frame. The first arg call fills %1 and %2 with the theme colours, and the second
    // fills %3 with the radius.
    const QString rule = QStringLiteral("QWidget#") + card->objectName() +
                         QStringLiteral(" { background-color: %1; border: 1px solid %2; "
                                        "border-radius: %3px; }");
    card->setStyleSheet(rule.arg(theme::background, theme::border).arg(kCornerRadius));
}

void applyCardStyle(QWidget* card)
{
    applyCardFrame(card);

    // Created with the card as its parent; setGraphicsEffect then gives the card ownership of the
    // effect, so each call replaces any effect the card had.
    auto* shadow = new CachedDropShadowEffect(card);
    shadow->setBlurRadius(kShadowBlurRadius);
    shadow->setOffset(kShadowOffset);
    shadow->setColor(QColor(0, 0, 0, kShadowAlpha));
    card->setGraphicsEffect(shadow);
}

}  // namespace ui_qt
