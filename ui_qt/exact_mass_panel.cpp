/*
 * Builds a card with a title, a formula, an average mass and an exact mass. setContent and clear
 * each write all three displays, store or reset the raw masses, resize the card to its hint and
 * emit contentChanged. After clear the optionals are empty, so exactMass() can tell "no value"
 * apart from zero. formulaRectIn and formulaToolTipAt give a host widget the formula's geometry
 * and its full text.
 */
#include "ui_qt/exact_mass_panel.h"

#include "ui_qt/card_style.h"
#include "ui_qt/formula_label.h"
#include "ui_qt/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ui_qt {
namespace {

constexpr int kMaximumWidth = 320;
constexpr int kMarginH = 16;
constexpr int kMarginV = 12;
constexpr int kMaximumFormulaWidth = 288;

constexpr int kTitlePointSize = 16;
constexpr int kValuePointSize = 14;
constexpr int kCaptionPointSize = 12;

constexpr int kExactMassDecimals = 4;
constexpr int kAverageMassDecimals = 2;

// The dash that clear shows in every field.
const QString kNoValue(QChar(0x2014));

// Parents the label to the layout's widget and pins its font.
QLabel* addLabel(QVBoxLayout* layout, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, layout->parentWidget());
    setPinnedFont(label, font);
    layout->addWidget(label);
    return label;
}

QFont valueFont()
{
    return QFont(theme::fontFamily, kValuePointSize, QFont::Medium);
}

QFont captionFont()
{
    return QFont(theme::fontFamily, kCaptionPointSize);
}

}  // namespace

ExactMassPanel::ExactMassPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ExactMassPanel"));
    // With mouse events passed through, the formula label gets no hover, so its own tooltip never
    // appears; formulaToolTipAt lets the host show the text instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMaximumWidth(kMaximumWidth);
    applyCardStyle(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMarginH, kMarginV, kMarginH, kMarginV);
    addLabel(layout, tr("Molecular mass"), QFont(theme::fontFamily, kTitlePointSize, QFont::DemiBold));

    formulaLabel_ = new FormulaLabel(this);
    setPinnedFont(formulaLabel_, valueFont());
    formulaLabel_->setMaximumFormulaWidth(kMaximumFormulaWidth);
    formulaLabel_->setAccessibleDescription(tr("Molecular formula"));
    layout->addWidget(formulaLabel_);

    addLabel(layout, tr("Average mass"), captionFont());
    averageMassLabel_ = addLabel(layout, QString(), valueFont());
    averageMassLabel_->setAccessibleDescription(tr("Average mass"));
    addLabel(layout, tr("Exact mass"), captionFont());
    exactMassLabel_ = addLabel(layout, QString(), valueFont());
    exactMassLabel_->setAccessibleDescription(tr("Exact mass"));

    // Clearing before the first resize sizes the card for the dashes.
    clear();
    resize(sizeHint());
}

ExactMassPanel::~ExactMassPanel() = default;

void ExactMassPanel::setContent(const QString& formula, double exactMass, double averageMass)
{
    formulaLabel_->setFormula(formula);
    formulaLabel_->setToolTip(formula);
    formulaText_ = formula;
    // Example: 180.063388 shows as "180.0634 g/mol" (4 decimals), and an average of 180.156 shows
    // as "180.16 g/mol". The field width of 0 adds no padding.
    exactMassLabel_->setText(tr("%1 g/mol").arg(exactMass, 0, 'f', kExactMassDecimals));
    averageMassLabel_->setText(tr("%1 g/mol").arg(averageMass, 0, 'f', kAverageMassDecimals));
    exactMass_ = exactMass;
    averageMass_ = averageMass;
    // Resizes because the text widths changed. The formula's share of the width is capped by its
    // maximum formula width.
    resize(sizeHint());
    emit contentChanged();
}

void ExactMassPanel::clear()
{
    formulaLabel_->setFormula(kNoValue);
    formulaLabel_->setToolTip(QString());
    formulaText_ = kNoValue;
    exactMassLabel_->setText(kNoValue);
    averageMassLabel_->setText(kNoValue);
    exactMass_.reset();
    averageMass_.reset();
    resize(sizeHint());
    emit contentChanged();
}

QRect ExactMassPanel::formulaRectIn(const QWidget* widget) const
{
    if (!widget)
        return QRect();
    // Maps the label's top-left through global coordinates into the widget; the size carries over
    // unchanged.
    return QRect(widget->mapFromGlobal(formulaLabel_->mapToGlobal(QPoint(0, 0))), formulaLabel_->size());
}

QString ExactMassPanel::formulaToolTipAt(const QPoint& globalPoint) const
{
    const QRect formulaRect(formulaLabel_->mapToGlobal(QPoint(0, 0)), formulaLabel_->size());
    // The full text is returned only while the label is cut; an uncut formula is already fully
    // visible.
    if (formulaLabel_->elided() && formulaRect.contains(globalPoint))
        return formulaText_;
    return QString();
}

}  // namespace ui_qt
