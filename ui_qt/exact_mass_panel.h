#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace ui_qt {

class FormulaLabel;

// The card over the canvas's bottom-right corner with the formula, average mass
// and exact mass of the structure or the selection. It never takes the mouse, so
// drawing goes on underneath; the main window shows the full formula as a tooltip
// when it had to be cut.
class ExactMassPanel : public QWidget {
    Q_OBJECT

public:
    explicit ExactMassPanel(QWidget* parent = nullptr);
    ~ExactMassPanel() override;

    void setContent(const QString& formula, double exactMass, double averageMass);
    // Shows a dash in place of every value.
    void clear();

    // The formula's rectangle in the given widget's coordinates; empty for null.
    QRect formulaRectIn(const QWidget* widget) const;
    // The full formula when it is cut and the point is over it; otherwise empty.
    QString formulaToolTipAt(const QPoint& globalPoint) const;

    FormulaLabel* formulaLabel() const { return formulaLabel_; }
    const QString& formulaText() const { return formulaText_; }
    QLabel* exactMassLabel() const { return exactMassLabel_; }
    QLabel* averageMassLabel() const { return averageMassLabel_; }
    std::optional<double> exactMass() const { return exactMass_; }
    std::optional<double> averageMass() const { return averageMass_; }

signals:
    void contentChanged();

private:
    FormulaLabel* formulaLabel_ = nullptr;
    QString formulaText_;
    QLabel* exactMassLabel_ = nullptr;
    QLabel* averageMassLabel_ = nullptr;
    std::optional<double> exactMass_;
    std::optional<double> averageMass_;
};

}  // namespace ui_qt
