/*
 * Keeps one TabSession per tab, in the tab widget's order, and cleans up their recovery journals.
 * append makes each session's progress card and single-shot delay timer as children of the canvas,
 * so Qt deletes them with it, while the vector's unique pointers own the sessions and through them
 * the documents and locks. current and findCurrent map the widget's current index to a session,
 * and findCurrent gives null when the counts disagree. releaseJournals and discardSessionJournal
 * close the journal stream before touching its file and release the lock last.
 */
#include "app/tab_sessions.h"

#include "app/journal_store.h"
#include "app/native_path.h"

#include "ui_qt/drawing_canvas.h"
#include "ui_qt/layout_progress_indicator.h"

#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <system_error>

namespace app {

namespace {

// Quick jobs end before the progress card would show, so it never flashes.
constexpr int kProgressDelayMs = 150;

// The journal stream goes first so that nothing writes to a file being deleted.
void closeJournalStream(core::Document& document)
{
    document.journal.reset();
}

// Deletes the session's journal, under the lock the session holds when it has one.
void deleteJournalFile(TabSession& session)
{
    const std::filesystem::path journal = session.document->journalPath;
    // With a lock, it is moved into discardLockedJournal, leaving session.journalLock null, so the
    // callers' later reset does nothing.
    if (session.journalLock)
        discardLockedJournal(journal, std::move(session.journalLock));
    else
        discardJournal(journal);
}

}  // namespace

TabSessions::TabSessions(const QTabWidget& tabs) : tabs(tabs) {}

TabSession& TabSessions::append(ui_qt::DrawingCanvas* canvas, std::unique_ptr<core::Document> document)
{
    auto owned = std::make_unique<TabSession>();
    TabSession& session = *owned;
    session.document = std::move(document);
    session.canvas = canvas;
    // Made with new and never deleted here; as children of the canvas they go when the canvas is
    // destroyed.
    session.progressIndicator = new ui_qt::LayoutProgressIndicator(canvas);
    session.progressTimer = new QTimer(canvas);
    // endBusy stops this timer, so a job that ends within the 150 ms delay never lets it fire.
    session.progressTimer->setSingleShot(true);
    session.progressTimer->setInterval(kProgressDelayMs);
    sessions.push_back(std::move(owned));
    return session;
}

void TabSessions::erase(int index)
{
    // No bounds check: an index outside 0 to count() - 1 is undefined behaviour.
    sessions.erase(sessions.begin() + index);
}

TabSession& TabSessions::current()
{
    return *sessions.at(static_cast<std::size_t>(tabs.currentIndex()));
}

TabSession* TabSessions::findCurrent() const
{
    const int index = tabs.currentIndex();
    // Both checks are needed: while one tab has been added or removed and its session not yet, a
    // valid index could still name the wrong session.
    if (!contains(index) || tabs.count() != count())
        return nullptr;
    return sessions[static_cast<std::size_t>(index)].get();
}

int TabSessions::indexOf(const TabSession& session) const
{
    // Matched by address, not by content; -1 when the session is not in the list.
    const auto found = std::find_if(sessions.begin(), sessions.end(),
                                    [&session](const auto& candidate) { return candidate.get() == &session; });
    return found == sessions.end() ? -1 : static_cast<int>(found - sessions.begin());
}

const TabSession* TabSessions::holding(const std::filesystem::path& path, const TabSession* excluded) const
{
    for (const auto& session : sessions) {
        // Sessions without a file path never match; isSameFile decides whether the two paths name
        // one file.
        if (session.get() != excluded && session->filePath && isSameFile(*session->filePath, path))
            return session.get();
    }
    return nullptr;
}

void TabSessions::releaseJournals()
{
    for (const auto& session : sessions) {
        core::Document& document = *session->document;
        // Sessions with no journal path are skipped entirely, lock included.
        if (document.journalPath.empty())
            continue;
        closeJournalStream(document);
        std::error_code error;
        // Only a journal that exists and holds zero bytes is deleted; if the size cannot be read,
        // error is set and the file is kept for the next start.
        if (std::filesystem::file_size(document.journalPath, error) == 0 && !error)
            deleteJournalFile(*session);
        // Released whether or not the file was deleted; after the move in deleteJournalFile it is
        // already null.
        session->journalLock.reset();
    }
}

void cancelPendingJobs(const TabSession& session)
{
    // This only requests cancellation: it does not wait, and the flags stay in pendingJobs.
    for (const core::CancellationFlag& flag : session.pendingJobs)
        core::requestCancellation(flag);
}

void discardSessionJournal(TabSession& session)
{
    closeJournalStream(*session.document);
    // Unlike releaseJournals, this deletes the journal whatever its size.
    if (!session.document->journalPath.empty())
        deleteJournalFile(session);
    session.journalLock.reset();
}

}  // namespace app
