// Opening and saving native structure files from the File menu and the close prompt.

#include "app/tab_manager.h"

#include "app/canvas_population.h"
#include "app/file_dialogs.h"
#include "app/journaled_document.h"
#include "app/native_file_flows.h"
#include "app/native_path.h"
#include "ui_qt/main_window.h"
#include "ui_qt/notice_window.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace app {

namespace {

QString stemText(const std::filesystem::path& path)
{
    return qstringFromPath(path.stem());
}

} // namespace

QString couldNotOpenReason(int status)
{
    switch (static_cast<core::NativeReadStatus>(status)) {
    case core::NativeReadStatus::CannotOpen:
        return QCoreApplication::translate("", "The file could not be opened.");
    case core::NativeReadStatus::BadMagic:
        return QCoreApplication::translate("", "This is not a Tessaform structure file.");
    case core::NativeReadStatus::UnsupportedVersion:
        return QCoreApplication::translate("", "This file uses a structure format this version cannot read.");
    case core::NativeReadStatus::ValidationFailed:
        return QCoreApplication::translate("", "This file is readable but does not describe a valid structure.");
    case core::NativeReadStatus::Malformed:
        return QCoreApplication::translate("", "This file is damaged and cannot be read.");
    default:
        return QCoreApplication::translate("", "The file could not be read.");
    }
}

void TabManager::promptOpen()
{
    const QString chosen = askOpenStructurePath(window);
    if (chosen.isEmpty())
        return;
    const int status = openFile(toNativePath(chosen));
    if (status != static_cast<int>(core::NativeReadStatus::Ok))
        QMessageBox::warning(window, tr("Could Not Open"), couldNotOpenReason(status));
}

int TabManager::openFile(const std::filesystem::path& path)
{
    if (const TabSession* holder = sessionForPath(path, nullptr)) {
        const int index = sessionIndex(*holder);
        const bool wasCurrent = window->tabs->currentIndex() == index;
        window->tabs->setCurrentIndex(index);
        if (wasCurrent)
            ui_qt::showNotice(window, tr("Already Open"),
                              tr("\"%1\" is already open in this tab.").arg(stemText(path)),
                              ui_qt::NoticeTone::Informational, QString());
        return static_cast<int>(core::NativeReadStatus::Ok);
    }

    auto document = std::make_unique<core::Document>();
    const core::NativeReadStatus status = document->loadNativeFile(path);
    if (status != core::NativeReadStatus::Ok)
        return static_cast<int>(status);

    std::unique_ptr<QLockFile> lock = createJournalForOpenedFile(*document, path);
    ui_qt::DrawingCanvas* canvas = window->addCanvasTab(stemText(path));
    TabSession& session = createTabSession(canvas, std::move(document));
    session.journalLock = std::move(lock);
    session.filePath = path;
    populateCanvas(*session.document, *canvas, implicitHydrogensShown());
    refreshUi();
    return static_cast<int>(core::NativeReadStatus::Ok);
}

bool TabManager::save(TabSession& session)
{
    if (session.filePath) {
        if (saveToPath(session, *session.filePath, false))
            return true;
        ui_qt::showNotice(window, tr("Could Not Save"),
                          tr("The structure could not be written to its previous location. Your edits are "
                             "unchanged. Choose where to save it."),
                          ui_qt::NoticeTone::Refused, QString());
    }
    return saveAs(session);
}

bool TabManager::saveAs(TabSession& session)
{
    const QString chosen = askSaveStructurePath(window);
    if (chosen.isEmpty())
        return false;
    const std::filesystem::path path = toNativePath(chosen);
    if (sessionForPath(path, &session)) {
        ui_qt::showNotice(window, tr("Already Open"),
                          tr("Another tab is already saving to this file. Choose a different name, or continue "
                             "working in that tab."),
                          ui_qt::NoticeTone::Refused, QString());
        return false;
    }
    return saveToPath(session, path, true);
}

bool TabManager::saveToPath(TabSession& session, const std::filesystem::path& path, bool notifyOnFailure)
{
    if (!session.document->saveNativeFile(path)) {
        if (notifyOnFailure)
            ui_qt::showNotice(window, tr("Could Not Save"),
                              tr("The structure could not be written to disk. Your edits are unchanged."),
                              ui_qt::NoticeTone::Refused, QString());
        return false;
    }
    const int index = sessionIndex(session);
    // A tab that had a path only writes elsewhere through Save As after its old
    // location failed; from now on it belongs to the file it was just written to.
    if (!session.filePath || !isSameFile(*session.filePath, path)) {
        session.filePath = path;
        window->setTabName(index, stemText(path));
    }
    refreshModifiedMarker(index);
    return true;
}

const TabManager::TabSession* TabManager::sessionForPath(const std::filesystem::path& path,
                                                         const TabSession* excluded) const
{
    for (const auto& session : sessions) {
        if (session.get() != excluded && session->filePath && isSameFile(*session->filePath, path))
            return session.get();
    }
    return nullptr;
}

} // namespace app
