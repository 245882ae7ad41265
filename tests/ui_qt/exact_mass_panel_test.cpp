/*
 * Tests the exact mass panel, a card that shows a molecular formula, an exact mass and an average
 * mass. The fixture shows a 900x700 host with the panel moved to (300, 200), so panel-local, host
 * and global coordinates all differ. The tests check the panel's passive styling and that its
 * fonts survive the application style sheet. They also check the dashes of the cleared state and
 * the rounding of the masses. Further tests cover the formula tooltip, which is given only when
 * the formula is cut short, and mapping the formula rectangle into another widget.
 */
#include "ui_qt/exact_mass_panel.h"

#include "ui_qt/formula_label.h"
#include "ui_qt/theme.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// U+2014, the em dash shown in every field while the panel is cleared.
const QString kDash(QChar(0x2014));

// A panel placed away from its host's corner, as it floats over a canvas.
struct PanelFixture {
    QWidget host;
    ui_qt::ExactMassPanel* panel = new ui_qt::ExactMassPanel(&host);
    PanelFixture()
    {
        host.resize(900, 700);
        panel->move(300, 200);
        host.show();
    }
    // Gives the formula label's rectangle in global coordinates, because formulaToolTipAt takes a
    // global point.
    QRect formulaGlobalRect() const
    {
        const auto* label = panel->formulaLabel();
        return QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    }
};

TEST(ExactMassPanel, IsAPassiveCard)
{
    PanelFixture f;
    EXPECT_EQ(f.panel->objectName(), "ExactMassPanel");
    // The panel ignores mouse events, so the tests ask for its formula tooltip through
    // formulaToolTipAt instead of by hovering.
    EXPECT_TRUE(f.panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(f.panel->maximumWidth(), 320);
    EXPECT_EQ(f.panel->styleSheet().toStdString(),
              "QWidget#ExactMassPanel { background-color: #FFFFFF; border: 1px solid #E2E5EA; "
              "border-radius: 12px; }");
    // 288 is 32 less than the panel's 320 maximum width.
    EXPECT_EQ(f.panel->formulaLabel()->maximumFormulaWidth(), 288);
    EXPECT_EQ(f.panel->formulaLabel()->accessibleDescription(), "Molecular formula");
    EXPECT_EQ(f.panel->exactMassLabel()->accessibleDescription(), "Exact mass");
    EXPECT_EQ(f.panel->averageMassLabel()->accessibleDescription(), "Average mass");
}

TEST(ExactMassPanel, KeepsItsTypeSizesUnderTheApplicationStyleSheet)
{
    PanelFixture f;
    // The application style sheet is set on the host so that it cascades into the panel.
    f.host.setStyleSheet(ui_qt::applicationStyleSheet());
    struct Case {
        const QWidget* label;
        int pointSize;
        int weight;
    };
    // Finds a caption by its exact text and returns null if none matches. The loop below asserts
    // against null.
    const auto labelled = [&f](const char* text) {
        for (auto* label : f.panel->findChildren<QLabel*>()) {
            if (label->text() == QLatin1StringView(text))
                return label;
        }
        return static_cast<QLabel*>(nullptr);
    };
    const Case cases[] = {
        {labelled("Molecular mass"), 16, QFont::DemiBold}, {f.panel->formulaLabel(), 14, QFont::Medium},
        {labelled("Average mass"), 12, QFont::Normal},     {f.panel->averageMassLabel(), 14, QFont::Medium},
        {labelled("Exact mass"), 12, QFont::Normal},       {f.panel->exactMassLabel(), 14, QFont::Medium}};
    for (const auto& c : cases) {
        ASSERT_NE(c.label, nullptr);
        SCOPED_TRACE(c.label->property("text").toString().toStdString());
        EXPECT_EQ(c.label->font().family(), "Inter");
        EXPECT_EQ(c.label->font().pointSize(), c.pointSize);
        EXPECT_EQ(c.label->font().weight(), c.weight);
    }
}

TEST(ExactMassPanel, StartsClearedWithDashesAndNoToolTip)
{
    PanelFixture f;
    EXPECT_EQ(f.panel->formulaText(), kDash);
    EXPECT_EQ(f.panel->formulaLabel()->formulaText(), kDash);
    EXPECT_EQ(f.panel->exactMassLabel()->text(), kDash);
    EXPECT_EQ(f.panel->averageMassLabel()->text(), kDash);
    EXPECT_TRUE(f.panel->formulaLabel()->toolTip().isEmpty());
    EXPECT_FALSE(f.panel->exactMass().has_value());
    EXPECT_FALSE(f.panel->averageMass().has_value());
    EXPECT_TRUE(f.panel->formulaToolTipAt(f.formulaGlobalRect().center()).isEmpty());
}

TEST(ExactMassPanel, ShowsMassesWithFixedDecimals)
{
    struct Case {
        const char* formula;
        double exact;
        double average;
        const char* exactText;
        const char* averageText;
    };
    // Exact masses show 4 decimals and average masses 2. For example, 59.013853 becomes 59.0139,
    // 78.11184 becomes 78.11, and 2.0 is padded to 2.0000.
    const Case cases[] = {
        {"C2H3O2-", 59.013853, 59.044, "59.0139 g/mol", "59.04 g/mol"},
        {"H2", 2.0, 2.0, "2.0000 g/mol", "2.00 g/mol"},
        {"C6H6", 78.046950015, 78.11184, "78.0470 g/mol", "78.11 g/mol"},
    };
    PanelFixture f;
    QSignalSpy changed(f.panel, &ui_qt::ExactMassPanel::contentChanged);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        f.panel->setContent(c.formula, c.exact, c.average);
        EXPECT_EQ(f.panel->formulaText(), c.formula);
        EXPECT_EQ(f.panel->formulaLabel()->formulaText(), c.formula);
        EXPECT_EQ(f.panel->formulaLabel()->toolTip(), c.formula);
        EXPECT_EQ(f.panel->exactMassLabel()->text().toStdString(), c.exactText);
        EXPECT_EQ(f.panel->averageMassLabel()->text().toStdString(), c.averageText);
        EXPECT_EQ(f.panel->exactMass(), c.exact);
        EXPECT_EQ(f.panel->averageMass(), c.average);
        // After each new content the panel is resized to its size hint.
        EXPECT_EQ(f.panel->size(), f.panel->sizeHint());
    }
    // Each setContent emits contentChanged once, and clear emits the fourth.
    EXPECT_EQ(changed.count(), 3);

    f.panel->clear();
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(f.panel->exactMassLabel()->text(), kDash);
    EXPECT_TRUE(f.panel->formulaLabel()->toolTip().isEmpty());
    EXPECT_FALSE(f.panel->exactMass().has_value());
}

