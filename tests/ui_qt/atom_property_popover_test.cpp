/*
 * Tests for the atom property popover, a small window that edits one atom's charge, radical
 * electrons, implicit hydrogen count and isotope, and reports the result through its applied
 * signal. Each test builds a PopoverFixture, which opens the popover for atom 7 under a parent
 * widget, finds its four editors by object name and spies on applied. The tests drive the editors
 * and reset buttons and then call apply(). When the resulting override set differs from the one
 * given, applied fires once with it; when the two match, it does not fire at all. Other tests
 * check the spin box ranges, status texts, styling, border colours, screen placement and a layout
 * that does not move.
 */
#include "ui_qt/atom_property_popover.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

#include "ui_qt/theme.h"

namespace {

using core::AtomPropertyOverrides;
using ui_qt::AtomPropertyOverridePopover;

// The atom id that sent() expects as the first signal argument and that the header label shows.
constexpr core::AtomId kAtom = 7;

// A popover for atom 7, a carbon, with handles on its controls. The popover
// deletes itself on close, so it is held through a guarded pointer.
struct PopoverFixture {
    // automaticHydrogens defaults to 3, the automatic count the status and reset checks expect,
    // and std::nullopt stands for an automatic value that couldn't be calculated. Members are
    // initialised in declaration order, so parent exists before the popover is created under it,
    // and the popover exists before its children are looked up and the spy connects.
    explicit PopoverFixture(const AtomPropertyOverrides& overrides = {}, std::optional<int> automaticHydrogens = 3)
        : popover(new AtomPropertyOverridePopover(kAtom, "C", overrides, automaticHydrogens, &parent)),
          charge(child<QSpinBox>("chargeSpin")),
          radical(child<QComboBox>("radicalCombo")),
          hydrogens(child<QSpinBox>("implicitHSpin")),
          isotope(child<QSpinBox>("isotopeSpin")),
          applied(popover.data(), &AtomPropertyOverridePopover::applied)
    {}

    // Returns null when no child of type T has that object name.
    template <typename T>
    T* child(const char* name) const
    {
        return popover->findChild<T*>(QString::fromLatin1(name));
    }

    // The status lines are the popover's only rich-text labels, one per property
    // in the order charge, radical, implicit hydrogens, isotope.
    QString statusOf(const char* resetButton) const
    {
        // Maps a reset button's name to the position of its status label among the rich-text
        // labels; for example "radicalResetButton" is index 1, so the second such label's text is
        // returned.
        static const QStringList order{"chargeResetButton", "radicalResetButton", "implicitHResetButton",
                                       "isotopeResetButton"};
        QList<QLabel*> statusLabels;
        for (QLabel* label : popover->findChildren<QLabel*>()) {
            if (label->textFormat() == Qt::RichText) {
                statusLabels << label;
            }
        }
        // EXPECT rather than ASSERT, so a wrong label count is reported and the lookup still runs.
        EXPECT_EQ(statusLabels.size(), 4);
        return statusLabels.value(order.indexOf(QString::fromLatin1(resetButton)))->text();
    }

    AtomPropertyOverrides sent() const
    {
        // Requires exactly one applied emission, carrying kAtom first and the overrides second.
        // Tests that expect no emission check applied.count() themselves instead of calling this.
        EXPECT_EQ(applied.count(), 1);
        EXPECT_EQ(applied.at(0).at(0).value<core::AtomId>(), kAtom);
        return applied.at(0).at(1).value<AtomPropertyOverrides>();
    }

