/*
 * Turns a FileReplaceOutcome into the message for a failed export or save. writeFailure maps each
 * outcome to a cause, optional advice and whether the file may be partly written. joinSentences
 * drops empty sentences and joins the rest with single spaces. exportFailureText opens with a "not
 * written" or "not written completely" sentence. saveFailureText always says the edits are
 * unchanged, and for the previous location replaces the outcome's advice with a request to choose
 * where to save.
 */
#include "app/write_failure_text.h"

#include "app/shell_text.h"

#include <QStringList>

#include <initializer_list>

namespace app {

namespace {

using core::FileReplaceOutcome;

struct WriteFailure {
    QString cause;
    QString advice;  // empty where the cause leaves nothing plain to do
    // True only for DiskFull and NotWrittenComplete; only exportFailureText reads it.
    bool partlyWritten = false;
};

WriteFailure writeFailure(FileReplaceOutcome outcome)
{
    // Replaced and NotWritten break out to the generic cause below, as would any value not listed.
    switch (outcome) {
    case FileReplaceOutcome::NameTooLong:
        return {tabManagerText("Its name is longer than the disk allows."),
                tabManagerText("Choose a shorter name.")};
    case FileReplaceOutcome::FolderMissing:
        return {tabManagerText("The folder it was to go in does not exist."),
                tabManagerText("Choose a folder that exists.")};
    case FileReplaceOutcome::PathThroughFile:
        return {tabManagerText("Part of the path it was to go in is a file, not a folder."),
                tabManagerText("Choose a folder that exists.")};
    case FileReplaceOutcome::NotPermitted:
        return {tabManagerText("You do not have permission to write in that folder."),
                tabManagerText("Choose a folder you may write in.")};
    case FileReplaceOutcome::ReadOnlyDisk:
        return {tabManagerText("The disk it was to go on is read-only."),
                tabManagerText("Choose a folder on another disk.")};
    case FileReplaceOutcome::NotAFile:
        return {tabManagerText("That name belongs to a folder, a device or a pipe, not to a file."),
                tabManagerText("Choose another name.")};
    case FileReplaceOutcome::DiskFull:
        return {tabManagerText("The disk is full."), tabManagerText("Free some space, or choose another disk."),
                true};
    case FileReplaceOutcome::NotWrittenComplete:
        return {tabManagerText("The disk may be full."), {}, true};
    case FileReplaceOutcome::Replaced:
    case FileReplaceOutcome::NotWritten:
        break;
    }
    // The generic cause, with empty advice and partlyWritten false.
    return {tabManagerText("The folder may be read-only, or you may not have permission to write there."), {}};
}

QString joinSentences(std::initializer_list<QString> sentences)
{
    // Empty entries are skipped, so {"A.", "", "B."} gives "A. B." with no double space.
    QStringList present;
    for (const QString& sentence : sentences) {
        if (!sentence.isEmpty())
            present << sentence;
    }
    return present.join(QLatin1Char(' '));
}

}  // namespace

QString exportFailureText(FileReplaceOutcome outcome)
{
    const WriteFailure failure = writeFailure(outcome);
    const QString what = failure.partlyWritten ? tabManagerText("This file could not be written completely.")
                                               : tabManagerText("This file could not be written.");
    // For DiskFull this gives "This file could not be written completely. The disk is full. Free
    // some space, or choose another disk."
    return joinSentences({what, failure.cause, failure.advice});
}

QString saveFailureText(FileReplaceOutcome outcome, SaveTarget target)
{
    const WriteFailure failure = writeFailure(outcome);
    const QString unchanged = tabManagerText("Your edits are unchanged.");
    // The outcome's advice is left out here, and the closing sentence asks for a new place
    // instead.
    if (target == SaveTarget::PreviousLocation)
        return joinSentences({tabManagerText("The structure could not be written to its previous location."),
                              failure.cause, unchanged, tabManagerText("Choose where to save it.")});
    // ChosenLocation keeps the advice after the unchanged sentence; NameTooLong, for example, ends
    // with "Choose a shorter name."
    return joinSentences(
        {tabManagerText("The structure could not be written to disk."), failure.cause, unchanged, failure.advice});
}

}  // namespace app
