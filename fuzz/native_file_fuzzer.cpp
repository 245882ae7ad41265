// A native structure file: read, loaded into a structure as Open does, and written
// again.

#include "core/document/native_file.h"
#include "core/model/structure.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const core::NativeReadResult read = core::readNativeStream(in);
    if (read.status != core::NativeReadStatus::Ok)
        return 0;
    core::Structure structure;
    if (structure.loadContent(read.content))
        core::formatNativeFile(read.content);
    return 0;
}
