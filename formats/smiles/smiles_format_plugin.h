#pragma once

#include "core/document/format_plugin.h"

namespace formats_smiles {

// One SMILES per file. Reading goes through the same layout job as pasting SMILES,
// so a file and a paste give the same drawing; writing gives canonical isomeric
// SMILES without a line end.
class SmilesFormatPlugin final : public core::IFormatPlugin {
public:
    std::string_view formatId() const override;
    std::vector<std::string> fileExtensions() const override;
    core::ImportResult importStructure(const std::string& text) const override;
    core::ExportResult exportStructure(const core::Structure& structure) const override;
};

}  // namespace formats_smiles
