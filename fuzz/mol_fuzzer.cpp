// Whatever a MOL or SD file (the SD flavour reads both) holds: read, placed, written back.

#include "formats/mol/mol_format_plugin.h"

#include "fuzz/import_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const formats_mol::MolFormatPlugin plugin(formats_mol::MolFormatPlugin::Sd);
    return fuzzing::fuzzImport(plugin, data, size);
}
