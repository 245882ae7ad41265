#pragma once

#include "core/document/format_plugin.h"

#include <string>
#include <vector>

namespace formats_cml {

// Chemical Markup Language: every molecule with an atom array is read, each value
// checked, and the active structure is written as one molecule.
class CmlFormatPlugin final : public core::IFormatPlugin {
public:
    std::string_view formatId() const override;
    std::vector<std::string> fileExtensions() const override;
    core::ImportResult importStructure(const std::string& text) const override;
    core::ExportResult exportStructure(const core::Structure& structure) const override;
};

}  // namespace formats_cml
