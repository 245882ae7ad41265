/*
 * Provides the modal dialogs behind the four path pointers and binds each pointer to its dialog by
 * default. Open and import use the static QFileDialog helpers. Save and export build a dialog
 * object so they can set save mode and a default suffix. Every dialog returns an empty QString
 * when cancelled.
 */
#include "app/file_dialogs.h"

#include "app/format_registry.h"
#include "app/shell_text.h"

#include <QFileDialog>

namespace app {

namespace {

QString structureFilter()
{
    return tabManagerText("Tessaform Structure (*.tsfm)");
}

}  // namespace

// These are defaults; any caller can reassign them, and the flows always call through the
// pointers.
PathDialog askOpenStructurePath = &openStructureDialog;
PathDialog askSaveStructurePath = &saveStructureDialog;
PathDialog askImportStructurePath = &importStructureDialog;
PathDialog askExportStructurePath = &exportStructureDialog;

QString openStructureDialog(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, tabManagerText("Open Structure"), QString(), structureFilter());
}

QString saveStructureDialog(QWidget* parent)
{
    // A dialog object is used rather than the static helper so that a default suffix can be set.
    QFileDialog dialog(parent, tabManagerText("Save Structure"), QString(), structureFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tsfm"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty text rather than failing when no file is selected.
    return dialog.selectedFiles().value(0);
}

QString importStructureDialog(QWidget* parent)
{
    // The filter comes from the format registry and lists the importable formats.
    return QFileDialog::getOpenFileName(parent, tabManagerText("Import Structure"), QString(), importFileFilter());
}

QString exportStructureDialog(QWidget* parent)
{
    QFileDialog dialog(parent, tabManagerText("Export Structure"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QList<ExportFilter> filters = exportFileFilters();
    QStringList filterTexts;
    for (const ExportFilter& filter : filters)
        filterTexts << filter.filterText;
    dialog.setNameFilters(filterTexts);
    // front() is called on both lists, so exportFileFilters must return at least one entry.
    dialog.selectNameFilter(filterTexts.front());
    dialog.setDefaultSuffix(filters.front().suffix);
    // Each filter change updates the suffix that is added to a name typed without an extension;
    // the dialog captured by reference outlives the connection, whose context is that dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixForExportFilter(filter)); });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace app
