#pragma once

#include <QString>

#include <vector>

namespace ui_qt {

enum class FormulaRunKind : int {
    Normal = 0,
    Subscript = 1,
    Superscript = 2
};

// A stretch of a molecular formula drawn in one style.
struct FormulaRun {
    QString text;
    FormulaRunKind kind = FormulaRunKind::Normal;
};

// Appends text to a formula, extending the last run when it has the same kind.
void appendFormulaRun(std::vector<FormulaRun>& runs, const QString& text, FormulaRunKind kind);

// A charge as chemists write it: "+" or the minus sign U+2212 alone for a single
// charge, the magnitude before the sign otherwise ("2+"); "0" for no charge.
QString chargeText(int charge);

// Splits a formula such as "[13C]H4" or "C2H3O2-" into runs: isotope numbers and
// a trailing charge become superscripts, atom counts subscripts.
std::vector<FormulaRun> formulaRuns(const QString& formula);

}  // namespace ui_qt
