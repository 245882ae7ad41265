#pragma once

#include <QString>

class QWidget;

namespace ui_qt {

enum class SessionRestoreChoice : int {
    Restore = 0,
    Discard = 1,
    Dismissed = 2
};
enum class UnsavedTabChoice : int {
    Save = 0,
    DontSave = 1,
    Cancel = 2
};

// Asks at start-up whether to restore the structures of the last session.
// Only the Discard button discards; a box closed any other way is Dismissed.
SessionRestoreChoice askRestorePreviousSession(QWidget* parent, int count);

// Asks whether to save a modified tab before closing it. Every way out but the
// Save and Don't Save buttons is Cancel, so no edit is lost by accident.
UnsavedTabChoice askSaveBeforeClosingTab(QWidget* parent, const QString& tabName);

}  // namespace ui_qt
