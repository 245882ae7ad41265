#pragma once

#include "core/document/format_plugin.h"

#include <QList>
#include <QString>

#include <filesystem>
#include <span>
#include <string>

namespace app {

// One exchange format the File menu offers. The plug-ins live for the whole run.
struct FormatRegistryEntry {
    const core::IFormatPlugin* plugin;
    const char* shortName;  // in refusal sentences
    const char* longName;   // in dialog filters
};

// SMILES, MOL, SD, PDB, InChI, CML and CDXML, in that order.
std::span<const FormatRegistryEntry> formatRegistry();

// A well-known format that no plug-in serves, refused with its own explanation.
struct UnsupportedFormat {
    const char* extension;
    const char* importRefusal;
    const char* exportRefusal;
};

// One entry of the export dialog: the filter text and the suffix it stands for.
struct ExportFilter {
    QString filterText;
    QString suffix;
};

// The lower-cased extension without its dot; empty when the name has none (".smi",
// "a." and ".." have none).
std::string fileExtensionOf(const std::filesystem::path& path);

// The first plug-in that lists the path's extension; null when none does.
const core::IFormatPlugin* pluginForPath(const std::filesystem::path& path);

const UnsupportedFormat* findUnsupportedFormat(const std::string& extension);

// True for content that begins with the binary ChemDraw header, whatever its name.
bool hasBinaryChemDrawHeader(const std::string& content);

// "SMILES (.smi, .smiles), MOL (.mol), ... and CDXML (.cdxml)"; for writing, only
// each format's first extension.
QString describeSupportedFormats(bool reading);

// A file's bytes read by the plug-in its name asks for: binary ChemDraw content is
// refused whatever the name, and so is a name no plug-in serves.
core::ImportResult importWithRegistry(const std::filesystem::path& path, const std::string& bytes);

core::ImportResult refuseUnsupportedImport(const std::filesystem::path& path, const std::string& content);
core::ExportResult refuseUnsupportedExport(const std::filesystem::path& path);

QString importFileFilter();
QList<ExportFilter> exportFileFilters();
// The suffix of the filter with exactly this text, the first filter's otherwise.
QString suffixForExportFilter(const QString& filterText);

}  // namespace app
