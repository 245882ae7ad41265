#include "app/tab_manager.h"

#include "app/journal_store.h"
#include "app/journaled_document.h"

#include "ui_qt/drawing_canvas.h"
#include "ui_qt/layout_progress_indicator.h"
#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"
#include "ui_qt/prompts.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <system_error>

namespace app {

namespace {

constexpr int kProgressDelayMs = 150;

void cancelJobs(TabManager::TabSession& session)
{
    for (const core::CancellationFlag& flag : session.pendingJobs)
        core::requestCancellation(flag);
}

// The journal stream goes first so that nothing writes to a file being deleted.
void closeJournalStream(core::Document& document)
{
    document.journal.reset();
}

// Deletes the session's journal, under the lock the session holds when it has one.
void discardSessionJournal(TabManager::TabSession& session)
{
    const std::filesystem::path journal = session.document->journalPath;
    if (session.journalLock)
        discardLockedJournal(journal, std::move(session.journalLock));
    else
        discardJournal(journal);
}

} // namespace

TabManager::TabManager(ui_qt::MainWindow* window, QObject* parent)
    : QObject(parent)
    , window(window)
{
    JournaledDocument first = newDocumentWithJournal();
    TabSession& session = createTabSession(window->currentCanvas(), std::move(first.document));
    session.journalLock = std::move(first.journalLock);
    connectWindow();
    refreshUi();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TabManager::releaseJournals);
}

TabManager::~TabManager()
{
    releaseJournals();
}

TabManager::TabSession& TabManager::createTabSession(ui_qt::DrawingCanvas* canvas,
                                                     std::unique_ptr<core::Document> document)
{
    auto owned = std::make_unique<TabSession>();
    TabSession& session = *owned;
    session.document = std::move(document);
    session.canvas = canvas;
    session.progressIndicator = new ui_qt::LayoutProgressIndicator(canvas);
    session.progressTimer = new QTimer(canvas);
    session.progressTimer->setSingleShot(true);
    session.progressTimer->setInterval(kProgressDelayMs);
    sessions.push_back(std::move(owned));

    ui_qt::LayoutProgressIndicator* indicator = session.progressIndicator;
    connect(session.progressTimer, &QTimer::timeout, indicator, [indicator] {
        indicator->raise();
        indicator->show();
    });
    connect(indicator, &ui_qt::LayoutProgressIndicator::cancelRequested, indicator,
            [this, &session] { onLayoutCancelRequested(session); });
    connectCanvas(session);
    applyToolState(session);
    return session;
}

void TabManager::newTab()
{
    ui_qt::DrawingCanvas* canvas = window->addCanvasTab(QString());
    JournaledDocument fresh = newDocumentWithJournal();
    TabSession& session = createTabSession(canvas, std::move(fresh.document));
    session.journalLock = std::move(fresh.journalLock);
    refreshUi();
}

void TabManager::closeTab(int index)
{
    if (index < 0 || index >= static_cast<int>(sessions.size()))
        return;
    TabSession& session = *sessions[static_cast<std::size_t>(index)];
    if (session.document->isModified()) {
        switch (ui_qt::askSaveBeforeClosingTab(window, window->tabName(index))) {
        case ui_qt::UnsavedTabChoice::Cancel:
            return;
        case ui_qt::UnsavedTabChoice::Save:
            cancelJobs(session);
            session.pendingJobs.clear();
            endBusy(session);
            if (!save(session))
                return;
            break;
        case ui_qt::UnsavedTabChoice::DontSave:
            break;
        }
    }
    cancelJobs(session);
    if (sessions.size() == 1)
        newTab();

    closeJournalStream(*session.document);
    if (!session.document->journalPath.empty())
        discardSessionJournal(session);
    session.journalLock.reset();

    window->removeCanvasTab(index);
    sessions.erase(sessions.begin() + index);
    refreshUi();
}

TabManager::TabSession& TabManager::currentSession()
{
    return *sessions.at(static_cast<std::size_t>(window->tabs->currentIndex()));
}

TabManager::TabSession* TabManager::findCurrentSession()
{
    const int index = window->tabs->currentIndex();
    if (index < 0 || index >= static_cast<int>(sessions.size()) || window->tabs->count() != static_cast<int>(sessions.size()))
        return nullptr;
    return sessions[static_cast<std::size_t>(index)].get();
}

int TabManager::sessionIndex(const TabSession& session) const
{
    const auto found = std::find_if(sessions.begin(), sessions.end(),
                                    [&session](const auto& candidate) { return candidate.get() == &session; });
    return found == sessions.end() ? -1 : static_cast<int>(found - sessions.begin());
}

void TabManager::releaseJournals()
{
    for (const auto& session : sessions) {
        core::Document& document = *session->document;
        if (document.journalPath.empty())
            continue;
        closeJournalStream(document);
        std::error_code error;
        if (std::filesystem::file_size(document.journalPath, error) == 0 && !error)
            discardSessionJournal(*session);
        session->journalLock.reset();
    }
}

} // namespace app
