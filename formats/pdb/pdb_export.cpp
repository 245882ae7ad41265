/*
 * Writes a structure as PDB text, or refuses it whole when it holds features the format cannot
 * carry. exportMolecule counts those features into rows, and any non-zero row becomes one refusal
 * sentence built by describeExportRefusal. Otherwise a copy of the molecule is scaled to the
 * standard bond length, checked against the eight-character coordinate field and for rounding that
 * would show, then handed to the library's PDB writer, whose exceptions become refusals.
 * exportStructure runs all of it through guardedExport with a general sentence.
 */
#include "formats/pdb/pdb_format_plugin.h"

#include "core/structure.h"
#include "formats/common/bond_length.h"
#include "formats/common/counted_phrases.h"
#include "formats/common/plugin_results.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/FileParsers/FileParsers.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace formats_pdb {

namespace {

// General refusal, used by guardedExport and for any writer failure other than kekulization.
constexpr std::string_view kUnwritable = "This structure could not be written as PDB, so it was not saved.";
// The coordinate field holds eight characters with three decimals.
constexpr double kLargestCoordinate = 999.999;
// One digit and its sign, so a charge of -10 or +10 counts as uncarried.
constexpr int kLargestWrittenCharge = 9;
// Rounding to the format's three decimals counts as a change of layout once it moves
// an atom by this share of the closest distance between two atoms.
constexpr double kNoticeableRoundingShare = 0.01;

// Atoms are counted, not features: an atom with both an isotope and a radical adds one to each
// row. Wedges count only when no CIP stereocentre is found, so two labelled centres with their
// wedges give 2 stereocentres and 0 wedges.
std::vector<ExportRefusalRow> countUncarriedFeatures(const core::Structure& structure)
{
    std::uint64_t isotopes = 0;
    std::uint64_t radicals = 0;
    std::uint64_t charges = 0;
    for (const auto& [id, atom] : structure.atoms) {
        const core::AtomPropertyOverrides& overrides = atom.overrides;
        isotopes += overrides.isotope.has_value() ? 1 : 0;
        radicals += overrides.radicalElectrons.value_or(0) != 0 ? 1 : 0;
        // A missing override counts as 0; -9 passes and -10 counts.
        charges += std::abs(overrides.charge.value_or(0)) > kLargestWrittenCharge ? 1 : 0;
    }
    const std::uint64_t stereocentres = structure.cipLabels().atomLabels.size();
    const std::uint64_t wedges = stereocentres == 0 ? formats_common::countWedgeAndHashBonds(structure) : 0;
    return {
        {stereocentres, "stereocentre", "stereocentres"},
        {wedges, "wedge or hash bond", "wedge and hash bonds"},
        {isotopes, "labelled isotope", "labelled isotopes"},
        {radicals, "radical", "radicals"},
        {structure.pinnedHydrogenAtoms().size(), "atom with a pinned hydrogen count",
         "atoms with a pinned hydrogen count"},
        {charges, "charge outside the range -9 to +9", "charges outside the range -9 to +9"},
    };
}

double roundedToThreeDecimals(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// True when rounding to three decimals moves some atom by a noticeable share of the
// closest distance between two atoms.
bool roundingChangesLayout(const RDKit::Conformer& conformer)
{
    // A point with a non-finite x or y is dropped, so it neither adds rounding error nor sets the
    // closest distance.
    std::vector<RDGeom::Point3D> points;
    for (const RDGeom::Point3D& position : conformer.getPositions()) {
        if (std::isfinite(position.x) && std::isfinite(position.y)) {
            points.push_back(position);
        }
    }
    double largestError = 0.0;
    double closest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = roundedToThreeDecimals(points[i].x) - points[i].x;
        const double dy = roundedToThreeDecimals(points[i].y) - points[i].y;
        largestError = std::max(largestError, std::hypot(dx, dy));
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            closest = std::min(closest, std::hypot(points[i].x - points[j].x, points[i].y - points[j].y));
        }
    }
    // Fewer than two usable points leave closest infinite and coincident atoms make it zero; both
    // give false. Rounding moves a point by at most about 0.0007 (0.0005 on each axis), so with a
    // threshold of 1% of closest this can trip only when two atoms stand within about 0.07.
    return std::isfinite(closest) && closest > 0.0 && largestError >= kNoticeableRoundingShare * closest;
}

