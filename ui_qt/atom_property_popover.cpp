/*
 * Builds a popup card for overriding one atom's charge, radical electron count, implicit hydrogen
 * count and isotope, each shown as a caption, a control with its reset button, and a status line.
 * A record per property holds the value given from outside, whether it is manually set, whether
 * the user edited it, the value last shown, and its widgets. The constructor fills the controls
 * from the given values before connecting their change signals. Edits and resets update the flags
 * and status texts. Apply or Enter emits applied only when the chosen overrides differ from the
 * given ones, then closes.
 */
#include "ui_qt/atom_property_popover.h"

#include <algorithm>

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSizePolicy>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include "ui_qt/card_style.h"
#include "ui_qt/popup_placement.h"
#include "ui_qt/theme.h"

namespace ui_qt {

namespace {

constexpr int kMargin = 16;
// The popover's fixed width; the status line heights are measured at the width this leaves them.
constexpr int kWidth = 280;
constexpr int kTitlePointSize = 16;
constexpr int kCaptionPointSize = 12;
constexpr int kStatusPointSize = 11;
constexpr int kResetFontPixels = 12;
constexpr int kApplyRadius = 8;

// Ranges widen to hold an override given from outside them.
constexpr int kChargeSpan = 4;
constexpr int kMaximumOfferedHydrogens = 8;
constexpr int kMinimumIsotope = 1;
// For example, a given isotope of 400 makes the isotope range 1 to 400; without one the range is 1
// to 300.
constexpr int kMaximumOfferedIsotope = 300;

// No-radical, monoradical and diradical, by their radical electron counts.
constexpr int kMaximumNamedRadical = 2;

// Shown as the automatic hydrogen count when none could be calculated.
const QString kEmDash = QStringLiteral("—");

// Uses a pinned font so that the application style sheet's font size does not replace it. Appends
// the secondary text colour to whatever sheet the label already has rather than replacing that
// sheet.
QLabel* captionLabel(const QString& text, int pointSize, int weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setPinnedFont(label, QFont(theme::fontFamily, pointSize, weight));
    label->setStyleSheet(label->styleSheet() + QStringLiteral(" color: %1;").arg(theme::secondaryText));
    return label;
}

// Converts an optional field of any integer type to optional int by static_cast; an empty optional
// stays empty.
template <typename T>
std::optional<int> asInt(const std::optional<T>& value)
{
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// The reverse of asInt, converting back to the field's own integer type.
template <typename T>
std::optional<T> asField(const std::optional<int>& value)
{
    return value ? std::optional<T>(static_cast<T>(*value)) : std::nullopt;
}

}  // namespace

AtomPropertyOverridePopover::AtomPropertyOverridePopover(core::AtomId atomId, const QString& symbol,
                                                         const core::AtomPropertyOverrides& overrides,
                                                         std::optional<int> automaticHydrogens, QWidget* parent)
    : QWidget(parent, Qt::Popup), atomId_(atomId), automaticHydrogens_(automaticHydrogens)
{
    // given keeps the overrides as they arrived; apply compares against them to decide whether
    // anything changed.
    properties_[Charge].given = asInt(overrides.charge);
    properties_[Radical].given = asInt(overrides.radicalElectrons);
    properties_[ImplicitHydrogens].given = asInt(overrides.implicitHCount);
    properties_[Isotope].given = asInt(overrides.isotope);
    for (PropertyRecord& record : properties_) {
        // A property starts as manual exactly when an override was given for it.
        record.manual = record.given.has_value();
    }

    setObjectName(QStringLiteral("AtomPropertyOverridePopover"));
    setAccessibleName(tr("Atom property overrides"));
    // Closing deletes the popover, so the close() at the end of apply ends its life.
    setAttribute(Qt::WA_DeleteOnClose);
    applyCardFrame(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    auto* title = new QLabel(tr("Atom %1 (%2)").arg(atomId_).arg(symbol), this);
    setPinnedFont(title, QFont(theme::fontFamily, kTitlePointSize, QFont::DemiBold));
    layout->addWidget(title);
    QLabel* subtitle = captionLabel(tr("Charge / radical / implicit-H / isotope override"), kCaptionPointSize,
                                    QFont::Normal, this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    // The charge range is -4 to 4, widened to include a given charge. A given 7 gives -4 to 7 with
    // 7 shown; with no override the spin box shows 0.
    const int charge = properties_[Charge].given.value_or(0);
    QSpinBox* chargeSpin =
        addSpinBox(Charge, std::min(charge, -kChargeSpan), std::max(charge, kChargeSpan), charge);
    chargeSpin->setObjectName(QStringLiteral("chargeSpin"));
    chargeSpin->setAccessibleName(tr("Charge"));
    addPropertyRows(layout, Charge, tr("Charge"), "chargeResetButton");

    QComboBox* radicalCombo = addRadicalComboBox();
    radicalCombo->setObjectName(QStringLiteral("radicalCombo"));
    radicalCombo->setAccessibleName(tr("Radical"));
    addPropertyRows(layout, Radical, tr("Radical"), "radicalResetButton");

    const std::optional<int> hydrogens = properties_[ImplicitHydrogens].given;
    // Shows the given count, else the automatic one, else 0. The range starts at 0 and tops out at
    // 8, or at the given count if that is larger.
    QSpinBox* hydrogenSpin =
        addSpinBox(ImplicitHydrogens, 0, std::max(kMaximumOfferedHydrogens, hydrogens.value_or(0)),
                   hydrogens.value_or(automaticHydrogens_.value_or(0)));
    hydrogenSpin->setObjectName(QStringLiteral("implicitHSpin"));
    hydrogenSpin->setAccessibleName(tr("Implicit H count"));
    addPropertyRows(layout, ImplicitHydrogens, tr("Implicit H count"), "implicitHResetButton");

    const std::optional<int> isotope = properties_[Isotope].given;
    // With no given isotope the spin box shows 1, its minimum. A given value under 1, such as 0,
    // is also shown as 1, but newValue returns the given 0 as long as the user leaves it
    // untouched.
    QSpinBox* isotopeSpin =
        addSpinBox(Isotope, kMinimumIsotope, std::max(kMaximumOfferedIsotope, isotope.value_or(kMinimumIsotope)),
                   std::max(isotope.value_or(kMinimumIsotope), kMinimumIsotope));
    isotopeSpin->setObjectName(QStringLiteral("isotopeSpin"));
    isotopeSpin->setAccessibleName(tr("Isotope mass number"));
    addPropertyRows(layout, Isotope, tr("Isotope (mass number)"), "isotopeResetButton");

    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch();
    auto* applyButton = new QPushButton(tr("Apply"), this);
    applyButton->setStyleSheet(QStringLiteral("QPushButton { height: 32px; padding: 0 14px; border-radius: %1px; "
                                              "background-color: %2; color: %3; border: none; }")
                                   .arg(QString::number(kApplyRadius), theme::accent, theme::background));
    applyRow->addWidget(applyButton);
    layout->addLayout(applyRow);
    connect(applyButton, &QPushButton::clicked, this, &AtomPropertyOverridePopover::apply);

    // Connected only now, so that setting the initial values marks nothing as edited.
    connectEdits();

    // The width is fixed before the status heights are reserved and the size adjusted, since the
    // heights of the wrapped status lines depend on it.
    setFixedWidth(kWidth);
    // Fills every status line with its current text before reserveStatusHeights measures the lines
    // and restores that text.
    for (int property = 0; property < PropertyCount; ++property) {
        refreshStatus(static_cast<Property>(property));
    }
    reserveStatusHeights();
    updateResetButtons();
    adjustSize();
    // Grows the popover if the reserved heights need more room. It is not yet visible here, so it
    // is not moved.
    keepOnScreen();
}

AtomPropertyOverridePopover::~AtomPropertyOverridePopover() = default;

QSpinBox* AtomPropertyOverridePopover::addSpinBox(Property property, int minimum, int maximum, int value)
{
    auto* spin = new QSpinBox(this);
    // The range is set first so that the value is not clamped to the spin box's default range of 0
    // to 99, as a value of 300 would be.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    properties_[property].control = spin;
    return spin;
}

QComboBox* AtomPropertyOverridePopover::addRadicalComboBox()
{
    auto* combo = new QComboBox(this);
    // Item data holds the radical electron count that controlValue reads back. With no given
    // value, index 0 (No radical) stays current.
    combo->addItem(tr("No radical"), 0);
    combo->addItem(tr("Monoradical"), 1);
    combo->addItem(tr("Diradical"), 2);
    if (const std::optional<int> given = properties_[Radical].given) {
        int index = combo->findData(*given);
        if (index < 0) {
            // An electron count with no name of its own, e.g. set in another program.
            combo->addItem(tr("%n electron(s)", nullptr, *given), *given);
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
    }
    properties_[Radical].control = combo;
    return combo;
}

// The property's name, its control beside its reset button, and its status line.
void AtomPropertyOverridePopover::addPropertyRows(QVBoxLayout* layout, Property property, const QString& name,
                                                  const char* resetObjectName)
{
    // Needs the property's control already created, since the row places that control beside the
    // reset button.
    PropertyRecord& record = properties_[property];
    layout->addWidget(captionLabel(name, kCaptionPointSize, QFont::Medium, this));

    record.resetButton = new QPushButton(tr("Reset to automatic"), this);
    record.resetButton->setObjectName(QString::fromLatin1(resetObjectName));
    record.resetButton->setFlat(true);
    record.resetButton->setCursor(Qt::PointingHandCursor);
    record.resetButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; font-size: %2px; text-align: left; padding: 0; } "
                       "QPushButton:hover { text-decoration: underline; }")
            .arg(theme::accent, QString::number(kResetFontPixels)));
    // property is captured by value, so each reset button resets its own row.
    connect(record.resetButton, &QPushButton::clicked, this, [this, property] { resetToAutomatic(property); });
    // A hidden reset button keeps its room, so the control beside it stays put.
    QSizePolicy resetPolicy = record.resetButton->sizePolicy();
    resetPolicy.setRetainSizeWhenHidden(true);
    record.resetButton->setSizePolicy(resetPolicy);
    auto* row = new QHBoxLayout;
    row->addWidget(record.control);
    row->addWidget(record.resetButton);
    layout->addLayout(row);

    record.statusLabel = captionLabel(QString(), kStatusPointSize, QFont::Normal, this);
    // Rich text, because the manual status strikes out the automatic value with <s>.
    record.statusLabel->setTextFormat(Qt::RichText);
    record.statusLabel->setWordWrap(true);
    layout->addWidget(record.statusLabel);
}

void AtomPropertyOverridePopover::connectEdits()
{
    // Records each spin box's starting value as shownValue. A valueChanged that reports the value
    // already shown is not an edit, while any combo index change is.
    for (const Property property : {Charge, ImplicitHydrogens, Isotope}) {
        properties_[property].shownValue = controlValue(property);
        connect(static_cast<QSpinBox*>(properties_[property].control), &QSpinBox::valueChanged, this,
                [this, property](int value) {
                    if (value != properties_[property].shownValue) {
                        markEdited(property);
                    }
                });
    }
    connect(static_cast<QComboBox*>(properties_[Radical].control), &QComboBox::currentIndexChanged, this,
            [this] { markEdited(Radical); });
}

// Radical is the one property with a combo box, whose current item data is the electron count;
// every other control is a spin box.
int AtomPropertyOverridePopover::controlValue(Property property) const
{
    if (property == Radical) {
        return static_cast<const QComboBox*>(properties_[Radical].control)->currentData().toInt();
    }
    return static_cast<const QSpinBox*>(properties_[property].control)->value();
}

// A property the user never touched keeps its given value exactly, even where
// the control had to show it differently.
std::optional<int> AtomPropertyOverridePopover::newValue(Property property) const
{
    // There are three outcomes. Not manual gives no override, so a reset removes the override.
    // Manual but untouched, with a given value, returns that value. Otherwise the control's value
    // is used.
    const PropertyRecord& record = properties_[property];
    if (!record.manual) {
        return std::nullopt;
    }
    if (!record.edited && record.given) {
        return record.given;
    }
    return controlValue(property);
}

void AtomPropertyOverridePopover::apply()
{
    // Built from the given values the same way as chosen, so a round trip through asInt and
    // asField compares equal when nothing changed.
    core::AtomPropertyOverrides given;
    given.charge = asField<std::int32_t>(properties_[Charge].given);
    given.radicalElectrons = asField<std::int32_t>(properties_[Radical].given);
    given.implicitHCount = asField<std::uint32_t>(properties_[ImplicitHydrogens].given);
    given.isotope = asField<std::uint32_t>(properties_[Isotope].given);

    core::AtomPropertyOverrides chosen;
    chosen.charge = asField<std::int32_t>(newValue(Charge));
    chosen.radicalElectrons = asField<std::int32_t>(newValue(Radical));
    chosen.implicitHCount = asField<std::uint32_t>(newValue(ImplicitHydrogens));
    chosen.isotope = asField<std::uint32_t>(newValue(Isotope));

    // Emits only on a real change, but closes either way. For example, editing a property that had
    // no override and then resetting it leaves chosen equal to given, so nothing is emitted.
    if (chosen != given) {
        emit applied(atomId_, chosen);
    }
    close();
}

void AtomPropertyOverridePopover::markEdited(Property property)
{
    // shownValue follows the control, so later signals are compared against the latest value.
    properties_[property].shownValue = controlValue(property);
    properties_[property].manual = true;
    properties_[property].edited = true;
    updateResetButtons();
    refreshStatus(property);
}

void AtomPropertyOverridePopover::resetToAutomatic(Property property)
{
    PropertyRecord& record = properties_[property];
    // With manual off, newValue returns no override for this property, even if one was given.
    record.manual = false;
    record.edited = true;
    {
        // Showing the automatic value is not an edit.
        const QSignalBlocker blocker(record.control);
        // The automatic values shown are: no radical, a charge of 0, the computed hydrogen count
        // or 0, and the isotope spin box's minimum.
        if (property == Radical) {
            static_cast<QComboBox*>(record.control)->setCurrentIndex(0);
        } else {
            auto* spin = static_cast<QSpinBox*>(record.control);
            if (property == Charge) {
                spin->setValue(0);
            } else if (property == ImplicitHydrogens) {
                spin->setValue(automaticHydrogens_.value_or(0));
            } else {
                spin->setValue(spin->minimum());
            }
        }
    }
    // Read after the blocker ends, so the next real change is compared with the automatic value
    // now shown.
    record.shownValue = controlValue(property);
    updateResetButtons();
    refreshStatus(property);
}

void AtomPropertyOverridePopover::updateResetButtons()
{
    for (PropertyRecord& record : properties_) {
        // A reset button is visible exactly while its property is manually set.
        record.resetButton->setVisible(record.manual);
    }
}

// Each status line takes the height of its longest text when the popover opens,
// so that editing never grows the popover nor moves Apply from under the pointer.
void AtomPropertyOverridePopover::reserveStatusHeights()
{
    // Activating the layout first gives each label its final width, which heightForWidth needs.
    layout()->activate();
    for (int index = 0; index < PropertyCount; ++index) {
        const auto property = static_cast<Property>(index);
        QLabel* label = properties_[property].statusLabel;
        const int statusWidth = label->contentsRect().width();
        const QString shown = label->text();
        // The candidates are the automatic text and the manual text with each choice; for example,
        // the hydrogen range 0 to 8 gives "0" and "8".
        QStringList texts{statusText(property, false, {})};
        for (const QString& choice : choiceTexts(property)) {
            texts.append(statusText(property, true, choice));
        }
        int tallest = 0;
        for (const QString& text : texts) {
            label->setText(text);
            tallest = std::max(tallest, label->heightForWidth(statusWidth));
        }
        // Restores the text shown before measuring; only the minimum height stays changed.
        label->setText(shown);
        label->setMinimumHeight(tallest);
    }
}

// The texts a property's control can show that take the most room: every radical
// item, and the ends of a spin box's range.
QStringList AtomPropertyOverridePopover::choiceTexts(Property property) const
{
    QStringList texts;
    if (property == Radical) {
        const auto* combo = static_cast<const QComboBox*>(properties_[Radical].control);
        for (int i = 0; i < combo->count(); ++i) {
            texts.append(combo->itemText(i));
        }
        return texts;
    }
    const auto* spin = static_cast<const QSpinBox*>(properties_[property].control);
    // For charge these are "-4" and "4", or the widened ends when a charge outside them was given.
    return {QString::number(spin->minimum()), QString::number(spin->maximum())};
}

void AtomPropertyOverridePopover::refreshStatus(Property property)
{
    properties_[property].statusLabel->setText(statusText(property));
    if (property == ImplicitHydrogens) {
        // The hint shows only while the count is automatic and could not be calculated, so the
        // spin box's 0 is not mistaken for a computed value.
        const bool explain = !properties_[property].manual && !automaticHydrogens_;
        properties_[property].control->setToolTip(
            explain ? tr("The automatic value couldn't be calculated — this is a starting point, not a computed "
                         "value.")
                    : QString());
    }
    // A status text that wraps onto more lines may need a taller popover.
    keepOnScreen();
}

// The automatic value is struck through while an override replaces it.
QString AtomPropertyOverridePopover::statusText(Property property) const
{
    // Radical shows the name of its item rather than the electron count.
    const QString chosen = property == Radical
                               ? static_cast<const QComboBox*>(properties_[Radical].control)->currentText()
                               : QString::number(controlValue(property));
    return statusText(property, properties_[property].manual, chosen);
}

QString AtomPropertyOverridePopover::statusText(Property property, bool manual, const QString& chosen) const
{
    const QString automatic = automaticText(property);
    if (!manual) {
        return tr("Automatically calculated: %1.").arg(automatic);
    }
    // The two-argument arg fills %1 and %2 in one pass, so a percent sign in either text is not
    // substituted again.
    return tr("Automatically calculated: <s>%1</s> — manually set to %2. Persists.").arg(automatic, chosen);
}

// Only the hydrogen count is computed; the automatic charge and radical state
// are always none, and the automatic isotope is the natural mixture.
QString AtomPropertyOverridePopover::automaticText(Property property) const
{
    switch (property) {
    case Charge:
        return QStringLiteral("0");
    case Radical:
        // The text of the first combo item, the one that names no radical.
        return static_cast<const QComboBox*>(properties_[Radical].control)->itemText(0);
    case ImplicitHydrogens:
        return automaticHydrogens_ ? QString::number(*automaticHydrogens_) : kEmDash;
    case Isotope:
        return tr("natural abundance");
    // Listed so that the switch covers every enumerator; this case falls through to the empty
    // result.
    case PropertyCount:
        break;
    }
    return {};
}

void AtomPropertyOverridePopover::keepOnScreen()
{
    QLayout* layout = this->layout();
    if (!layout) {
        return;
    }
    layout->activate();
    // Word-wrapped labels make the layout's height depend on its width, so heightForWidth is asked
    // at the current width when the layout supports it.
    const int needed = layout->hasHeightForWidth() ? layout->heightForWidth(width()) : layout->sizeHint().height();
    // This only ever grows the popover; a popover that is already tall enough is left as it is.
    if (height() >= needed) {
        return;
    }
    resize(width(), needed);
    if (!isVisible()) {
        return;
    }
    const QScreen* screen = screenForPopup(pos());
    if (!screen) {
        return;
    }
    // Moves the grown popover to the position that clampIntoArea gives within the screen's
    // available area, when that position differs from the current one.
    const QPoint clamped = clampIntoArea(pos(), size(), screen->availableGeometry());
    if (clamped != pos()) {
        move(clamped);
    }
}

void AtomPropertyOverridePopover::keyPressEvent(QKeyEvent* event)
{
    // Return on the main keyboard and Enter on the keypad both apply; any other key gets QWidget's
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ui_qt
