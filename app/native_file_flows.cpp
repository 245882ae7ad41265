// Opening and saving native structure files from the File menu and the close prompt.

#include "app/native_file_flows.h"

#include "app/file_dialogs.h"
#include "app/journal_store.h"
#include "app/journaled_document.h"
#include "app/native_path.h"
#include "app/shell_text.h"
#include "app/tab_manager.h"
#include "app/tab_refresh.h"
#include "app/tab_sessions.h"
#include "app/write_failure_text.h"

#include "core/document/journal_replay.h"
#include "core/document/native_file.h"
#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"

#include <QMessageBox>
#include <QTabWidget>

namespace app {

namespace {

// The file name without its last extension, used for tab names and notices; for example
// "work/benzene.struct" gives "benzene".
QString stemText(const std::filesystem::path& path)
{
    return qstringFromPath(path.stem());
}

// Said when a restored journal's later records could not be replayed; the path
// of the file that keeps them goes under Details.
void showEditsNotRestored(QWidget* parent, const core::JournalReplayResult& replay,
                          const std::filesystem::path& journal)
{
    // The Details line depends on where the later records went: the side file named by
    // journalUnreplayedPath here, or the journal itself in the second notice.
    if (replay.unreplayedKeptAside) {
        ui_qt::showNotice(
            parent, genericText("Some Edits Not Restored"),
            genericText("%1 of this structure's recorded edits could not be restored, so it is shown "
                        "as it was before them. The edits that were not restored are kept beside its "
                        "autosave file.")
                .arg(replay.recordsNotReplayed),
            ui_qt::NoticeTone::Changed, qstringFromPath(core::journalUnreplayedPath(journal)));
        // Only one of the two notices is ever shown.
        return;
    }
    // The journal itself still holds them; the tab went on in a fresh one.
    ui_qt::showNotice(
        parent, genericText("Some Edits Not Restored"),
        genericText("%1 of this structure's recorded edits could not be restored, so it is shown as "
                    "it was before them. The edits that were not restored could not be set aside, so "
                    "its autosave file is kept as it was and will be offered again next time.")
            .arg(replay.recordsNotReplayed),
        ui_qt::NoticeTone::Changed, qstringFromPath(journal));
}

}  // namespace

// The value is cast back to core::NativeReadStatus. Any value not listed here, Ok included, gets
// the generic sentence.
QString couldNotOpenReason(int status)
{
    switch (static_cast<core::NativeReadStatus>(status)) {
    case core::NativeReadStatus::CannotOpen:
        return genericText("The file could not be opened.");
    case core::NativeReadStatus::BadMagic:
        return genericText("This is not a Tessaform structure file.");
    case core::NativeReadStatus::UnsupportedVersion:
        return genericText("This file uses a structure format this version cannot read.");
    case core::NativeReadStatus::ValidationFailed:
        // Also a structure larger than a document may hold, refused before it is built.
        return genericText("This file is readable but does not describe a valid structure, or describes one "
                           "larger than this editor can open.");
    case core::NativeReadStatus::Malformed:
        // Also a file cut short, which is the commonest damage.
        return genericText("This file is damaged or incomplete and cannot be read.");
    default:
        return genericText("The file could not be read.");
    }
}

NativeFileFlows::NativeFileFlows(TabManager& manager, ui_qt::MainWindow& window, TabSessions& sessions,
                                 TabRefresh& refresh)
    : window(window), manager(manager), sessions(sessions), refresh(refresh)
{}

void NativeFileFlows::promptOpen()
{
    // An empty string means the dialog was cancelled, and nothing happens.
    const QString chosen = askOpenStructurePath(&window);
    if (chosen.isEmpty())
        return;
    const int status = openFile(toNativePath(chosen));
    // openFile reports a file that is already open as Ok, so bringing its tab forward raises no
    // warning.
    if (status != static_cast<int>(core::NativeReadStatus::Ok))
        QMessageBox::warning(&window, tabManagerText("Could Not Open"), couldNotOpenReason(status));
}

int NativeFileFlows::openFile(const std::filesystem::path& path)
{
    // The notice appears only when the holding tab was already current, because switching to it
    // would then show no change.
    if (const TabSession* holder = sessions.holding(path, nullptr)) {
        const int index = sessions.indexOf(*holder);
        const bool wasCurrent = window.tabs->currentIndex() == index;
        window.tabs->setCurrentIndex(index);
        if (wasCurrent)
            ui_qt::showNotice(&window, tabManagerText("Already Open"),
                              tabManagerText("\"%1\" is already open in this tab.").arg(stemText(path)),
                              ui_qt::NoticeTone::Informational, QString());
        return static_cast<int>(core::NativeReadStatus::Ok);
    }

    // The file is loaded into a fresh document before any tab exists, so a failed read leaves no
    // tab behind.
    auto document = std::make_unique<core::Document>();
    const core::NativeReadStatus status = document->loadNativeFile(path);
    if (status != core::NativeReadStatus::Ok)
        return static_cast<int>(status);

    // A journal and its lock are made only after a successful load; the new tab then takes the
    // lock.
    std::unique_ptr<QLockFile> lock = createJournalForOpenedFile(*document, path);
    addDocumentTab(std::move(document), std::move(lock), path);
    return static_cast<int>(core::NativeReadStatus::Ok);
}

bool NativeFileFlows::save(TabSession& session)
{
    // A tab with a path writes in place. If that fails, the user sees the previous-location
    // message and then the Save As dialog. An untitled tab goes straight to Save As.
    if (session.filePath) {
        const core::FileReplaceResult written = writeToPath(session, *session.filePath);
        if (written)
            return true;
        showCouldNotSave(saveFailureText(written.outcome, SaveTarget::PreviousLocation));
    }
    return saveAs(session);
}

bool NativeFileFlows::saveAs(TabSession& session)
{
    const QString chosen = askSaveStructurePath(&window);
    if (chosen.isEmpty())
        return false;
    const std::filesystem::path path = toNativePath(chosen);
    // Passing this session lets a tab save over its own file; only a path held by a different tab
    // is refused.
    if (sessions.holding(path, &session)) {
        ui_qt::showNotice(&window, tabManagerText("Already Open"),
                          tabManagerText("Another tab is already saving to this file. Choose a different name, or "
                                         "continue working in that tab."),
                          ui_qt::NoticeTone::Refused, QString());
        return false;
    }
    return saveToPath(session, path, true);
}

// Callers that report failures themselves pass notifyOnFailure false; the result is the write's
// own success flag.
bool NativeFileFlows::saveToPath(TabSession& session, const std::filesystem::path& path, bool notifyOnFailure)
{
    const core::FileReplaceResult written = writeToPath(session, path);
    if (!written && notifyOnFailure)
        showCouldNotSave(saveFailureText(written.outcome, SaveTarget::ChosenLocation));
    return static_cast<bool>(written);
}

core::FileReplaceResult NativeFileFlows::writeToPath(TabSession& session, const std::filesystem::path& path)
{
    const core::FileReplaceResult written = session.document->saveNativeFile(path);
    // A failed write changes nothing about the tab.
    if (!written)
        return written;
    const int index = sessions.indexOf(session);
    // A tab that had a path only writes elsewhere through Save As after its old
    // location failed; from now on it belongs to the file it was just written to.
    if (!session.filePath || !isSameFile(*session.filePath, path)) {
        session.filePath = path;
        window.setTabName(index, stemText(path));
    }
    refresh.refreshModifiedMarker(index);
    return written;
}

void NativeFileFlows::showCouldNotSave(const QString& text)
{
    ui_qt::showNotice(&window, tabManagerText("Could Not Save"), text, ui_qt::NoticeTone::Refused, QString());
}

bool NativeFileFlows::restoreJournal(const std::filesystem::path& journal)
{
    // A journal that cannot be locked is neither replayed nor shown in a tab.
    auto lock = lockJournal(journal);
    if (!lock)
        return false;
    auto document = std::make_unique<core::Document>();
    const core::JournalReplayResult replay = document->replayJournal(journal);
    // Restore fails when the journal cannot be opened or its source file cannot be loaded.
    if (!replay.opened || replay.sourceLoadFailed)
        return false;
    if (replay.journalLeftWhole)
        lock = continueInFreshJournal(*document, journal, replay.replayedBytes);

    // Two tabs must never save over one file: a second journal of a file that a tab
    // already holds comes back as an untitled tab with its content.
    const std::filesystem::path& source = replay.sourcePath;
    // An empty source means the journal belonged to an untitled tab, which comes back untitled.
    const bool adoptSource = !source.empty() && !sessions.holding(source, nullptr);
    addDocumentTab(std::move(document), std::move(lock), adoptSource ? std::optional(source) : std::nullopt);
    // The notice is shown only after the tab exists, so it appears over the restored structure.
    if (replay.recordsNotReplayed > 0)
        showEditsNotRestored(&window, replay, journal);
    return true;
}

void NativeFileFlows::addDocumentTab(std::unique_ptr<core::Document> document, std::unique_ptr<QLockFile> lock,
                                     const std::optional<std::filesystem::path>& filePath)
{
    // An untitled document gets an empty tab name.
    ui_qt::DrawingCanvas* canvas = window.addCanvasTab(filePath ? stemText(*filePath) : QString());
    TabSession& session = manager.createTabSession(canvas, std::move(document));
    session.journalLock = std::move(lock);
    // The lock and path are set before rebuild and refreshUi, so both see the finished session.
    session.filePath = filePath;
    refresh.rebuild(session);
    refresh.refreshUi();
}

}  // namespace app
