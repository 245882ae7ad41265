// Clean-up and paste: layouts computed on the global thread pool while the tab
// stays busy, applied as one undoable step when they come back.

#include "app/background_jobs.h"

#include "app/document_limit_notice.h"
#include "app/incoming_structures.h"
#include "app/shell_text.h"
#include "app/tab_refresh.h"
#include "app/tab_sessions.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document_growth.h"
#include "core/model/scene_units.h"
#include "formats/paste/pasted_text.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/notice_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>

namespace app {

namespace {

using core::kLayoutToSceneScale;

// Moves smaller than this on both axes are rounding noise, not a new layout.
constexpr double kNegligibleMove = 1e-6;

// Each refusal reason maps to one sentence. TooManyAtoms leaves the switch and uses the atom-count
// sentence after it, and so does any reason the switch does not list. Counts, lines and limits are
// cast to qulonglong so that QString::arg takes them.
QString pasteRefusalText(const formats_paste::PasteRefusal& refusal)
{
    switch (refusal.reason) {
    case formats_paste::PasteRefusal::Reason::TooManyInchiStrings:
        return tabManagerText("The pasted text holds %1 InChI strings. Tessaform places up to %2 of them on one "
                              "canvas, so none of it was pasted.")
            .arg(static_cast<qulonglong>(refusal.count))
            .arg(static_cast<qulonglong>(refusal.limit));
    case formats_paste::PasteRefusal::Reason::UnreadableInchiLine:
        return tabManagerText("Line %1 of the pasted text is not an InChI Tessaform can read, so none of it was "
                              "pasted.")
            .arg(static_cast<qulonglong>(refusal.line));
    case formats_paste::PasteRefusal::Reason::MoreThanOneSmiles:
        return tabManagerText(
            "The pasted text holds more than one structure, one SMILES per line, and Tessaform "
            "pastes SMILES text only when it holds one, so none of it was pasted. Copy the lines "
            "you want and paste them one at a time instead.");
    case formats_paste::PasteRefusal::Reason::TooManyAtoms:
        break;
    }
    return tabManagerText("The pasted text describes %1 atoms. Tessaform draws structures of up to %2 atoms, so "
                          "none of it was pasted.")
        .arg(static_cast<qulonglong>(refusal.count))
        .arg(static_cast<qulonglong>(refusal.limit));
}

// The notice is titled "Could Not Paste", has the Refused tone and passes an empty string as its
// last argument.
void showPasteRefusal(QWidget* window, const formats_paste::PasteRefusal& refusal)
{
    ui_qt::showNotice(window, tabManagerText("Could Not Paste"), pasteRefusalText(refusal),
                      ui_qt::NoticeTone::Refused, QString());
}

}  // namespace

// Only references are kept, so the sessions and refresh objects must outlive this one.
BackgroundJobs::BackgroundJobs(TabSessions& sessions, TabRefresh& refresh) : sessions(sessions), refresh(refresh)
{}

// A busy tab ignores the request. Otherwise a symbol still being typed is committed first, so the
// layout job is built from the structure as the user sees it. When makeCleanupLayoutJob has
// nothing to lay out, the tab never turns busy.
void BackgroundJobs::dispatchCleanup(TabSession& session)
{
    if (session.busy)
        return;
    session.canvas->finishRelabel();
    std::optional<core::CleanupLayoutJob> job = core::makeCleanupLayoutJob(session.document->structure);
    if (!job)
        return;
    // The flag is made and the tab marked busy before the work starts. The job sits in a
    // shared_ptr so both nested lambdas share one object, and the worker moves out of it exactly
    // once.
    const core::CancellationFlag flag = beginJob(session);
    auto input = std::make_shared<core::CleanupLayoutJob>(std::move(*job));
    watchJob(
        session, flag,
        [input, flag] {
            // watchJob calls this only after it has connected the watcher, so a job that finishes
            // at once still reaches the finished slot.
            return QtConcurrent::run(QThreadPool::globalInstance(),
                                     [input, flag] { return core::runCleanupLayoutJob(std::move(*input), flag); });
        },
        &BackgroundJobs::applyCleanup);
}

void BackgroundJobs::dispatchPaste(TabSession& session)
{
    if (session.busy)
        return;
    session.canvas->finishRelabel();
    // Only the main clipboard is read, and it is trimmed, so a clipboard holding nothing but
    // whitespace does nothing.
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard).trimmed();
    if (text.isEmpty())
        return;
    // Parsing runs on the UI thread. A refusal found here is shown at once, before the tab turns
    // busy or any job starts.
    formats_paste::PastedText pasted = formats_paste::readPastedText(text.toStdString());
    if (pasted.refusal) {
        showPasteRefusal(session.canvas->window(), *pasted.refusal);
        return;
    }
    // Text that parses without a refusal but yields no structures is dropped silently.
    if (pasted.structures.empty())
        return;
    auto input = std::make_shared<formats_paste::PastedText>(std::move(pasted));
    const core::CancellationFlag flag = beginJob(session);
    watchJob(
        session, flag,
        [input, flag] {
            return QtConcurrent::run(QThreadPool::globalInstance(), [input, flag] {
                return formats_paste::layOutPastedText(std::move(*input), flag);
            });
        },
        &BackgroundJobs::applyPaste);
}

