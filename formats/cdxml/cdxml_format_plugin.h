#pragma once

#include "core/document/format_plugin.h"

namespace formats_cdxml {

// ChemDraw XML files: one structure per drawn fragment in, the active structure out.
class CdxmlFormatPlugin final : public core::IFormatPlugin {
public:
    std::string_view formatId() const override;
    std::vector<std::string> fileExtensions() const override;
    core::ImportResult importStructure(const std::string& text) const override;
    core::ExportResult exportStructure(const core::Structure& structure) const override;
};

}  // namespace formats_cdxml
