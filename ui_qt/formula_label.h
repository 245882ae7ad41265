#pragma once

#include "ui_qt/formula_runs.h"

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

#include <vector>

namespace ui_qt {

// Draws a molecular formula with real subscripts and superscripts, cut with "…"
// when it is wider than its limit. Counts and isotope numbers are never split:
// a cut "C12" must not read as "C1".
class FormulaLabel : public QLabel {
    Q_OBJECT

public:
    // A shown piece of the formula and where it starts.
    struct PlacedRun {
        QString text;
        FormulaRunKind kind = FormulaRunKind::Normal;
        double x = 0.0;
    };

    explicit FormulaLabel(QWidget* parent = nullptr);
    ~FormulaLabel() override;

    void setFormula(const QString& formula);
    void setMaximumFormulaWidth(int width);

    // The label's font at regular weight, about 62 % of its size.
    QFont scriptFont() const;

    // Places the runs within the width limit; painting only draws what this caches.
    void layoutRuns();

    const QString& formulaText() const { return formulaText_; }
    const std::vector<FormulaRun>& runs() const { return runs_; }
    const std::vector<FormulaRun>& displayedRuns() const { return displayedRuns_; }
    const std::vector<PlacedRun>& placedRuns() const { return placedRuns_; }
    int maximumFormulaWidth() const { return maximumFormulaWidth_; }
    bool elided() const { return elided_; }
    double baseline() const { return baseline_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    void place(const QString& text, FormulaRunKind kind, double x);

    QString formulaText_;
    std::vector<FormulaRun> runs_;
    std::vector<FormulaRun> displayedRuns_;
    std::vector<PlacedRun> placedRuns_;
    int maximumFormulaWidth_ = 0;
    bool elided_ = false;
    double baseline_ = 0.0;
    QSize laidOutSize_{0, 0};
};

}  // namespace ui_qt
