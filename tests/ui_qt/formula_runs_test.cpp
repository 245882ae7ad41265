/*
 * Tests the free functions behind formula display: chargeText formats a charge, appendFormulaRun
 * adds text to a run list, and formulaRuns parses a whole formula into normal, subscript and
 * superscript runs. Results are compared in the compact notation that notation() builds, so each
 * case is a single string comparison.
 */
#include "ui_qt/formula_runs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using ui_qt::FormulaRunKind;

// The typographic minus sign that the code under test writes for negative charges, in place of the
// hyphen used in the input.
const QString kMinus(QChar(0x2212));

// "C|6_" style notation: "_" after a subscript run, "^" after a superscript run.
std::string notation(const std::vector<ui_qt::FormulaRun>& runs)
{
    QString text;
    for (const auto& run : runs) {
        text += run.text;
        if (run.kind == FormulaRunKind::Subscript)
            text += QLatin1Char('_');
        else if (run.kind == FormulaRunKind::Superscript)
            text += QLatin1Char('^');
        text += QLatin1Char('|');
    }
    return text.toStdString();
}

TEST(FormulaRuns, ChargeTextWritesMagnitudeBeforeTheSign)
{
    struct Case {
        int charge;
        QString text;
    };
    // The magnitude comes first, a charge of 1 writes the sign alone, and 0 is written as "0" with
    // no sign.
    const Case cases[] = {{1, "+"},      {-1, kMinus},          {2, "2+"}, {-3, "3" + kMinus}, {0, "0"},
                          {127, "127+"}, {-128, "128" + kMinus}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charge);
        EXPECT_EQ(ui_qt::chargeText(c.charge), c.text);
    }
    // The magnitude 2147483648 is one more than int can hold, so this case checks that the digits
    // still come out right.
    EXPECT_EQ(ui_qt::chargeText(std::numeric_limits<int>::min()), "2147483648" + kMinus);
}

TEST(FormulaRuns, AppendingMergesRunsOfTheSameKind)
{
    std::vector<ui_qt::FormulaRun> runs;
    ui_qt::appendFormulaRun(runs, "C", FormulaRunKind::Normal);
    ui_qt::appendFormulaRun(runs, "H", FormulaRunKind::Normal);
    // The empty append leaves no empty run behind: the result holds a single subscript run "4".
    ui_qt::appendFormulaRun(runs, "", FormulaRunKind::Subscript);
    ui_qt::appendFormulaRun(runs, "4", FormulaRunKind::Subscript);
    EXPECT_EQ(notation(runs), "CH|4_|");
}

TEST(FormulaRuns, SplitsCountsIsotopesAndCharges)
{
    struct Case {
        QString formula;
        QString runs;
    };
    // Input hyphens become the minus sign, an isotope number becomes a superscript before its
    // element, and a trailing charge like "+2" becomes the superscript "2+".
    const Case cases[] = {
        {"C6H6", "C|6_|H|6_|"},
        {"[13C]H4", "13^|CH|4_|"},
        {"C2H3O2-", "C|2_|H|3_|O|2_|" + kMinus + "^|"},
        {"C5H5N+", "C|5_|H|5_|N|+^|"},
        {"Fe+2", "Fe|2+^|"},
        {"SO4-2", "SO|4_|2" + kMinus + "^|"},
        {"[2H]2O", "2^|H|2_|O|"},
        {"[37Cl]", "37^|Cl|"},
        // Signs inside a formula and charges of 0 are plain text.
        {"C+H", "C+H|"},
        {"CH4+0", "CH|4_|+0|"},
        {"CH4-00", "CH|4_|-00|"},
        // Brackets that do not hold an isotope keep their text.
        {"[C]", "[C]|"},
        {"[13c]", "[13c]|"},
        {"[13C", "[13C|"},
        {"[", "[|"},
        // A charge too large to read stays as written.
        {"C+99999999999", "C+99999999999|"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        EXPECT_EQ(notation(ui_qt::formulaRuns(c.formula)), c.runs.toStdString());
    }
}

}  // namespace
