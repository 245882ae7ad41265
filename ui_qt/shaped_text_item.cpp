#include "ui_qt/shaped_text_item.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

namespace ui_qt {

// One look of a label: the text laid out and shaped in its font, with the outline
// and fill it was shaped for.
struct ShapedText {
    QString text;
    QFont font;
    QPen outline;
    QBrush fill;
    bool outlined = false;
    QTextLayout layout;

    bool looksLike(const QString& otherText, const QFont& otherFont, const QPen& otherOutline,
                   const QBrush& otherFill) const
    {
        return text == otherText && font == otherFont && outline == otherOutline && fill == otherFill;
    }
};

namespace {

// Past this many texts the shared store starts afresh; labels keep what they hold.
constexpr qsizetype kMostSharedTexts = 512;

// Lays the text out as the toolkit's item does: line breaks become line separators,
// every line is as wide as its text and stacks below the one before.
std::shared_ptr<const ShapedText> shapeText(const QString& text, const QFont& font, const QPen& outline,
                                            const QBrush& fill)
{
    auto shaped = std::make_shared<ShapedText>();
    shaped->text = text;
    shaped->font = font;
    shaped->outline = outline;
    shaped->fill = fill;
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout& layout = shaped->layout;
    layout.setText(laidOut);
    layout.setFont(font);
    // A plain solid fill is drawn by the pen alone; anything else takes the outline.
    shaped->outlined = outline.style() != Qt::NoPen || fill.style() != Qt::SolidPattern;
    if (shaped->outlined) {
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = static_cast<int>(laidOut.length());
        range.format.setTextOutline(outline);
        layout.setFormats({range});
    }
    layout.setCacheEnabled(true);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qreal top = 0.0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(0.0, top));
        top += line.height();
    }
    return shaped;
}

// The looks shaped so far, by text, shared by every label. Emptied with the
// application, since shaped text holds on to the toolkit's fonts.
QHash<QString, QList<std::shared_ptr<const ShapedText>>>& sharedLooks()
{
    static QHash<QString, QList<std::shared_ptr<const ShapedText>>> looks;
    static const bool emptiedWithApplication = [] {
        qAddPostRoutine([] { sharedLooks().clear(); });
        return true;
    }();
    Q_UNUSED(emptiedWithApplication);
    return looks;
}

std::shared_ptr<const ShapedText> sharedShape(const QString& text, const QFont& font, const QPen& outline,
                                              const QBrush& fill)
{
    auto& looks = sharedLooks();
    if (const auto sameText = looks.constFind(text); sameText != looks.constEnd()) {
        for (const std::shared_ptr<const ShapedText>& look : *sameText) {
            if (look->looksLike(text, font, outline, fill)) {
                return look;
            }
        }
    }
    if (looks.size() >= kMostSharedTexts) {
        looks.clear();
    }
    QList<std::shared_ptr<const ShapedText>>& sameText = looks[text];
    sameText.append(shapeText(text, font, outline, fill));
    return sameText.last();
}

}  // namespace

ShapedTextItem::~ShapedTextItem() = default;

void ShapedTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The toolkit draws its own highlight around a selected or focused item.
    if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        QGraphicsSimpleTextItem::paint(painter, option, widget);
        return;
    }
    const ShapedText& look = currentShape();
    painter->setFont(look.font);
    QPen textPen;
    textPen.setBrush(look.fill);
    painter->setPen(textPen);
    if (!look.outlined) {
        painter->setBrush(Qt::NoBrush);
    }
    look.layout.draw(painter, QPointF(0.0, 0.0));
}

const ShapedText& ShapedTextItem::currentShape()
{
    const QString shownText = text();
    const QFont shownFont = font();
    const QPen shownOutline = pen();
    const QBrush shownFill = brush();
    if (!shaped || !shaped->looksLike(shownText, shownFont, shownOutline, shownFill)) {
        shaped = sharedShape(shownText, shownFont, shownOutline, shownFill);
    }
    return *shaped;
}

}  // namespace ui_qt
