/*
 * Counts what of a structure PDB export cannot carry and turns the non-zero counts into the
 * sentence that refuses the export. countUncarriedFeatures gives one row per kind of feature in a
 * fixed order; describeExportRefusal joins the non-zero rows through joinCountedPhrases and picks
 * a closing clause by how many kinds and items are named.
 */
#include "formats/pdb/pdb_export_refusal.h"

#include "core/model/structure.h"
#include "core/perception/automatic_hydrogen_counts.h"
#include "core/perception/cip_labels.h"
#include "formats/common/counted_phrases.h"

#include <cmath>

namespace formats_pdb {

namespace {

// The charge field holds one digit and its sign.
constexpr int kLargestWrittenCharge = 9;

// "2 stereocentres and 1 radical": each non-zero row's count and phrase.
std::string joinCountedPhrases(const std::vector<ExportRefusalRow>& rows)
{
    std::vector<std::string> phrases;
    for (const ExportRefusalRow& row : rows) {
        if (row.count != 0) {
            phrases.push_back(formats_common::countedPhrase(row.count, row.singular, row.plural));
        }
    }
    return formats_common::joinPhrases(phrases);
}

}  // namespace

// Atoms are counted, not occurrences: an atom charged +12 adds one to the charge row. Wedge and
// hash bonds count only when CIP perception finds no stereocentre, so a refusal names one or the
// other.
std::vector<ExportRefusalRow> countUncarriedFeatures(const core::Structure& structure)
{
    std::uint64_t isotopes = 0;
    std::uint64_t radicals = 0;
    std::uint64_t charges = 0;
    for (const auto& [id, atom] : structure.atoms) {
        const core::AtomPropertyOverrides& overrides = atom.overrides;
        isotopes += overrides.isotope.has_value() ? 1 : 0;
        radicals += overrides.radicalElectrons.value_or(0) != 0 ? 1 : 0;
        charges += std::abs(overrides.charge.value_or(0)) > kLargestWrittenCharge ? 1 : 0;
    }
    const std::uint64_t stereocentres = core::cipLabels(structure).atomLabels.size();
    const std::uint64_t wedges = stereocentres == 0 ? formats_common::countWedgeAndHashBonds(structure) : 0;
    return {
        {stereocentres, "stereocentre", "stereocentres"},
        {wedges, "wedge or hash bond", "wedge and hash bonds"},
        {isotopes, "labelled isotope", "labelled isotopes"},
        {radicals, "radical", "radicals"},
        {core::pinnedHydrogenAtoms(structure).size(), "atom with a pinned hydrogen count",
         "atoms with a pinned hydrogen count"},
        {charges, "charge outside the range -9 to +9", "charges outside the range -9 to +9"},
    };
}

// onlyCount keeps the last non-zero row's count, which matters only when one kind is named: one
// radical gives "cannot carry it", three give "cannot carry them".
std::string describeExportRefusal(const std::vector<ExportRefusalRow>& rows)
{
    std::size_t nonZero = 0;
    std::uint64_t onlyCount = 0;
    for (const ExportRefusalRow& row : rows) {
        if (row.count != 0) {
            ++nonZero;
            onlyCount = row.count;
        }
    }
    std::string tail;
    if (nonZero >= 3) {
        tail = "and the format carries none of them";
    } else if (nonZero == 2) {
        tail = "and the format carries neither";
    } else {
        tail = onlyCount == 1 ? "and the format cannot carry it" : "and the format cannot carry them";
    }
    return "This structure cannot be saved as PDB: it has " + joinCountedPhrases(rows) + ", " + tail +
           ", so it was not saved.";
}

}  // namespace formats_pdb