    QWidget parent;
    QPointer<AtomPropertyOverridePopover> popover;
    QSpinBox* charge;
    QComboBox* radical;
    QSpinBox* hydrogens;
    QSpinBox* isotope;
    // Connected only after the popover's constructor has run, so only emissions after construction
    // are recorded.
    QSignalSpy applied;
};

// Builds overrides field by field; an empty optional ({}) leaves that property automatic.
AtomPropertyOverrides overridesWith(std::optional<std::int32_t> charge, std::optional<std::int32_t> radical,
                                    std::optional<std::uint32_t> hydrogens, std::optional<std::uint32_t> isotope)
{
    AtomPropertyOverrides overrides;
    overrides.charge = charge;
    overrides.radicalElectrons = radical;
    overrides.implicitHCount = hydrogens;
    overrides.isotope = isotope;
    return overrides;
}

TEST(AtomPropertyPopover, ShowsTheAtomAndTheAutomaticStateOfEveryProperty)
{
    // With no overrides every property shows its automatic value and every reset button stays
    // hidden.
    PopoverFixture fixture;

    EXPECT_EQ(fixture.popover->findChildren<QLabel*>().first()->text(), "Atom 7 (C)");
    EXPECT_EQ(fixture.popover->width(), 280);
    EXPECT_EQ(fixture.statusOf("chargeResetButton"), "Automatically calculated: 0.");
    EXPECT_EQ(fixture.statusOf("radicalResetButton"), "Automatically calculated: No radical.");
    EXPECT_EQ(fixture.statusOf("implicitHResetButton"), "Automatically calculated: 3.");
    EXPECT_EQ(fixture.statusOf("isotopeResetButton"), "Automatically calculated: natural abundance.");
    for (const char* name :
         {"chargeResetButton", "radicalResetButton", "implicitHResetButton", "isotopeResetButton"}) {
        EXPECT_TRUE(fixture.child<QPushButton>(name)->isHidden()) << name;
    }
    EXPECT_EQ(fixture.hydrogens->toolTip(), "");
}

TEST(AtomPropertyPopover, RangesWidenToHoldTheGivenOverrides)
{
    struct Case {
        const char* name;
        AtomPropertyOverrides overrides;
        int chargeMin, chargeMax, chargeValue;
        int hydrogenMax, hydrogenValue;
        int isotopeMax, isotopeValue;
    };
    // Usual ranges are charge -4..4, hydrogens 0..8 and isotope 1..300, and each widens only on
    // the side an override exceeds. For example, charge -6 lowers the minimum to -6 and keeps the
    // maximum 4, while hydrogens 12 raises the maximum to 12. With no hydrogen override the spin
    // box shows the automatic 3, and without an isotope it shows 1.
    const Case cases[] = {
        {"no overrides", {}, -4, 4, 0, 8, 3, 300, 1},
        {"inside the usual ranges", overridesWith(2, {}, 5, 13), -4, 4, 2, 8, 5, 300, 13},
        {"beyond the usual ranges", overridesWith(-6, {}, 12, 450), -6, 4, -6, 12, 12, 450, 450},
        {"large positive charge", overridesWith(9, {}, {}, {}), -4, 9, 9, 8, 3, 300, 1},
        {"isotope zero is raised to one", overridesWith({}, {}, {}, 0), -4, 4, 0, 8, 3, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopoverFixture fixture(c.overrides);
        EXPECT_EQ(fixture.charge->minimum(), c.chargeMin);
        EXPECT_EQ(fixture.charge->maximum(), c.chargeMax);
        EXPECT_EQ(fixture.charge->value(), c.chargeValue);
        EXPECT_EQ(fixture.hydrogens->minimum(), 0);
        EXPECT_EQ(fixture.hydrogens->maximum(), c.hydrogenMax);
        EXPECT_EQ(fixture.hydrogens->value(), c.hydrogenValue);
        EXPECT_EQ(fixture.isotope->minimum(), 1);
        EXPECT_EQ(fixture.isotope->maximum(), c.isotopeMax);
        EXPECT_EQ(fixture.isotope->value(), c.isotopeValue);
    }
}

TEST(AtomPropertyPopover, ReturnOrEnterWithoutChangesSendsNothingAndCloses)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Overrides are given so that closing without edits is checked against a non-empty set;
        // each key gets a fresh popover.
        PopoverFixture fixture(overridesWith(1, 2, 4, 13));

        QTest::keyClick(fixture.charge, key);

        EXPECT_EQ(fixture.applied.count(), 0);
        // The self-deletion is deferred, so posted DeferredDelete events must be delivered before
        // the guarded pointer can read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fixture.popover.isNull());
    }
}

