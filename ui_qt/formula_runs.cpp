#include "ui_qt/formula_runs.h"

#include <cstdlib>

namespace ui_qt {
namespace {

constexpr QChar kMinusSign(0x2212);

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// End of the run of characters from `from` that satisfy the predicate.
template <typename Predicate>
qsizetype scanWhile(const QString& text, qsizetype from, Predicate predicate)
{
    while (from < text.size() && predicate(text[from]))
        ++from;
    return from;
}

// "[13C]": isotope number as a superscript before the symbol, brackets dropped.
// Anything else after "[" leaves the bracket and its digits as plain text.
qsizetype appendIsotope(std::vector<FormulaRun>& runs, const QString& formula, qsizetype open)
{
    const qsizetype digitsEnd = scanWhile(formula, open + 1, isAsciiDigit);
    qsizetype symbolEnd = digitsEnd;
    if (symbolEnd < formula.size() && isAsciiUpper(formula[symbolEnd]))
        symbolEnd = scanWhile(formula, symbolEnd + 1, isAsciiLower);
    const bool hasDigits = digitsEnd > open + 1;
    const bool hasSymbol = symbolEnd > digitsEnd;
    const bool closed = symbolEnd < formula.size() && formula[symbolEnd] == QLatin1Char(']');
    if (hasDigits && hasSymbol && closed) {
        appendFormulaRun(runs, formula.mid(open + 1, digitsEnd - open - 1), FormulaRunKind::Superscript);
        appendFormulaRun(runs, formula.mid(digitsEnd, symbolEnd - digitsEnd), FormulaRunKind::Normal);
        return symbolEnd + 1;
    }
    appendFormulaRun(runs, formula.mid(open, digitsEnd - open), FormulaRunKind::Normal);
    return digitsEnd;
}

// A sign followed only by digits up to the end is the formula's charge. A sign
// anywhere else, or a charge of 0, stays plain text.
qsizetype appendSign(std::vector<FormulaRun>& runs, const QString& formula, qsizetype sign)
{
    const qsizetype digitsEnd = scanWhile(formula, sign + 1, isAsciiDigit);
    if (digitsEnd != formula.size()) {
        appendFormulaRun(runs, formula.mid(sign, 1), FormulaRunKind::Normal);
        return sign + 1;
    }
    const QString digits = formula.mid(sign + 1);
    bool parsed = true;
    const int magnitude = digits.isEmpty() ? 1 : digits.toInt(&parsed);
    if (parsed && magnitude != 0) {
        const int charge = formula[sign] == QLatin1Char('-') ? -magnitude : magnitude;
        appendFormulaRun(runs, chargeText(charge), FormulaRunKind::Superscript);
    } else {
        appendFormulaRun(runs, formula.mid(sign), FormulaRunKind::Normal);
    }
    return formula.size();
}

}  // namespace

void appendFormulaRun(std::vector<FormulaRun>& runs, const QString& text, FormulaRunKind kind)
{
    if (text.isEmpty())
        return;
    if (!runs.empty() && runs.back().kind == kind)
        runs.back().text += text;
    else
        runs.push_back(FormulaRun{text, kind});
}

QString chargeText(int charge)
{
    if (charge == 0)
        return QStringLiteral("0");
    const QChar sign = charge < 0 ? kMinusSign : QLatin1Char('+');
    // Widened so that the most negative int has a magnitude too.
    const qint64 magnitude = std::abs(static_cast<qint64>(charge));
    if (magnitude == 1)
        return QString(sign);
    return QString::number(magnitude) + sign;
}

std::vector<FormulaRun> formulaRuns(const QString& formula)
{
    std::vector<FormulaRun> runs;
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula[i];
        if (c == QLatin1Char('[')) {
            i = appendIsotope(runs, formula, i);
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            i = appendSign(runs, formula, i);
        } else if (isAsciiDigit(c)) {
            const qsizetype end = scanWhile(formula, i, isAsciiDigit);
            appendFormulaRun(runs, formula.mid(i, end - i), FormulaRunKind::Subscript);
            i = end;
        } else {
            appendFormulaRun(runs, QString(c), FormulaRunKind::Normal);
            ++i;
        }
    }
    return runs;
}

}  // namespace ui_qt
