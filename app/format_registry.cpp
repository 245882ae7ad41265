/*
 * Keeps one table of the exchange-format plug-ins the File menu offers, and derives everything
 * else from it: the plug-in that serves a path's extension, the import and export dialog filters,
 * the sentence naming the supported formats, and the refusals for known formats that no plug-in
 * serves. Imports go through importWithRegistry, which checks the content for the binary header
 * before trusting the file name. Each refusal result carries a translated message, taken either
 * from a per-format row or from a generic sentence listing what is supported.
 */
#include "app/format_registry.h"

#include "app/shell_text.h"

#include "formats/cdxml/cdxml_format_plugin.h"
#include "formats/cml/cml_format_plugin.h"
#include "formats/inchi/inchi_format_plugin.h"
#include "formats/mol/mol_format_plugin.h"
#include "formats/pdb/pdb_format_plugin.h"
#include "formats/smiles/smiles_format_plugin.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

namespace app {

namespace {

// "VjCD0100" and the bytes 04 03 02 01 open every binary ChemDraw file.
constexpr std::string_view kBinaryChemDrawHeader("VjCD0100\x04\x03\x02\x01", 12);

// Looked up by lower-case extension without its dot, as fileExtensionOf returns it, and the first
// matching row wins. Both sentences are only marked for translation here; they are translated when
// a refusal is built.
constexpr std::array kUnsupportedFormats = {
    UnsupportedFormat{
        "cdx",
        QT_TRANSLATE_NOOP("app::TabManager",
                          "This is a binary ChemDraw file (.cdx), which Tessaform cannot read, so nothing was "
                          "imported. In ChemDraw, save the structure as CDXML, MOL or SDF and import that file "
                          "instead."),
        QT_TRANSLATE_NOOP("app::TabManager",
                          "Tessaform cannot write binary ChemDraw files (.cdx), so nothing was saved. Save as "
                          "CDXML, MOL or SDF instead; ChemDraw opens all three."),
    },
    UnsupportedFormat{
        "mol2",
        QT_TRANSLATE_NOOP("app::TabManager",
                          "Tessaform cannot read Tripos Mol2 files (.mol2), so nothing was imported. Save the "
                          "structure as MOL or SDF from the program that wrote it, and import that file instead."),
        QT_TRANSLATE_NOOP("app::TabManager",
                          "Tessaform cannot write Tripos Mol2 files (.mol2), so nothing was saved. Save as MOL or "
                          "SDF instead."),
    },
    UnsupportedFormat{
        "xyz",
        QT_TRANSLATE_NOOP(
            "app::TabManager",
            "Tessaform cannot read XYZ files (.xyz), which give atom positions but no bonds, so "
            "nothing was imported. Save the structure as MOL, SDF or PDB from the program that wrote "
            "it, and import that file instead."),
        QT_TRANSLATE_NOOP("app::TabManager",
                          "Tessaform cannot write XYZ files (.xyz), so nothing was saved. Save as MOL or PDB "
                          "instead; both keep the atom positions."),
    },
    UnsupportedFormat{
        "rxn",
        QT_TRANSLATE_NOOP("app::TabManager",
                          "This is a reaction file (.rxn), and Tessaform draws structures, not reactions, so "
                          "nothing was imported. Save each reactant or product as a MOL file and import those "
                          "instead."),
        QT_TRANSLATE_NOOP("app::TabManager",
                          "Tessaform cannot write reaction files (.rxn), so nothing was saved. Save as MOL or SDF "
                          "instead."),
    },
};

// Turns each extension into a glob, so a plug-in serving smi and smiles gives "*.smi *.smiles".
QString filePatterns(const core::IFormatPlugin& plugin)
{
    QStringList patterns;
    for (const std::string& extension : plugin.fileExtensions()) {
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    }
    return patterns.join(QLatin1Char(' '));
}

// The suffix export uses for this plug-in: the first extension it lists, or an empty string when
// it lists none.
QString firstExtension(const core::IFormatPlugin& plugin)
{
    const std::vector<std::string> extensions = plugin.fileExtensions();
    return extensions.empty() ? QString() : QString::fromStdString(extensions.front());
}

}  // namespace

// Function-local statics build the plug-ins on the first call and keep them, and the array, for
// the rest of the run, so the returned span and its plug-in pointers stay valid. MOL and SD are
// the same plug-in type built in two modes. Row order sets the order of the filters and of the
// supported-format sentence, and decides which plug-in pluginForPath finds first.
std::span<const FormatRegistryEntry> formatRegistry()
{
    static const formats_smiles::SmilesFormatPlugin smiles;
    static const formats_mol::MolFormatPlugin mol(formats_mol::MolFormatPlugin::Mol);
    static const formats_mol::MolFormatPlugin sd(formats_mol::MolFormatPlugin::Sd);
    static const formats_pdb::PdbFormatPlugin pdb;
    static const formats_inchi::InchiFormatPlugin inchi;
    static const formats_cml::CmlFormatPlugin cml;
    static const formats_cdxml::CdxmlFormatPlugin cdxml;
    static const std::array rows = {
        FormatRegistryEntry{&smiles, "SMILES", QT_TRANSLATE_NOOP("app::TabManager", "SMILES")},
        FormatRegistryEntry{&mol, "MOL", QT_TRANSLATE_NOOP("app::TabManager", "MDL Molfile")},
        FormatRegistryEntry{&sd, "SD", QT_TRANSLATE_NOOP("app::TabManager", "SD File")},
        FormatRegistryEntry{&pdb, "PDB", QT_TRANSLATE_NOOP("app::TabManager", "Protein Data Bank")},
        FormatRegistryEntry{&inchi, "InChI", QT_TRANSLATE_NOOP("app::TabManager", "InChI")},
        FormatRegistryEntry{&cml, "CML", QT_TRANSLATE_NOOP("app::TabManager", "Chemical Markup Language")},
        FormatRegistryEntry{&cdxml, "CDXML", QT_TRANSLATE_NOOP("app::TabManager", "ChemDraw XML")},
    };
    return rows;
}

std::string fileExtensionOf(const std::filesystem::path& path)
{
    // Taking the extension of the file name alone follows the standard library's rules for dot
    // files: ".smi" has no extension, and "a.b.MOL" yields ".MOL".
    std::string extension = path.filename().extension().string();
    if (!extension.empty() && extension.front() == '.') {
        extension.erase(0, 1);
    }
    // Lower-cases ASCII letters only, byte by byte, so "MOL" becomes "mol", other bytes stay as
    // they are, and the locale plays no part.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

const core::IFormatPlugin* pluginForPath(const std::filesystem::path& path)
{
    const std::string extension = fileExtensionOf(path);
    // When two plug-ins list the same extension, the earlier row serves it.
    for (const FormatRegistryEntry& entry : formatRegistry()) {
        const std::vector<std::string> served = entry.plugin->fileExtensions();
        if (std::find(served.begin(), served.end(), extension) != served.end()) {
            return entry.plugin;
        }
    }
    return nullptr;
}

const UnsupportedFormat* findUnsupportedFormat(const std::string& extension)
{
    const auto found = std::find_if(kUnsupportedFormats.begin(), kUnsupportedFormats.end(),
                                    [&](const UnsupportedFormat& row) { return extension == row.extension; });
    return found == kUnsupportedFormats.end() ? nullptr : &*found;
}

bool hasBinaryChemDrawHeader(const std::string& content)
{
    return content.starts_with(kBinaryChemDrawHeader);
}

QString describeSupportedFormats(bool reading)
{
    QStringList pieces;
    for (const FormatRegistryEntry& entry : formatRegistry()) {
        QStringList extensions;
        for (const std::string& extension : entry.plugin->fileExtensions()) {
            extensions << QStringLiteral(".") + QString::fromStdString(extension);
            // For writing, only the first extension is named, because that is the suffix export
            // writes.
            if (!reading) {
                break;
            }
        }
        pieces << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(entry.shortName), extensions.join(", "));
    }
    // The last piece is split off so the list reads "A (...), B (...) and C (...)". The registry
    // always has seven rows, so there is a last piece. Only " and " is translated; the short names
    // are not.
    const QString last = pieces.takeLast();
    return pieces.join(QStringLiteral(", ")) + tabManagerText(" and ") + last;
}

core::ImportResult importWithRegistry(const std::filesystem::path& path, const std::string& bytes)
{
    // The header test comes first, so a binary file named x.cdxml is refused rather than handed to
    // the CDXML reader. With a null reader, the refusal sees the same header and picks the cdx
    // row.
    const core::IFormatPlugin* reader = hasBinaryChemDrawHeader(bytes) ? nullptr : pluginForPath(path);
    return reader != nullptr ? reader->importStructure(bytes) : refuseUnsupportedImport(path, bytes);
}

core::ImportResult refuseUnsupportedImport(const std::filesystem::path& path, const std::string& content)
{
    core::ImportResult result;
    result.status = core::ResultStatus::Refused;
    result.refusalKind = core::RefusalKind::UnsupportedFormat;
    // Content with the binary header gets the cdx explanation whatever its name. Otherwise the
    // extension picks a row, and a name that matches none, such as "a.docx", gets the generic
    // sentence listing every readable extension.
    const UnsupportedFormat* row = hasBinaryChemDrawHeader(content) ? findUnsupportedFormat("cdx")
                                                                    : findUnsupportedFormat(fileExtensionOf(path));
    const QString message =
        row != nullptr
            ? tabManagerText(row->importRefusal)
            : tabManagerText("Tessaform cannot read this kind of file, so nothing was imported. It reads %1 "
                             "files.")
                  .arg(describeSupportedFormats(true));
    result.message = message.toStdString();
    return result;
}

core::ExportResult refuseUnsupportedExport(const std::filesystem::path& path)
{
    core::ExportResult result;
    result.status = core::ResultStatus::Refused;
    result.refusalKind = core::RefusalKind::UnsupportedFormat;
    // Export has only the name to go on, so the extension alone picks the row.
    const UnsupportedFormat* row = findUnsupportedFormat(fileExtensionOf(path));
    const QString message =
        row != nullptr
            ? tabManagerText(row->exportRefusal)
            : tabManagerText("Tessaform cannot write this kind of file, so nothing was saved. It writes %1 "
                             "files.")
                  .arg(describeSupportedFormats(false));
    result.message = message.toStdString();
    return result;
}

QString importFileFilter()
{
    QStringList everyPattern;
    QStringList pieces;
    for (const FormatRegistryEntry& entry : formatRegistry()) {
        const QString patterns = filePatterns(*entry.plugin);
        everyPattern << patterns;
        pieces << QStringLiteral("%1 (%2)").arg(tabManagerText(entry.longName), patterns);
    }
    pieces.prepend(tabManagerText("Structure files (%1)").arg(everyPattern.join(QLatin1Char(' '))));
    pieces << tabManagerText("All files (*)");
    return pieces.join(QStringLiteral(";;"));
}

QList<ExportFilter> exportFileFilters()
{
    QList<ExportFilter> filters;
    for (const FormatRegistryEntry& entry : formatRegistry()) {
        const QString suffix = firstExtension(*entry.plugin);
        filters.append({QStringLiteral("%1 (*.%2)").arg(tabManagerText(entry.longName), suffix), suffix});
    }
    return filters;
}

// Only the exact filter text built by exportFileFilters matches. Any other text, an empty one
// included, falls back to the suffix of the first row, which is SMILES.
QString suffixForExportFilter(const QString& filterText)
{
    const QList<ExportFilter> filters = exportFileFilters();
    for (const ExportFilter& filter : filters) {
        if (filter.filterText == filterText) {
            return filter.suffix;
        }
    }
    return filters.front().suffix;
}

}  // namespace app
