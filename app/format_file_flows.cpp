/*
 * Carries structures in and out through the format plug-ins, always against the current tab and
 * never while it is busy. An import reads the whole file, turns a failed read into a refusal
 * notice, parses the bytes through the registry, places the structures in the tab, then shows the
 * notes and rebuilds the canvas. An export picks a plug-in by path, converts the structure to text
 * and writes it with replaceFile. The ReportingErrors wrappers turn any escaping exception into a
 * refusal notice and return false.
 */
#include "app/format_file_flows.h"

#include "app/document_limit_notice.h"
#include "app/file_dialogs.h"
#include "app/format_registry.h"
#include "app/incoming_structures.h"
#include "app/format_notice_titles.h"
#include "app/native_path.h"
#include "app/shell_text.h"
#include "app/tab_refresh.h"
#include "app/tab_sessions.h"
#include "app/write_failure_text.h"

#include "core/document/document_growth.h"
#include "core/document/file_io.h"
#include "core/document/file_replacement.h"
#include "core/document/parsed_structure.h"
#include "ui_qt/drawing_canvas.h"
#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace app {

namespace {

// The title and body of a notice that refuses a transfer.
struct Refusal {
    QString title;
    QString text;
};

// Why a file's bytes are not there to import; nothing when they are.
std::optional<Refusal> unreadFileRefusal(core::WholeFileOutcome outcome)
{
    // Only Read produces no refusal; open and read-to-end failures get an "open" title instead of
    // the import one.
    switch (outcome) {
    case core::WholeFileOutcome::Read:
        break;
    case core::WholeFileOutcome::NotRegular:
        return Refusal{couldNotTitle(Transfer::Import),
                       tabManagerText("This is not a file with contents Tessaform can read but a folder, a device "
                                      "or a pipe, so nothing was imported.")};
    case core::WholeFileOutcome::TooLarge:
        return Refusal{
            couldNotTitle(Transfer::Import),
            tabManagerText("This file is larger than %1 MB, far larger than any chemistry file, so none "
                           "of it was imported.")
                .arg(static_cast<qulonglong>(core::kLargestReadableFile >> 20))};
    case core::WholeFileOutcome::NotOpened:
        return Refusal{tabManagerText("Could Not Open"),
                       tabManagerText("This file could not be read. It may have been moved, or you may not have "
                                      "permission to open it.")};
    case core::WholeFileOutcome::NotReadToEnd:
        return Refusal{tabManagerText("Could Not Open"),
                       tabManagerText("This file could not be read to the end. It may have been disconnected or "
                                      "damaged while it was being read.")};
    }
    // Reached for Read, and for any outcome value the switch does not list.
    return std::nullopt;
}

QString fromUtf8(const std::string& text)
{
    // The length is passed explicitly, so the whole std::string is decoded as UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString droppedFormattingWords(const std::vector<core::FormattingFeature>& features)
{
    QStringList words;
    for (const core::FormattingFeature feature : features)
        words << QString::fromStdString(core::formattingFeatureName(feature));
    return words.join(tabManagerText(", "));
}

void showRefused(QWidget* parent, const QString& title, const QString& text, const QString& details = {})
{
    ui_qt::showNotice(parent, title, text, ui_qt::NoticeTone::Refused, details);
}

// A plug-in's refusal, titled by its refusal kind.
template <typename Result>
void showRefusedResult(QWidget* parent, const Result& result, Transfer transfer)
{
    // Both the message and the details are decoded as UTF-8.
    showRefused(parent, refusalTitle(result.refusalKind, transfer), fromUtf8(result.message),
                fromUtf8(result.details));
}

// One notice for each kind of note, in the order the kinds first appear, each
// holding its notes in order; the details go with the first. A message without
// notes is shown whole as a change.
void showImportNotes(QWidget* parent, const core::ImportResult& result)
{
    // An empty message suppresses every notice, even when notes exist.
    if (result.message.empty())
        return;
    std::vector<std::pair<core::ImportNoteKind, QString>> notices;
    // Notes are grouped by kind: notes A1, B1 and A2 produce two notices, "A1 A2" under A and "B1"
    // under B.
    for (const core::ImportNote& note : result.notes) {
        auto same = std::find_if(notices.begin(), notices.end(),
                                 [&note](const auto& notice) { return notice.first == note.kind; });
        if (same == notices.end())
            notices.emplace_back(note.kind, fromUtf8(note.text));
        else
            same->second += QLatin1Char(' ') + fromUtf8(note.text);
    }
    if (notices.empty())
        notices.emplace_back(core::ImportNoteKind::StructureChanged, fromUtf8(result.message));
    QString details = fromUtf8(result.details);
    for (const auto& [kind, text] : notices) {
        ui_qt::showNotice(parent, importNoteTitle(kind), text, ui_qt::NoticeTone::Changed, details);
        // Clearing the details means only the first notice carries them.
        details.clear();
    }
}

void showDroppedFormatting(QWidget* parent, const std::vector<core::FormattingFeature>& features)
{
    if (features.empty())
        return;
    ui_qt::showNotice(parent, tabManagerText("Some Formatting Was Not Preserved"),
                      tabManagerText("Some formatting (%1) couldn't be preserved in this format. Structure and "
                                     "stereochemistry are unaffected.")
                          .arg(droppedFormattingWords(features)),
                      ui_qt::NoticeTone::Informational, QString());
}

// The plug-in's text as the file's bytes, ending in a line feed unless it is empty.
std::string exportFileBytes(std::string text)
{
    // "C1CC" becomes "C1CC\n"; text already ending in a line feed is unchanged, and an empty text
    // stays empty.
    if (!text.empty() && text.back() != '\n')
        text.push_back('\n');
    return text;
}

}  // namespace

FormatFileFlows::FormatFileFlows(ui_qt::MainWindow& window, TabSessions& sessions, TabRefresh& refresh)
    : window(window), sessions(sessions), refresh(refresh)
{}

void FormatFileFlows::promptImport()
{
    const QString chosen = askImportStructurePath(&window);
    // A cancelled dialog returns an empty path, so nothing is imported.
    if (!chosen.isEmpty())
        importFileReportingErrors(toNativePath(chosen));
}

bool FormatFileFlows::importFileReportingErrors(const std::filesystem::path& path)
{
    // Standard exceptions get a message that suggests size or damage; any other exception gets the
    // plain message.
    try {
        return importFile(path);
    } catch (const std::exception&) {
        showRefused(&window, couldNotTitle(Transfer::Import),
                    tabManagerText("This file could not be imported. It may be too large, or damaged."));
    } catch (...) {
        showRefused(&window, couldNotTitle(Transfer::Import), tabManagerText("This file could not be imported."));
    }
    return false;
}

bool FormatFileFlows::importFile(const std::filesystem::path& path)
{
    TabSession* session = sessions.findCurrent();
    if (session == nullptr || session->busy)
        return false;

    // The whole file is read before any parsing, so an unreadable file is refused before the
    // plug-ins see it.
    const core::WholeFile file = core::readWholeFile(path);
    if (const std::optional<Refusal> refusal = unreadFileRefusal(file.outcome)) {
        showRefused(&window, refusal->title, refusal->text);
        return false;
    }

    const core::ImportResult result = importWithRegistry(path, file.bytes);
    if (!core::succeeded(result.status)) {
        showRefusedResult(&window, result, Transfer::Import);
        return false;
    }
    const QString nothingToPlace =
        tabManagerText("This file was read, but it contained no structure to place on the canvas.");
    // A successful parse that yields no structures is still refused.
    if (result.structures.empty()) {
        showRefused(&window, couldNotTitle(Transfer::Import), nothingToPlace);
        return false;
    }

    // A symbol still being typed is committed before the imported structures are placed.
    session->canvas->finishRelabel();
    PlacementResult placement;
    try {
        placement = bringInStructures(*session, result.structures);
    } catch (const core::DocumentLimitError& refusal) {
        showDocumentLimitRefusal(&window, couldNotTitle(Transfer::Import), refusal.excess);
        return false;
    } catch (const std::exception&) {
        showRefused(&window, couldNotTitle(Transfer::Import),
                    tabManagerText("This structure could not be placed on the canvas."));
        // After a failed placement, the canvas and the tab's modified marker are refreshed to
        // match whatever the document now holds.
        refresh.rebuild(*session);
        refresh.refreshModifiedMarker(sessions.indexOf(*session));
        refresh.refreshUi();
        return false;
    }
    // Every structure without an atom at a usable position: nothing was drawn.
    if (!placement.placed) {
        showRefused(&window, couldNotTitle(Transfer::Import), nothingToPlace);
        return false;
    }

    // The notices appear in this order: import notes, then dropped formatting, then placement
    // notices.
    showImportNotes(&window, result);
    showDroppedFormatting(&window, result.droppedFormatting);
    showPlacementNotices(&window, placement, IncomingSource::Import);

    refresh.rebuild(*session);
    refresh.refreshModifiedMarker(sessions.indexOf(*session));
    refresh.refreshUi();
    return true;
}

void FormatFileFlows::promptExport()
{
    const QString chosen = askExportStructurePath(&window);
    if (!chosen.isEmpty())
        exportFileReportingErrors(toNativePath(chosen));
}

bool FormatFileFlows::exportFileReportingErrors(const std::filesystem::path& path)
{
    try {
        return exportFile(path);
    } catch (...) {
        showRefused(&window, couldNotTitle(Transfer::Export),
                    tabManagerText("This structure could not be exported."));
    }
    return false;
}

bool FormatFileFlows::exportFile(const std::filesystem::path& path)
{
    TabSession* session = sessions.findCurrent();
    if (session == nullptr || session->busy)
        return false;

    const core::IFormatPlugin* plugin = pluginForPath(path);
    const core::ExportResult result =
        plugin != nullptr ? plugin->exportStructure(session->document->structure) : refuseUnsupportedExport(path);
    if (!core::succeeded(result.status)) {
        showRefusedResult(&window, result, Transfer::Export);
        return false;
    }

    // The file is written only after a successful export, and a failed write reports its outcome
    // as text.
    const core::FileReplaceResult written = core::replaceFile(path, exportFileBytes(result.text));
    if (!written) {
        showRefused(&window, couldNotTitle(Transfer::Export), exportFailureText(written.outcome));
        return false;
    }

    // A non-empty message means the format altered the structure, and this is shown after the file
    // has been written.
    if (!result.message.empty())
        ui_qt::showNotice(&window, tabManagerText("The Format Changed This Structure"), fromUtf8(result.message),
                          ui_qt::NoticeTone::Changed, fromUtf8(result.details));
    showDroppedFormatting(&window, result.droppedFormatting);
    return true;
}

}  // namespace app
