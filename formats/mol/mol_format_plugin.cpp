/*
 * Binds the MDL reader and writers to the plugin interface. The flavour picks the format id, the
 * one file extension and which writer exports.
 */
#include "formats/mol/mol_format_plugin.h"

#include "formats/mol/mol_reader.h"
#include "formats/mol/mol_writer.h"

namespace formats_mol {

// Any value other than Sd becomes Mol; 7 gives Mol.
MolFormatPlugin::MolFormatPlugin(int flavour) : flavour_(flavour == Sd ? Sd : Mol) {}

std::string_view MolFormatPlugin::formatId() const
{
    return flavour_ == Sd ? "sdf" : "mol";
}

std::vector<std::string> MolFormatPlugin::fileExtensions() const
{
    // The only extension is the format id itself: "sdf" or "mol".
    return {std::string(formatId())};
}

core::ImportResult MolFormatPlugin::importStructure(const std::string& text) const
{
    return readMol(text);
}

core::ExportResult MolFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return flavour_ == Sd ? writeSdRecords(structure) : writeMolBlock(structure);
}

}  // namespace formats_mol
