#include "app/session_restore.h"

#include "app/canvas_population.h"
#include "app/journal_store.h"
#include "app/native_path.h"
#include "app/tab_manager.h"

#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"

#include <algorithm>
#include <exception>

namespace app {

void offerSessionRestore(ui_qt::MainWindow* window, TabManager& manager,
                         const std::vector<std::filesystem::path>& journals)
{
    if (journals.empty())
        return;
    const ui_qt::SessionRestoreChoice choice =
        ui_qt::askRestorePreviousSession(window, static_cast<int>(journals.size()));
    const SessionRestoreCounts counts = applySessionRestoreChoice(manager, journals, choice);
    if (counts.discardFailed > 0) {
        ui_qt::showNotice(window, QObject::tr("Could Not Discard"),
                          QObject::tr("%1 of the previous session's autosave files could not be "
                                                          "deleted, so they will be offered again next time.")
                              .arg(counts.discardFailed),
                          ui_qt::NoticeTone::Refused, QString());
    }
    if (counts.restoreFailed > 0) {
        ui_qt::showNotice(window, QObject::tr("Could Not Restore"),
                          QObject::tr("%1 of the previous session's structures could not be restored.")
                              .arg(counts.restoreFailed),
                          ui_qt::NoticeTone::Refused, QString());
    }
}

SessionRestoreCounts applySessionRestoreChoice(TabManager& manager, const std::vector<std::filesystem::path>& journals,
                                               ui_qt::SessionRestoreChoice choice)
{
    SessionRestoreCounts counts;
    switch (choice) {
    case ui_qt::SessionRestoreChoice::Dismissed:
        break;
    case ui_qt::SessionRestoreChoice::Discard:
        for (const std::filesystem::path& journal : journals)
            ++(discardJournal(journal) ? counts.discarded : counts.discardFailed);
        break;
    case ui_qt::SessionRestoreChoice::Restore:
        for (const std::filesystem::path& journal : journals) {
            bool restored = false;
            try {
                restored = manager.restoreJournal(journal);
            } catch (const std::exception&) {
                // A journal that breaks its replay is one failed restore; the others
                // are still worth having.
            }
            ++(restored ? counts.restored : counts.restoreFailed);
        }
        if (counts.restored > 0)
            manager.closeInitialBlankTab();
        break;
    }
    return counts;
}

bool TabManager::restoreJournal(const std::filesystem::path& journal)
{
    auto lock = lockJournal(journal);
    if (!lock)
        return false;
    auto document = std::make_unique<core::Document>();
    const core::JournalReplayResult replay = document->replayJournal(journal);
    if (!replay.opened || replay.sourceLoadFailed)
        return false;

    // Two tabs must never save over one file: a second journal of a file that a tab
    // already holds comes back as an untitled tab with its content.
    const std::filesystem::path& source = replay.sourcePath;
    const bool adoptSource = !source.empty() && std::none_of(sessions.begin(), sessions.end(), [&source](const auto& session) {
        return session->filePath && isSameFile(*session->filePath, source);
    });
    ui_qt::DrawingCanvas* canvas = window->addCanvasTab(adoptSource ? qstringFromPath(source.stem()) : QString());
    TabSession& session = createTabSession(canvas, std::move(document));
    session.journalLock = std::move(lock);
    if (adoptSource)
        session.filePath = source;
    populateCanvas(*session.document, *session.canvas, implicitHydrogensShown());
    refreshUi();
    return true;
}

void TabManager::closeInitialBlankTab()
{
    if (sessions.size() < 2)
        return;
    const core::Document& first = *sessions.front()->document;
    if (!first.isModified() && first.structure.atoms.empty())
        closeTab(0);
}

} // namespace app
