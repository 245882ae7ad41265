/*
 * Binds CML to the plug-in interface: its id and only extension are "cml", import hands the text
 * to readCml and export hands the structure to writeCml.
 */
#include "formats/cml/cml_format_plugin.h"

#include "formats/cml/cml_reader.h"
#include "formats/cml/cml_writer.h"

namespace formats_cml {

std::string_view CmlFormatPlugin::formatId() const
{
    return "cml";
}

std::vector<std::string> CmlFormatPlugin::fileExtensions() const
{
    return {"cml"};
}

core::ImportResult CmlFormatPlugin::importStructure(const std::string& text) const
{
    return readCml(text);
}

core::ExportResult CmlFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return writeCml(structure);
}

}  // namespace formats_cml
