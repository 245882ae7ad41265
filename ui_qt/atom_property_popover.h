#pragma once

#include <array>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "core/model/structure_types.h"
#include "ui_qt/core_meta_types.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace ui_qt {

// The popup in which the user overrides one atom's charge, radical electrons,
// implicit hydrogen count and isotope. It edits nothing itself: Apply sends the
// complete new set of overrides when it differs from the one it was given, and
// the popup deletes itself when it closes.
class AtomPropertyOverridePopover : public QWidget {
    Q_OBJECT

public:
    AtomPropertyOverridePopover(core::AtomId atomId, const QString& symbol,
                                const core::AtomPropertyOverrides& overrides,
                                std::optional<int> automaticHydrogens, QWidget* parent);
    ~AtomPropertyOverridePopover() override;

    // Sends the new overrides when they differ from the given ones, then closes.
    void apply();
    // Grows to the height the layout needs and stays inside the screen's free area.
    void keepOnScreen();

signals:
    void applied(core::AtomId atomId, core::AtomPropertyOverrides overrides);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum Property {
        Charge,
        Radical,
        ImplicitHydrogens,
        Isotope,
        PropertyCount
    };

    struct PropertyRecord {
        QWidget* control = nullptr;
        QLabel* statusLabel = nullptr;
        QPushButton* resetButton = nullptr;
        bool manual = false;
        bool edited = false;
        std::optional<int> given;
        // What the control showed last: a spin box reports its value again on
        // Return and on leaving it, which is no edit.
        int shownValue = 0;
    };

    QSpinBox* addSpinBox(Property property, int minimum, int maximum, int value);
    QComboBox* addRadicalComboBox();
    void addPropertyRows(QVBoxLayout* layout, Property property, const QString& name, const char* resetObjectName);
    void connectEdits();

    int controlValue(Property property) const;
    std::optional<int> newValue(Property property) const;
    void markEdited(Property property);
    void resetToAutomatic(Property property);
    void updateResetButtons();
    void reserveStatusHeights();
    QStringList choiceTexts(Property property) const;
    void refreshStatus(Property property);
    QString statusText(Property property) const;
    QString statusText(Property property, bool manual, const QString& chosen) const;
    QString automaticText(Property property) const;

    core::AtomId atomId_;
    std::optional<int> automaticHydrogens_;
    std::array<PropertyRecord, PropertyCount> properties_;
};

}  // namespace ui_qt
