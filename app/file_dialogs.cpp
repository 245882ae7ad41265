#include "app/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace app {

namespace {

QString trText(const char* text)
{
    return QCoreApplication::translate("app::TabManager", text);
}

QString structureFilter()
{
    return trText("Tessaform Structure (*.tsfm)");
}

} // namespace

PathDialog askOpenStructurePath = &openStructureDialog;
PathDialog askSaveStructurePath = &saveStructureDialog;

QString openStructureDialog(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, trText("Open Structure"), QString(), structureFilter());
}

QString saveStructureDialog(QWidget* parent)
{
    QFileDialog dialog(parent, trText("Save Structure"), QString(), structureFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tsfm"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace app