// Clearing the list means that each late job, when it finishes, finds the list empty in finishJob
// and calls endBusy again. Its cancelled flag then keeps its result from being applied.
void BackgroundJobs::cancel(TabSession& session)
{
    cancelPendingJobs(session);
    session.pendingJobs.clear();
    refresh.endBusy(session);
}

// Each job gets its own flag, kept in pendingJobs until the job ends. Setting busy blocks the
// dispatchers and the edit handlers, and refreshUi shows that state. The progress timer starts
// only if it is not already running, so overlapping jobs share one timer.
core::CancellationFlag BackgroundJobs::beginJob(TabSession& session)
{
    core::CancellationFlag flag = core::makeCancellationFlag();
    session.pendingJobs.push_back(flag);
    session.busy = true;
    refresh.refreshUi();
    if (!session.progressTimer->isActive())
        session.progressTimer->start();
    return flag;
}

template <typename Result, typename Run>
void BackgroundJobs::watchJob(TabSession& session, const core::CancellationFlag& flag, Run run,
                              bool (BackgroundJobs::*apply)(TabSession&, const Result&))
{
    // The watcher is the canvas's: closing the tab deletes it, and the result then
    // reaches nobody.
    auto* watcher = new QFutureWatcher<Result>(session.canvas);
    // The canvas is the connection's context as well as the watcher's parent, so once the tab's
    // canvas is deleted the slot no longer runs.
    QObject::connect(watcher, &QFutureWatcherBase::finished, session.canvas,
                     [this, &session, flag, watcher, apply] {
                         // The bookkeeping in finishJob always runs first, even for a cancelled
                         // job, so busy state and the watcher are released in every case.
                         if (!finishJob(session, flag, *watcher))
                             return;
                         try {
                             // When apply returns false there was nothing to apply, and the canvas
                             // is not rebuilt.
                             if (!(this->*apply)(session, watcher->result()))
                                 return;
                         } catch (const std::exception&) {
                             // The document put itself back; show whatever it holds now.
                         }
                         // This is reached after a successful apply, and also after apply threw:
                         // the exception is swallowed and the canvas redrawn from whatever the
                         // document now holds.
                         refreshAfterJob(session);
                     });
    // The future is set only after the connection exists, so the finished signal cannot be missed.
    watcher->setFuture(run());
}

bool BackgroundJobs::finishJob(TabSession& session, const core::CancellationFlag& flag,
                               QFutureWatcherBase& watcher)
{
    // Only this job's flag is removed. The tab stays busy until the last of its pending jobs ends.
    std::erase(session.pendingJobs, flag);
    if (session.pendingJobs.empty())
        refresh.endBusy(session);
    // deleteLater is used because this runs inside the watcher's own finished signal.
    watcher.deleteLater();
    return !core::isCancellationRequested(flag);
}

// The canvas is redrawn and the tab's modified marker updated, found by the session's index. The
// window refresh runs only when this tab is the current one.
void BackgroundJobs::refreshAfterJob(TabSession& session)
{
    refresh.rebuild(session);
    refresh.refreshModifiedMarker(sessions.indexOf(session));
    refresh.refreshIfCurrent(session);
}

