/*
 * Connects the InChI reader and writer to the core plugin interface: format id and extension are
 * both "inchi", and import and export pass their argument straight to readInchi and writeInchi.
 */
#include "formats/inchi/inchi_format_plugin.h"

#include "formats/inchi/inchi_reader.h"
#include "formats/inchi/inchi_writer.h"

namespace formats_inchi {

std::string_view InchiFormatPlugin::formatId() const
{
    return "inchi";
}

std::vector<std::string> InchiFormatPlugin::fileExtensions() const
{
    return {"inchi"};
}

core::ImportResult InchiFormatPlugin::importStructure(const std::string& text) const
{
    return readInchi(text);
}

core::ExportResult InchiFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return writeInchi(structure);
}

}  // namespace formats_inchi
