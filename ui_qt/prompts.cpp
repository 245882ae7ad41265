/*
 * Two blocking question boxes on QMessageBox: one at start-up about restoring the last session,
 * one before closing a modified tab. Each is prepared the same plain-text way, run with exec(),
 * and turned into an enum value by comparing the clicked button with the ones it added.
 */
#include "ui_qt/prompts.h"

#include <QMessageBox>
#include <QObject>
#include <QPushButton>

namespace ui_qt {
namespace {

// Tab names come from file names, so no text of a prompt may be read as markup.
void preparePrompt(QMessageBox& box, const QString& title, const QString& text)
{
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

}  // namespace

SessionRestoreChoice askRestorePreviousSession(QWidget* parent, int count)
{
    QMessageBox box(parent);
    // Count 1 gets the singular sentence; any other count, e.g. 3, is put into the plural one.
    preparePrompt(box, QObject::tr("Restore Previous Session"),
                  count == 1 ? QObject::tr("One structure from your last session can be restored.")
                             : QObject::tr("%1 structures from your last session can be restored.").arg(count));
    box.setInformativeText(QObject::tr("Discarding removes them permanently."));
    QPushButton* restore = box.addButton(QObject::tr("Restore"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QObject::tr("Discard"), QMessageBox::DestructiveRole);
    // Return restores, the safer of the two buttons.
    box.setDefaultButton(restore);
    box.exec();

    if (box.clickedButton() == discard)
        return SessionRestoreChoice::Discard;
    if (box.clickedButton() == restore)
        return SessionRestoreChoice::Restore;
    return SessionRestoreChoice::Dismissed;
}

UnsavedTabChoice askSaveBeforeClosingTab(QWidget* parent, const QString& tabName)
{
    QMessageBox box(parent);
    preparePrompt(box, QObject::tr("Close Tab"), QObject::tr("\"%1\" has unsaved changes.").arg(tabName));
    QPushButton* save = box.addButton(QObject::tr("Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave = box.addButton(QObject::tr("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Return cancels, so a stray key press neither saves nor throws edits away.
    box.setDefaultButton(cancel);
    box.exec();

    if (box.clickedButton() == dontSave)
        return UnsavedTabChoice::DontSave;
    if (box.clickedButton() == save)
        return UnsavedTabChoice::Save;
    return UnsavedTabChoice::Cancel;
}

}  // namespace ui_qt