// A null command means the layout changes nothing, so the method returns false and the caller
// skips the rebuild. Otherwise all the moves and retypes run as one command.
bool BackgroundJobs::applyCleanup(TabSession& session, const core::CleanupLayoutResult& result)
{
    std::unique_ptr<core::CompositeCommand> cleanup = makeCleanupCommand(session.document->structure, result);
    if (!cleanup)
        return false;
    session.document->execute(std::move(cleanup));
    return true;
}

bool BackgroundJobs::applyPaste(TabSession& session, const formats_paste::LaidOutPaste& paste)
{
    // Refusals found while laying out, and document-limit refusals below, are shown only on the
    // current tab. For a background tab they are dropped.
    if (paste.refusal) {
        if (sessions.isCurrent(session))
            showPasteRefusal(session.canvas->window(), *paste.refusal);
        return false;
    }
    PlacementResult placement;
    try {
        // bringInStructures may throw DocumentLimitError. That refusal becomes a notice and the
        // tab keeps what it held.
        placement = bringInStructures(session, paste.structures);
    } catch (const core::DocumentLimitError& refusal) {
        if (sessions.isCurrent(session))
            showDocumentLimitRefusal(session.canvas->window(), tabManagerText("Could Not Paste"), refusal.excess);
        return false;
    }
    if (!placement.placed)
        return false;
    if (sessions.isCurrent(session))
        showPlacementNotices(session.canvas->window(), placement, IncomingSource::Paste);
    return true;
}

// The scaled layout is shifted so that its mean position over the matched atoms equals the current
// mean. Example: atoms now at (0,0) and (10,0) have mean (5,0). If the scaled layout puts them at
// (100,0) and (110,0), with mean (105,0), the offset is (-100,0), so both dx are 0 and no moves
// are added.
std::unique_ptr<core::CompositeCommand> makeCleanupCommand(core::Structure& structure,
                                                           const core::CleanupLayoutResult& result)
{
    // The new layout keeps the drawing's centre.
    double currentX = 0.0, currentY = 0.0, newX = 0.0, newY = 0.0;
    std::size_t matched = 0;
    // Positions for atoms no longer in the structure are ignored, both here and in the move loop.
    for (const core::AtomPosition& position : result.positions) {
        if (const core::AtomRecord* atom = structure.findAtom(position.id)) {
            currentX += atom->x;
            currentY += atom->y;
            newX += position.x * kLayoutToSceneScale;
            newY += position.y * kLayoutToSceneScale;
            ++matched;
        }
    }
    // With no matched atoms the divisor is 1 instead of 0. The sums are then 0, so the offset is
    // 0, and the second loop adds no moves anyway.
    const double count = matched == 0 ? 1.0 : static_cast<double>(matched);
    const double offsetX = (currentX - newX) / count;
    const double offsetY = (currentY - newY) / count;

    auto composite = std::make_unique<core::CompositeCommand>(&structure);
    for (const core::AtomPosition& position : result.positions) {
        const core::AtomRecord* atom = structure.findAtom(position.id);
        if (!atom)
            continue;
        // Each move is relative: the atom's target scene position minus where it is now.
        const double dx = position.x * kLayoutToSceneScale + offsetX - atom->x;
        const double dy = position.y * kLayoutToSceneScale + offsetY - atom->y;
        if (std::abs(dx) < kNegligibleMove && std::abs(dy) < kNegligibleMove)
            continue;
        composite->add(std::make_unique<core::MoveAtomCommand>(&structure, position.id, dx, dy));
    }
    // Bond retypes are kept only for bonds that still exist.
    for (const core::BondTypeChange& change : result.bondTypes) {
        if (structure.findBond(change.id))
            composite->add(std::make_unique<core::ChangeBondTypeCommand>(&structure, change.id, change.type));
    }
    // An empty composite means the layout changes nothing, and null tells applyCleanup to skip the
    // step.
    if (composite->children.empty())
        return nullptr;
    return composite;
}

}  // namespace app
