/*
 * Binds PDB to the plug-in interface: the id "pdb", the extensions pdb and ent, import through
 * readPdb and export through writePdb.
 */
#include "formats/pdb/pdb_format_plugin.h"

#include "formats/pdb/pdb_reader.h"
#include "formats/pdb/pdb_writer.h"

namespace formats_pdb {

std::string_view PdbFormatPlugin::formatId() const
{
    return "pdb";
}

std::vector<std::string> PdbFormatPlugin::fileExtensions() const
{
    return {"pdb", "ent"};
}

core::ImportResult PdbFormatPlugin::importStructure(const std::string& text) const
{
    return readPdb(text);
}

core::ExportResult PdbFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return writePdb(structure);
}

}  // namespace formats_pdb
