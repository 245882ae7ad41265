// Clean-up and paste: layouts computed on the global thread pool while the tab
// stays busy, applied as one undoable step when they come back.

#include "app/background_jobs.h"

#include "app/incoming_structures.h"
#include "app/shell_text.h"
#include "app/tab_refresh.h"
#include "app/tab_sessions.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/inchi/inchi_text.h"
#include "core/layout/layout_job.h"
#include "core/model/scene_units.h"
#include "formats/common/import_limits.h"
#include "formats/inchi/inchi_reader.h"
#include "formats/smiles/smiles_atom_count.h"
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

std::vector<core::LayoutJob> inchiPasteJobs(const std::vector<std::pair<std::size_t, std::string>>& lines)
{
    std::vector<core::LayoutJob> jobs;
    for (const auto& [lineNumber, line] : lines) {
        if (std::optional<core::LayoutJob> job = core::layoutJobFromInchi(line))
            jobs.push_back(std::move(*job));
    }
    return jobs;
}

QString atomLimitRefusal(std::uint64_t atoms)
{
    return tabManagerText("The pasted text describes %1 atoms. Tessaform draws structures of up to %2 atoms, so "
                          "none of it was pasted.")
        .arg(static_cast<qulonglong>(atoms))
        .arg(static_cast<qulonglong>(formats_common::kMostImportedAtoms));
}

// Pasted InChI text meets an InChI file's limits, weighed before the library
// reads a line of it; empty when it is within them.
QString inchiLimitRefusal(const formats_inchi::WeighedInchiLines& weighed)
{
    switch (weighed.verdict) {
    case formats_inchi::WeighedInchiLines::Verdict::TooManyStrings:
        return tabManagerText("The pasted text holds %1 InChI strings. Tessaform places up to %2 of them on one "
                              "canvas, so none of it was pasted.")
            .arg(static_cast<qulonglong>(weighed.strings))
            .arg(static_cast<qulonglong>(formats_inchi::kMaxInchiStrings));
    case formats_inchi::WeighedInchiLines::Verdict::TooManyAtoms:
        return atomLimitRefusal(weighed.formulaAtoms);
    case formats_inchi::WeighedInchiLines::Verdict::Within:
        break;
    }
    return {};
}

// The layout jobs of pasted text, or the sentence that refuses it.
struct PasteJobs {
    std::vector<core::LayoutJob> jobs;
    QString refusal;
};

// The library's parse alone of a few thousand atoms takes minutes and can fill the
// memory, so the text is weighed before any of it is parsed.
PasteJobs pasteJobsFromText(const std::string& text)
{
    PasteJobs paste;
    if (core::startsWithInchiPrefix(text)) {
        const formats_inchi::WeighedInchiLines weighed = formats_inchi::weighInchiLines(text);
        paste.refusal = inchiLimitRefusal(weighed);
        if (paste.refusal.isEmpty())
            paste.jobs = inchiPasteJobs(weighed.lines);
    } else if (const std::uint64_t atoms = formats_smiles::countWrittenAtoms(text);
               atoms > formats_common::kMostImportedAtoms) {
        paste.refusal = atomLimitRefusal(atoms);
    } else {
        paste.jobs.push_back(core::unparsedSmilesLayoutJob(text));
    }
    return paste;
}

}  // namespace

BackgroundJobs::BackgroundJobs(TabSessions& sessions, TabRefresh& refresh) : sessions(sessions), refresh(refresh)
{}