TEST(AtomPropertyPopover, KeysThatChangeNoFieldSendNothing)
{
    // A spin box reports its value again on Return and when it loses focus.
    struct Case {
        const char* field;
        std::vector<Qt::Key> keys;
    };
    const Case cases[] = {
        {"isotopeSpin", {Qt::Key_Return}},
        {"implicitHSpin", {Qt::Key_Return}},
        {"chargeSpin", {Qt::Key_Tab, Qt::Key_Return}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        PopoverFixture fixture;
        // Key events need an active window with focus, so the case stops if the window never
        // becomes active or the field does not take focus.
        fixture.popover->show();
        fixture.popover->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.popover));
        QSpinBox* field = fixture.child<QSpinBox>(c.field);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);

        for (const Qt::Key key : c.keys) {
            // Keys go to whichever widget holds focus at that moment, so in the charge case Tab
            // moves focus on before Return lands.
            QTest::keyClick(QApplication::focusWidget(), key);
        }

        EXPECT_EQ(fixture.applied.count(), 0);
    }
}

TEST(AtomPropertyPopover, UnnamedRadicalCountGetsItsOwnItem)
{
    PopoverFixture fixture(overridesWith({}, 3, {}, {}));

    // The count 3 has no entry of its own among the other three items, so one is added for it and
    // selected.
    EXPECT_EQ(fixture.radical->count(), 4);
    EXPECT_EQ(fixture.radical->currentText(), "3 electron(s)");
    EXPECT_EQ(fixture.radical->currentData().toInt(), 3);
    EXPECT_FALSE(fixture.child<QPushButton>("radicalResetButton")->isHidden());
    EXPECT_EQ(fixture.statusOf("radicalResetButton"),
              "Automatically calculated: <s>No radical</s> — manually set to 3 electron(s). Persists.");

    // The given radical is untouched, so the result matches what was given and apply sends
    // nothing.
    fixture.popover->apply();
    EXPECT_EQ(fixture.applied.count(), 0);
}

TEST(AtomPropertyPopover, EditedValuesAreSentAsOverrides)
{
    PopoverFixture fixture;

    fixture.charge->setValue(-2);
    // Index 2 carries the radical count 2, as the sent overrides show.
    fixture.radical->setCurrentIndex(2);
    fixture.isotope->setValue(13);
    EXPECT_FALSE(fixture.child<QPushButton>("chargeResetButton")->isHidden());
    EXPECT_EQ(fixture.statusOf("chargeResetButton"),
              "Automatically calculated: <s>0</s> — manually set to -2. Persists.");
    EXPECT_EQ(fixture.statusOf("isotopeResetButton"),
              "Automatically calculated: <s>natural abundance</s> — manually set to 13. Persists.");
    fixture.popover->apply();

    // Hydrogens were never touched, so they stay absent in the sent set.
    EXPECT_EQ(fixture.sent(), overridesWith(-2, 2, {}, 13));
}

TEST(AtomPropertyPopover, HydrogenCountChangedAndChangedBackBecomesAnOverride)
{
    PopoverFixture fixture;

    // An edit marks the field as overridden even when its value ends where it started, so apply
    // sends 3 as an explicit count.
    fixture.hydrogens->setValue(4);
    fixture.hydrogens->setValue(3);
    fixture.popover->apply();

    EXPECT_EQ(fixture.sent(), overridesWith({}, {}, 3, {}));
}

TEST(AtomPropertyPopover, ResetSendsTheGivenOverrideAsAbsent)
{
    PopoverFixture fixture(overridesWith(2, 1, 5, 13));

    // Reset drops the given 5 and shows the automatic 3 again; the other given overrides survive
    // into the sent set.
    fixture.child<QPushButton>("implicitHResetButton")->click();

    EXPECT_EQ(fixture.hydrogens->value(), 3);
    EXPECT_TRUE(fixture.child<QPushButton>("implicitHResetButton")->isHidden());
    EXPECT_EQ(fixture.statusOf("implicitHResetButton"), "Automatically calculated: 3.");
    fixture.popover->apply();
    EXPECT_EQ(fixture.sent(), overridesWith(2, 1, {}, 13));
}

