#pragma once

#include "core/document/format_plugin.h"

namespace formats_pdb {

// Protein Data Bank files: records separated by END lines, the first model of an
// ensemble, bonds from CONECT lines or worked out from positions. Written through
// the chemistry library's PDB writer once the format's limits are checked.
class PdbFormatPlugin final : public core::IFormatPlugin {
public:
    std::string_view formatId() const override;
    std::vector<std::string> fileExtensions() const override;
    core::ImportResult importStructure(const std::string& text) const override;
    core::ExportResult exportStructure(const core::Structure& structure) const override;
};

}  // namespace formats_pdb
