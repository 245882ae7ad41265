#pragma once

#include "core/document/format_plugin.h"

namespace formats_inchi {

// InChI files: every line that begins "InChI=" is read and laid out; the active
// structure is written as one standard InChI.
class InchiFormatPlugin final : public core::IFormatPlugin {
public:
    std::string_view formatId() const override;
    std::vector<std::string> fileExtensions() const override;
    core::ImportResult importStructure(const std::string& text) const override;
    core::ExportResult exportStructure(const core::Structure& structure) const override;
};

}  // namespace formats_inchi
