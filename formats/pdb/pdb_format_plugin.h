#pragma once

#include "core/format_plugin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RDKit {
class RWMol;
}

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

// Sanitises a parsed record (radicals left as drawn). A record given in 3D is laid
// out afresh with the stereo of its geometry; a flat one becomes a 2D drawing as it
// stands. Either way wedges are chosen from the drawing. Throws what the library
// throws.
std::unique_ptr<RDKit::RWMol> finishMolecule(std::unique_ptr<RDKit::RWMol> molecule);

// One kind of feature PDB cannot carry, counted in a structure to be exported.
struct ExportRefusalRow {
    std::uint64_t count = 0;
    std::string singular;
    std::string plural;
};

// "2 stereocentres and 1 radical": each non-zero row's count and phrase.
std::string joinCountedPhrases(const std::vector<ExportRefusalRow>& rows);

// The sentence refusing an export over the non-zero rows.
std::string describeExportRefusal(const std::vector<ExportRefusalRow>& rows);

}  // namespace formats_pdb
