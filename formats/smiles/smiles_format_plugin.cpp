/*
 * Serves SMILES under the id "smiles" for the extensions smi and smiles. Import and export forward
 * unchanged to readSmiles and writeSmiles.
 */
#include "formats/smiles/smiles_format_plugin.h"

#include "formats/smiles/smiles_reader.h"
#include "formats/smiles/smiles_writer.h"

namespace formats_smiles {

std::string_view SmilesFormatPlugin::formatId() const
{
    return "smiles";
}

std::vector<std::string> SmilesFormatPlugin::fileExtensions() const
{
    return {"smi", "smiles"};
}

core::ImportResult SmilesFormatPlugin::importStructure(const std::string& text) const
{
    return readSmiles(text);
}

core::ExportResult SmilesFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return writeSmiles(structure);
}

}  // namespace formats_smiles
