#pragma once

#include "app/tab_session.h"

#include <filesystem>
#include <memory>
#include <vector>

class QTabWidget;

namespace app {

// The tab sessions in tab order, entry i for tab i of the window's tab widget, and
// the journals and locks they hold.
class TabSessions {
public:
    using List = std::vector<std::unique_ptr<TabSession>>;

    explicit TabSessions(const QTabWidget& tabs);

    // A new last session for a canvas already added as the last tab, with its
    // progress card and the card's timer made on the canvas.
    TabSession& append(ui_qt::DrawingCanvas* canvas, std::unique_ptr<core::Document> document);
    void erase(int index);

    const List& all() const { return sessions; }
    int count() const { return static_cast<int>(sessions.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    TabSession& at(int index) { return *sessions.at(static_cast<std::size_t>(index)); }

    // The session of the current tab; throws std::out_of_range when tabs and
    // sessions are out of step.
    TabSession& current();
    // The same, or null while a tab is being added or removed.
    TabSession* findCurrent() const;
    bool isCurrent(const TabSession& session) const { return findCurrent() == &session; }
    int indexOf(const TabSession& session) const;
    // The first session other than the excluded one whose file is the same file.
    const TabSession* holding(const std::filesystem::path& path, const TabSession* excluded) const;

    // Closes every journal stream, deletes the journals that stayed empty and
    // releases every lock; the other journals are offered at the next start.
    void releaseJournals();

private:
    const QTabWidget& tabs;
    List sessions;
};

// Sets the cancellation flag of every pending job of the session.
void cancelPendingJobs(const TabSession& session);

// For a tab being closed: closes the journal stream, deletes the journal and its
// lock file, and releases the lock.
void discardSessionJournal(TabSession& session);

}  // namespace app
