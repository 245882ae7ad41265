#pragma once

#include "core/document/format_plugin.h"

#include <cstdint>

namespace formats_mol {

// MDL connection tables. Reading is the same for both flavours (a MOL file is an SD
// file with one record); writing gives one V3000 table for the whole structure (Mol)
// or one SD record per disconnected fragment (Sd).
class MolFormatPlugin final : public core::IFormatPlugin {
public:
    enum Flavour : std::int32_t {
        Mol = 0,
        Sd = 1,
    };

    explicit MolFormatPlugin(int flavour);

    std::string_view formatId() const override;
    std::vector<std::string> fileExtensions() const override;
    core::ImportResult importStructure(const std::string& text) const override;
    core::ExportResult exportStructure(const core::Structure& structure) const override;

private:
    Flavour flavour_;
};

}  // namespace formats_mol
