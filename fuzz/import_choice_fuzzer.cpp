// The import's choice of plug-in: the first line names the file, the rest is its
// content, which the registry hands to whichever plug-in the name and the content
// ask for.

#include "app/format_registry.h"

#include "fuzz/import_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string name = input.substr(0, lineEnd);
    const std::string content = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
    const std::filesystem::path path = std::filesystem::path("/fuzz") / name;
    const core::ImportResult imported = app::importWithRegistry(path, content);
    if (const core::IFormatPlugin* plugin = app::pluginForPath(path))
        fuzzing::placeAndWriteBack(imported, *plugin);
    return 0;
}