void BackgroundJobs::dispatchCleanup(TabSession& session)
{
    if (session.busy)
        return;
    session.canvas->finishRelabel();
    std::optional<core::CleanupLayoutJob> job = core::makeCleanupLayoutJob(session.document->structure);
    if (!job)
        return;
    const core::CancellationFlag flag = beginJob(session);
    auto input = std::make_shared<core::CleanupLayoutJob>(std::move(*job));
    watchJob(
        session, flag,
        [input, flag] {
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
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard).trimmed();
    if (text.isEmpty())
        return;
    PasteJobs paste = pasteJobsFromText(text.toStdString());
    if (!paste.refusal.isEmpty()) {
        ui_qt::showNotice(session.canvas->window(), tabManagerText("Could Not Paste"), paste.refusal,
                          ui_qt::NoticeTone::Refused, QString());
        return;
    }
    if (paste.jobs.empty())
        return;
    auto input = std::make_shared<std::vector<core::LayoutJob>>(std::move(paste.jobs));
    const core::CancellationFlag flag = beginJob(session);
    watchJob(
        session, flag,
        [input, flag] {
            return QtConcurrent::run(QThreadPool::globalInstance(), [input, flag] {
                std::vector<core::ParsedStructure> structures;
                for (core::LayoutJob& job : *input) {
                    // A cancel stops a paste between its structures; a layout already
                    // under way runs to its end.
                    if (core::isCancellationRequested(flag))
                        break;
                    structures.push_back(core::runLayoutJob(std::move(job), flag));
                }
                return structures;
            });
        },
        &BackgroundJobs::applyPaste);
}

void BackgroundJobs::cancel(TabSession& session)
{
    cancelPendingJobs(session);
    session.pendingJobs.clear();
    refresh.endBusy(session);
}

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
    QObject::connect(watcher, &QFutureWatcherBase::finished, session.canvas,
                     [this, &session, flag, watcher, apply] {
                         if (!finishJob(session, flag, *watcher))
                             return;
                         try {
                             if (!(this->*apply)(session, watcher->result()))
                                 return;
                         } catch (const std::exception&) {
                             // The document put itself back; show whatever it holds now.
                         }
                         refreshAfterJob(session);
                     });
    watcher->setFuture(run());
}

bool BackgroundJobs::finishJob(TabSession& session, const core::CancellationFlag& flag,
                               QFutureWatcherBase& watcher)
{
    std::erase(session.pendingJobs, flag);
    if (session.pendingJobs.empty())
        refresh.endBusy(session);
    watcher.deleteLater();
    return !core::isCancellationRequested(flag);
}

void BackgroundJobs::refreshAfterJob(TabSession& session)
{
    refresh.rebuild(session);
    refresh.refreshModifiedMarker(sessions.indexOf(session));
    refresh.refreshIfCurrent(session);
}

bool BackgroundJobs::applyCleanup(TabSession& session, const core::CleanupLayoutResult& result)
{
    std::unique_ptr<core::CompositeCommand> cleanup = makeCleanupCommand(session.document->structure, result);
    if (!cleanup)
        return false;
    session.document->execute(std::move(cleanup));
    return true;
}

bool BackgroundJobs::applyPaste(TabSession& session, const std::vector<core::ParsedStructure>& structures)
{
    const PlacementResult placement = bringInStructures(session, structures);
    if (!placement.placed)
        return false;
    if (sessions.isCurrent(session))
        showPlacementNotices(session.canvas->window(), placement, IncomingSource::Paste);
    return true;
}

std::unique_ptr<core::CompositeCommand> makeCleanupCommand(core::Structure& structure,
                                                           const core::CleanupLayoutResult& result)
{
    // The new layout keeps the drawing's centre.
    double currentX = 0.0, currentY = 0.0, newX = 0.0, newY = 0.0;
    std::size_t matched = 0;
    for (const core::AtomPosition& position : result.positions) {
        if (const core::AtomRecord* atom = structure.findAtom(position.id)) {
            currentX += atom->x;
            currentY += atom->y;
            newX += position.x * kLayoutToSceneScale;
            newY += position.y * kLayoutToSceneScale;
            ++matched;
        }
    }
    const double count = matched == 0 ? 1.0 : static_cast<double>(matched);
    const double offsetX = (currentX - newX) / count;
    const double offsetY = (currentY - newY) / count;

    auto composite = std::make_unique<core::CompositeCommand>(&structure);
    for (const core::AtomPosition& position : result.positions) {
        const core::AtomRecord* atom = structure.findAtom(position.id);
        if (!atom)
            continue;
        const double dx = position.x * kLayoutToSceneScale + offsetX - atom->x;
        const double dy = position.y * kLayoutToSceneScale + offsetY - atom->y;
        if (std::abs(dx) < kNegligibleMove && std::abs(dy) < kNegligibleMove)
            continue;
        composite->add(std::make_unique<core::MoveAtomCommand>(&structure, position.id, dx, dy));
    }
    for (const core::BondTypeChange& change : result.bondTypes) {
        if (structure.findBond(change.id))
            composite->add(std::make_unique<core::ChangeBondTypeCommand>(&structure, change.id, change.type));
    }
    if (composite->children.empty())
        return nullptr;
    return composite;
}

}  // namespace app