// Absolute values are compared, so x = -1000 is refused like x = 1000; z is not checked.
bool exceedsCoordinateField(const RDKit::Conformer& conformer)
{
    return std::any_of(conformer.getPositions().begin(), conformer.getPositions().end(),
                       [](const RDGeom::Point3D& p) {
                           return std::fabs(p.x) > kLargestCoordinate || std::fabs(p.y) > kLargestCoordinate;
                       });
}

core::ExportResult exportMolecule(const core::Structure& structure)
{
    core::ExportResult result;
    // An empty structure succeeds at once, with no feature count, copy or writer call.
    if (structure.molecule.getNumAtoms() == 0) {
        result.status = core::ResultStatus::Ok;
        result.refusalKind = core::RefusalKind::None;
        return result;
    }
    const std::vector<ExportRefusalRow> rows = countUncarriedFeatures(structure);
    if (std::any_of(rows.begin(), rows.end(), [](const ExportRefusalRow& row) { return row.count != 0; })) {
        return formats_common::refusedExport(describeExportRefusal(rows));
    }

    // A copy, since the cache, name and bond length are changed and the caller's structure is
    // const.
    RDKit::RWMol copy(structure.molecule);
    copy.updatePropertyCache(false);
    copy.clearProp("_Name");
    // Scaling comes before both coordinate checks so they judge the coordinates that get written.
    formats_common::normaliseBondLength(copy);

    const RDKit::Conformer& conformer = copy.getConformer();
    // A visible rounding is only a notice: the export goes on and ends OkWithNotices.
    if (roundingChangesLayout(conformer)) {
        result.droppedFormatting.push_back(core::FormattingFeature::Layout);
    }
    if (exceedsCoordinateField(conformer)) {
        return formats_common::refusedExport(
            "This structure cannot be saved as PDB: it sits too far from the centre of the drawing for the format's "
            "coordinate field, which holds eight characters and stops at 999.999, so it was not saved. Move it "
            "nearer the centre and save again.");
    }
    try {
        // -1 picks the default conformer; flavour 0 leaves the writer's options at their defaults.
        constexpr int kDefaultConformer = -1;
        constexpr unsigned int kFlavour = 0;
        result.text = RDKit::MolToPDBBlock(copy, kDefaultConformer, kFlavour);
    } catch (const std::exception& failure) {
        const std::string what = failure.what();
        // Matches the library's kekulization failure whatever the case of its first letter; the
        // raw message is kept as details.
        if (what.find("ekulize") != std::string::npos) {
            return formats_common::refusedExport(
                "This structure cannot be saved as PDB: one of its aromatic rings has no alternating single/double "
                "form, and the format stores only that, so it was not saved.",
                what);
        }
        return formats_common::refusedExport(std::string(kUnwritable), what);
    }
    result.status = result.droppedFormatting.empty() ? core::ResultStatus::Ok : core::ResultStatus::OkWithNotices;
    result.refusalKind = core::RefusalKind::None;
    return result;
}

}  // namespace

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

// The closing clause follows what is named: three or more kinds give "none of them", two
// "neither", one gives "it" for a count of 1 and "them" otherwise. With every row zero, onlyCount
// stays 0 and "them" is used.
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

core::ExportResult PdbFormatPlugin::exportStructure(const core::Structure& structure) const
{
    return formats_common::guardedExport(kUnwritable, [&] { return exportMolecule(structure); });
}

}  // namespace formats_pdb