TEST(ExactMassPanel, OnlyACutFormulaHasAToolTipOverIt)
{
    PanelFixture f;
    f.panel->setContent("C6H6", 78.04695, 78.114);
    // C6H6 fits within the formula width, so it is not cut and there is no tooltip over it.
    ASSERT_FALSE(f.panel->formulaLabel()->elided());
    EXPECT_TRUE(f.panel->formulaToolTipAt(f.formulaGlobalRect().center()).isEmpty());

    const QString longFormula = "C120H242N20O30S10Cl8Br6F12P4Si2Se2I2B2";
    f.panel->setContent(longFormula, 1.0, 1.0);
    ASSERT_TRUE(f.panel->formulaLabel()->elided());
    const QRect rect = f.formulaGlobalRect();
    // The rectangle includes both corners. One pixel right of the bottom-right corner, or above
    // the top-left, gives no tooltip.
    EXPECT_EQ(f.panel->formulaToolTipAt(rect.center()), longFormula);
    EXPECT_EQ(f.panel->formulaToolTipAt(rect.topLeft()), longFormula);
    EXPECT_EQ(f.panel->formulaToolTipAt(rect.bottomRight()), longFormula);
    EXPECT_TRUE(f.panel->formulaToolTipAt(rect.bottomRight() + QPoint(1, 0)).isEmpty());
    EXPECT_TRUE(f.panel->formulaToolTipAt(rect.topLeft() - QPoint(0, 1)).isEmpty());
}

TEST(ExactMassPanel, FormulaRectIsMappedIntoTheAskingWidget)
{
    PanelFixture f;
    const QRect inHost = f.panel->formulaRectIn(&f.host);
    EXPECT_EQ(inHost.size(), f.panel->formulaLabel()->size());
    // The host is the panel's parent, so the mapped position is the panel's position plus the
    // label's position.
    EXPECT_EQ(inHost.topLeft(), f.panel->pos() + f.panel->formulaLabel()->pos());
    // A null widget gives a null rectangle.
    EXPECT_TRUE(f.panel->formulaRectIn(nullptr).isNull());
}

}  // namespace
