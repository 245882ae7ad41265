// Whatever an InChI file holds: read, placed, written back.

#include "formats/inchi/inchi_format_plugin.h"

#include "fuzz/import_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const formats_inchi::InchiFormatPlugin plugin;
    return fuzzing::fuzzImport(plugin, data, size);
}
