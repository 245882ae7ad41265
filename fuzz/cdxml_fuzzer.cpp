// Whatever a CDXML file holds: read, placed, written back.

#include "formats/cdxml/cdxml_format_plugin.h"

#include "fuzz/import_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const formats_cdxml::CdxmlFormatPlugin plugin;
    return fuzzing::fuzzImport(plugin, data, size);
}
