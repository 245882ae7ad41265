/*
 * Draws a formula as runs of normal, superscript and subscript text instead of painting the
 * label's own text. setFormula splits the text with formulaRuns and then calls relayout.
 * layoutRuns places runs left to right into placedRuns_, ending with an ellipsis if the total is
 * wider than maximumFormulaWidth_, and works out the baseline and size. paintEvent draws the
 * placed runs, shifted up or down by kind. Font and style changes trigger the same relayout, and
 * both size hints return the laid-out size.
 */
#include "ui_qt/formula_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui_qt {
namespace {

constexpr double kScriptScale = 0.62;
constexpr double kFallbackPointSize = 14.0;
// Script baselines move by these fractions of the base font's cap height.
constexpr double kSuperscriptRise = 0.45;
constexpr double kSubscriptDrop = 0.25;
const QString kEllipsis(QChar(0x2026));

int scaledScriptSize(double size)
{
    // Example: 14 gives 8.68, which rounds to 9. The floor of 1 stops a very small font from
    // producing a size of 0.
    return std::max(1, static_cast<int>(std::lround(size * kScriptScale)));
}

}  // namespace

FormulaLabel::FormulaLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

FormulaLabel::~FormulaLabel() = default;

void FormulaLabel::setFormula(const QString& formula)
{
    formulaText_ = formula;
    runs_ = formulaRuns(formula);
    // The label's own text is never painted; it is there for accessibility.
    setText(formula);
    relayout();
}

void FormulaLabel::setMaximumFormulaWidth(int width)
{
    maximumFormulaWidth_ = width;
    relayout();
}

QFont FormulaLabel::scriptFont() const
{
    QFont script = font();
    script.setWeight(QFont::Normal);
    // A pixel-sized font stays in pixels. Otherwise the point size is used, or 14 when the font
    // reports none.
    if (script.pixelSize() > 0) {
        script.setPixelSize(scaledScriptSize(script.pixelSize()));
    } else {
        const double points = script.pointSizeF() > 0 ? script.pointSizeF() : kFallbackPointSize;
        script.setPointSize(scaledScriptSize(points));
    }
    return script;
}

void FormulaLabel::place(const QString& text, FormulaRunKind kind, double x)
{
    placedRuns_.push_back(PlacedRun{text, kind, x});
}

void FormulaLabel::layoutRuns()
{
    placedRuns_.clear();
    // displayedRuns_ is rebuilt below from the placed pieces, so both lists always describe the
    // same text.
    displayedRuns_.clear();
    elided_ = false;
    const QFontMetricsF base(font());
    const QFontMetricsF script(scriptFont());
    const double capHeight = base.capHeight();
    const auto advance = [&](const QString& text, FormulaRunKind kind) {
        return kind == FormulaRunKind::Normal ? base.horizontalAdvance(text) : script.horizontalAdvance(text);
    };

    double total = 0.0;
    for (const auto& run : runs_)
        total += advance(run.text, run.kind);
    elided_ = total > maximumFormulaWidth_;
    // Example: with a maximum of 288, a total of 300 and an ellipsis 12 wide, the limit is 276, so
    // the ellipsis still ends within 288.
    const double limit = elided_ ? maximumFormulaWidth_ - base.horizontalAdvance(kEllipsis) : total;

    double x = 0.0;
    bool allWhole = true;
    for (const auto& run : runs_) {
        const double width = advance(run.text, run.kind);
        // Whole runs that fit are placed. The first run that does not fit ends the loop, so later
        // runs are dropped even if they are short.
        if (x + width <= limit) {
            place(run.text, run.kind, x);
            x += width;
            continue;
        }
        allWhole = false;
        // Scripts are dropped whole; normal text is cut one character at a time.
        if (run.kind == FormulaRunKind::Normal) {
            qsizetype taken = 0;
            // Example: with 15 left and each of "C" and "l" 9 wide, "C" (9) fits but "Cl" (18)
            // does not, so one character is taken.
            while (taken < run.text.size() && base.horizontalAdvance(run.text.left(taken + 1)) <= limit - x)
                ++taken;
            if (taken > 0) {
                const QString cut = run.text.left(taken);
                place(cut, run.kind, x);
                x += base.horizontalAdvance(cut);
            }
        }
        break;
    }

    if (elided_) {
        // An isotope number whose element was cut away would dangle before the "…".
        if (!allWhole && !placedRuns_.empty() && placedRuns_.back().kind == FormulaRunKind::Superscript) {
            x = placedRuns_.back().x;
            placedRuns_.pop_back();
        }
        place(kEllipsis, FormulaRunKind::Normal, x);
        x += base.horizontalAdvance(kEllipsis);
    }
    for (const auto& piece : placedRuns_)
        appendFormulaRun(displayedRuns_, piece.text, piece.kind);

    // The baseline sits low enough for both the raised script's ascent and the base font's ascent.
    // The height adds the deeper of the dropped subscript's descent and the base descent, then
    // rounds up.
    baseline_ = std::max(script.ascent() + kSuperscriptRise * capHeight, base.ascent());
    const double height =
        std::ceil(std::max(script.descent() + kSubscriptDrop * capHeight, base.descent()) + baseline_);
    // The width is the pen position after the last piece, including any ellipsis, rounded up.
    laidOutSize_ = QSize(static_cast<int>(std::ceil(x)), static_cast<int>(height));
}

void FormulaLabel::relayout()
{
    layoutRuns();
    // updateGeometry tells the parent layout the hint changed, and update repaints with the new
    // pieces.
    updateGeometry();
    update();
}

QSize FormulaLabel::sizeHint() const
{
    return laidOutSize_;
}

QSize FormulaLabel::minimumSizeHint() const
{
    return sizeHint();
}

void FormulaLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A new font or style changes the metrics, so the stored positions and size would be stale.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
}

void FormulaLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QFont script = scriptFont();
    const double capHeight = QFontMetricsF(font()).capHeight();
    for (const auto& piece : placedRuns_) {
        // These offsets match the ones layoutRuns used to set baseline_ and the height, so the
        // scripts stay inside the laid-out size.
        double y = baseline_;
        if (piece.kind == FormulaRunKind::Superscript)
            y -= kSuperscriptRise * capHeight;
        else if (piece.kind == FormulaRunKind::Subscript)
            y += kSubscriptDrop * capHeight;
        painter.setFont(piece.kind == FormulaRunKind::Normal ? font() : script);
        painter.drawText(QPointF(piece.x, y), piece.text);
    }
}

}  // namespace ui_qt
