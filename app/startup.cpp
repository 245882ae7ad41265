/*
 * Sets the application's name and version and loads the bundled fonts; when the fonts fail to
 * register, it logs a warning and carries on. Before the window opens, it also sweeps empty
 * journals and lists the remaining ones for restore.
 */
#include "app/startup.h"

#include "app/journal_store.h"

#include "ui_qt/embedded_fonts.h"

#include "tessaform_version.h"

#include <QCoreApplication>
#include <QMessageLogger>

namespace app {

namespace {

constexpr auto kApplicationName = "Tessaform";
constexpr auto kApplicationVersion = TESSAFORM_VERSION;

}  // namespace

void configureApplication()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    if (!ui_qt::loadEmbeddedFonts()) {
        QMessageLogger().warning(
            "Tessaform: the bundled Inter faces did not fully register, or the family does not resolve to Inter. "
            "Qt is substituting or synthesising and the spacing will not match the design. "
            "See Help > About for what the application thinks it is drawing.");
    }
}

std::vector<std::filesystem::path> collectRecoverableJournals()
{
    // The sweep runs before the scan, so whatever it removes is never offered for restore.
    sweepEmptyJournals();
    return scanRecoverableJournals();
}

}  // namespace app
