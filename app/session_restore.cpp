/*
 * Handles the startup offer for journals left by an earlier run. It asks once, showing their
 * count, then discards each journal, restores each into a tab, or does nothing when the prompt is
 * dismissed. applySessionRestoreChoice does the work and returns counts; offerSessionRestore turns
 * the two failure counts into separate notices.
 */
#include "app/session_restore.h"

#include "app/journal_store.h"
#include "app/shell_text.h"
#include "app/tab_manager.h"

#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"

#include <exception>

namespace app {

void offerSessionRestore(ui_qt::MainWindow* window, TabManager& manager,
                         const std::vector<std::filesystem::path>& journals)
{
    // With no journals the prompt never appears.
    if (journals.empty())
        return;
    const ui_qt::SessionRestoreChoice choice =
        ui_qt::askRestorePreviousSession(window, static_cast<int>(journals.size()));
    const SessionRestoreCounts counts = applySessionRestoreChoice(manager, journals, choice);
    if (counts.discardFailed > 0) {
        ui_qt::showNotice(window, genericText("Could Not Discard"),
                          genericText("%1 of the previous session's autosave files could not be "
                                      "deleted, so they will be offered again next time.")
                              .arg(counts.discardFailed),
                          ui_qt::NoticeTone::Refused, QString());
    }
    if (counts.restoreFailed > 0) {
        ui_qt::showNotice(window, genericText("Could Not Restore"),
                          genericText("%1 of the previous session's structures could not be restored.")
                              .arg(counts.restoreFailed),
                          ui_qt::NoticeTone::Refused, QString());
    }
}

SessionRestoreCounts applySessionRestoreChoice(TabManager& manager,
                                               const std::vector<std::filesystem::path>& journals,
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
    case ui_qt::SessionRestoreChoice::Restore: {
        // Journals of edited tabs stay after every normal exit, so there may be a
        // thousand of them.
        const ui_qt::TabAdditionBatch batch = manager.batchTabAdditions();
        for (const std::filesystem::path& journal : journals) {
            bool restored = false;
            try {
                restored = manager.restoreJournal(journal);
            } catch (const std::exception&) {
                // A journal that breaks its replay is one failed restore; the others
                // are still worth having.
            }
            // A thrown exception counts the same as a false return: one failure, and the loop
            // moves on to the next journal.
            ++(restored ? counts.restored : counts.restoreFailed);
        }
        // When nothing is restored, the initial blank tab stays open.
        if (counts.restored > 0)
            manager.closeInitialBlankTab();
        break;
    }
    }
    return counts;
}

}  // namespace app