TEST(AtomPropertyPopover, ResetShowsTheAutomaticValueOfEachProperty)
{
    PopoverFixture fixture(overridesWith(-3, 2, 6, 15));

    for (const char* name :
         {"chargeResetButton", "radicalResetButton", "implicitHResetButton", "isotopeResetButton"}) {
        // Resetting all four leaves an empty set, which differs from the four given overrides and
        // so is still sent.
        fixture.child<QPushButton>(name)->click();
    }

    EXPECT_EQ(fixture.charge->value(), 0);
    EXPECT_EQ(fixture.radical->currentIndex(), 0);
    EXPECT_EQ(fixture.hydrogens->value(), 3);
    EXPECT_EQ(fixture.isotope->value(), 1);
    fixture.popover->apply();
    EXPECT_EQ(fixture.sent(), AtomPropertyOverrides{});
}

TEST(AtomPropertyPopover, EditThenResetWithoutAGivenOverrideSendsNothing)
{
    PopoverFixture fixture;

    // Reset undoes the edit and nothing was given, so the result equals the given empty set and
    // apply stays silent.
    fixture.isotope->setValue(14);
    fixture.child<QPushButton>("isotopeResetButton")->click();
    fixture.popover->apply();

    EXPECT_EQ(fixture.applied.count(), 0);
}

TEST(AtomPropertyPopover, UntouchedOverridesAreSentExactlyAsGiven)
{
    // An isotope of 0 cannot be shown by the spin box, which starts at 1.
    PopoverFixture fixture(overridesWith({}, {}, {}, 0));

    // Editing the charge makes the set differ, so it is sent; the given isotope 0 passes through
    // even though the spin box shows 1.
    fixture.charge->setValue(1);
    fixture.popover->apply();

    EXPECT_EQ(fixture.sent(), overridesWith(1, {}, {}, 0));
}

TEST(AtomPropertyPopover, UnknownHydrogenCountIsAStartingPoint)
{
    PopoverFixture fixture({}, std::nullopt);

    // With no automatic count the spin box starts at 0, the status shows a dash, and a tooltip
    // warns until a value is set.
    EXPECT_EQ(fixture.hydrogens->value(), 0);
    EXPECT_EQ(fixture.statusOf("implicitHResetButton"), "Automatically calculated: —.");
    EXPECT_EQ(fixture.hydrogens->toolTip(),
              "The automatic value couldn't be calculated — this is a starting point, not a computed value.");

    fixture.hydrogens->setValue(2);
    EXPECT_EQ(fixture.statusOf("implicitHResetButton"),
              "Automatically calculated: <s>—</s> — manually set to 2. Persists.");
    EXPECT_EQ(fixture.hydrogens->toolTip(), "");
}

TEST(AtomPropertyPopover, KeepsItsTypeUnderTheApplicationStyleSheet)
{
    PopoverFixture fixture;
    // Setting the sheet on the parent lets it cascade to the popover before show() polishes its
    // widgets.
    fixture.parent.setStyleSheet(ui_qt::applicationStyleSheet());
    fixture.popover->show();

    struct Case {
        QString text;
        int pointSize;
        int weight;
        const char* colour;
    };
    const Case cases[] = {{"Atom 7 (C)", 16, QFont::DemiBold, "#1A1D21"},
                          {"Charge / radical / implicit-H / isotope override", 12, QFont::Normal, "#5B6472"},
                          {"Implicit H count", 12, QFont::Medium, "#5B6472"},
                          {"Automatically calculated: 3.", 11, QFont::Normal, "#5B6472"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QLabel* label = nullptr;
        // If several labels share the text, the last one found is checked.
        for (const QLabel* candidate : fixture.popover->findChildren<QLabel*>()) {
            if (candidate->text() == c.text) {
                label = candidate;
            }
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().pointSize(), c.pointSize);
        EXPECT_EQ(label->font().weight(), c.weight);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(c.colour));
    }
    fixture.popover->close();
}

