#pragma once

#include "app/structure_placement.h"

#include "core/layout/cleanup_layout_job.h"
#include "core/model/cancellation.h"
#include "formats/paste/pasted_text.h"

#include <QFutureWatcher>

#include <memory>

namespace core {
class CompositeCommand;
struct Structure;
}  // namespace core

namespace app {

class TabRefresh;
class TabSessions;
struct TabSession;

// Clean-up and paste: layouts computed on the global thread pool while the tab
// stays busy, applied as one undoable step to the tab that asked for them.
class BackgroundJobs {
public:
    BackgroundJobs(TabSessions& sessions, TabRefresh& refresh);

    void dispatchCleanup(TabSession& session);
    void dispatchPaste(TabSession& session);
    // Drops the session's jobs and ends its busy state at once; their results,
    // when they come, change nothing.
    void cancel(TabSession& session);

private:
    core::CancellationFlag beginJob(TabSession& session);
    // Watches the future that run() starts and, when it ends, applies its result
    // to the session unless the job was cancelled.
    template <typename Result, typename Run>
    void watchJob(TabSession& session, const core::CancellationFlag& flag, Run run,
                  bool (BackgroundJobs::*apply)(TabSession&, const Result&));
    // Bookkeeping when a job ends; false when it was cancelled and changes nothing.
    bool finishJob(TabSession& session, const core::CancellationFlag& flag, QFutureWatcherBase& watcher);
    // Each false when there was nothing to apply.
    bool applyCleanup(TabSession& session, const core::CleanupLayoutResult& result);
    bool applyPaste(TabSession& session, const formats_paste::LaidOutPaste& paste);
    void refreshAfterJob(TabSession& session);

    TabSessions& sessions;
    TabRefresh& refresh;
};

// The moves that lay the structure out as the clean-up computed, keeping the
// drawing's centre, and the bond retypes it asks for; null when nothing moves or
// changes.
std::unique_ptr<core::CompositeCommand> makeCleanupCommand(core::Structure& structure,
                                                           const core::CleanupLayoutResult& result);

}  // namespace app
