/*
 * Connects the CDXML reader and writer to the format plugin interface, under the id and sole
 * extension "cdxml".
 */
#include "formats/cdxml/cdxml_format_plugin.h"

#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/cdxml_writer.h"

namespace formats_cdxml {

std::string_view CdxmlFormatPlugin::formatId() const
{
    return "cdxml";
}

std::vector<std::string> CdxmlFormatPlugin::fileExtensions() const
{
    return {"cdxml"};
}

core::ImportResult CdxmlFormatPlugin::importStructure(const std::string& text) const
{
    // The whole file text goes to readCdxml unchanged.
    return readCdxml(text);
}

core::ExportResult CdxmlFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return writeCdxml(structure);
}

}  // namespace formats_cdxml