TEST(AtomPropertyPopover, DrawsItsCardBorder)
{
    PopoverFixture fixture;
    // Grabbed without showing: the middle of row 0 is the border colour and row 4 is already the
    // white card fill.
    const QImage card = fixture.popover->grab().toImage();

    EXPECT_EQ(card.pixelColor(card.width() / 2, 0), QColor("#E2E5EA"));
    EXPECT_EQ(card.pixelColor(card.width() / 2, 4), QColor("#FFFFFF"));
}

TEST(AtomPropertyPopover, StaysInsideTheScreenWhenItGrows)
{
    PopoverFixture fixture;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    fixture.popover->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.popover));
    const int fullHeight = fixture.popover->height();

    // Half the height and a position near the bottom-right corner force keepOnScreen to grow the
    // window back and also shift it up and left.
    fixture.popover->resize(fixture.popover->width(), fullHeight / 2);
    fixture.popover->move(available.right() - 100, available.bottom() - 100);
    const QPoint before = fixture.popover->pos();
    fixture.popover->keepOnScreen();

    EXPECT_GE(fixture.popover->height(), fullHeight);
    // Platforms that draw frames may push the window's contents inside them.
    const QMargins frame = fixture.popover->windowHandle()->frameMargins();
    // pos() includes the frame and geometry() does not, so subtracting the top-left margins puts
    // after in the same terms as before.
    const QPoint after = fixture.popover->geometry().topLeft() - QPoint(frame.left(), frame.top());
    EXPECT_LT(after.x(), before.x());
    EXPECT_LT(after.y(), before.y());
    EXPECT_LE(after.x() + fixture.popover->width(), available.right());
    EXPECT_LE(after.y() + fixture.popover->height(), available.bottom());
    fixture.popover->close();
}

// Editing any field, to the widest value it offers, and resetting it again leave
// the popover its size and Apply where it was, under the pointer.
TEST(AtomPropertyPopover, KeepsItsSizeAndApplyInPlaceWhileFieldsAreEdited)
{
    PopoverFixture fixture;
    fixture.popover->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.popover));
    QPushButton* apply = nullptr;
    for (QPushButton* button : fixture.popover->findChildren<QPushButton*>()) {
        if (button->text() == "Apply") {
            apply = button;
        }
    }
    ASSERT_NE(apply, nullptr);
    const QSize size = fixture.popover->size();
    // Apply's rectangle in popover coordinates; comparing it after each step shows whether the
    // layout moved it.
    const QRect applyPlace(apply->mapTo(fixture.popover, QPoint(0, 0)), apply->size());
    const auto expectUnmoved = [&](const char* step) {
        SCOPED_TRACE(step);
        // Lets pending layout requests run before sizes are read.
        QApplication::processEvents();
        EXPECT_EQ(fixture.popover->size(), size);
        EXPECT_EQ(QRect(apply->mapTo(fixture.popover, QPoint(0, 0)), apply->size()), applyPlace);
    };

    // Minimum charge, the last radical item and the maximum hydrogen and isotope values give the
    // widest text each field offers.
    fixture.charge->setValue(fixture.charge->minimum());
    expectUnmoved("charge");
    fixture.radical->setCurrentIndex(fixture.radical->count() - 1);
    expectUnmoved("radical");
    fixture.hydrogens->setValue(fixture.hydrogens->maximum());
    expectUnmoved("hydrogens");
    fixture.isotope->setValue(fixture.isotope->maximum());
    expectUnmoved("isotope");
    for (const char* reset :
         {"chargeResetButton", "radicalResetButton", "implicitHResetButton", "isotopeResetButton"}) {
        fixture.child<QPushButton>(reset)->click();
        expectUnmoved(reset);
    }
    fixture.popover->close();
}

}  // namespace
