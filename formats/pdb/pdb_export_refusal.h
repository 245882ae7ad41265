#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {
struct Structure;
}

// What PDB cannot carry of a drawing, counted and put into the sentence that
// refuses its export.
namespace formats_pdb {

// One kind of feature PDB cannot carry, counted in a structure to be exported.
struct ExportRefusalRow {
    std::uint64_t count = 0;
    std::string singular;
    std::string plural;
};

// Stereocentres (or, without them, wedges), isotopes, radicals, pinned hydrogen
// counts and charges beyond one digit, in the order the refusal names them.
std::vector<ExportRefusalRow> countUncarriedFeatures(const core::Structure& structure);

// The sentence refusing an export over the non-zero rows.
std::string describeExportRefusal(const std::vector<ExportRefusalRow>& rows);

}  // namespace formats_pdb
