#pragma once

// What every reader's fuzz target does with what a file brought in: place it in a
// document as the import does, then write it back out through the same plug-in.

#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/format_plugin.h"
#include "core/document/parsed_structure_commands.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fuzzing {

inline void placeAndWriteBack(const core::ImportResult& result, const core::IFormatPlugin& plugin)
{
    if (!core::succeeded(result.status) || result.structures.empty())
        return;
    core::Document document;
    auto composite = std::make_unique<core::CompositeCommand>(&document.structure);
    for (const core::ParsedStructure& structure : result.structures)
        core::addParsedStructureCommands(structure, {}, *composite);
    try {
        document.execute(std::move(composite));
    } catch (const std::exception&) {
        return;  // the import's own boundary turns this into a notice
    }
    plugin.exportStructure(document.structure);
}

inline int fuzzImport(const core::IFormatPlugin& plugin, const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    placeAndWriteBack(plugin.importStructure(text), plugin);
    return 0;
}

}  // namespace fuzzing
