#include "formats/pdb/pdb_writer.h"

#include "core/model/structure.h"
#include "formats/common/bond_length.h"
#include "formats/common/kekule_form.h"
#include "formats/common/overvalent_atoms.h"
#include "formats/common/plugin_results.h"
#include "formats/pdb/pdb_export_refusal.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace formats_pdb {

namespace {

constexpr std::string_view kUnwritable = "This structure could not be written as PDB, so it was not saved.";
// The coordinate field holds eight characters with three decimals.
constexpr double kLargestCoordinate = 999.999;
// Rounding to the format's three decimals counts as a change of layout once it moves
// an atom by this share of the closest distance between two atoms.
constexpr double kNoticeableRoundingShare = 0.01;
// An atom serial number fills five columns.
constexpr std::size_t kSerialWidth = 5;

double roundedToThreeDecimals(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

// True when rounding to three decimals moves some atom by a noticeable share of the
// closest distance between two atoms.
bool roundingChangesLayout(const RDKit::Conformer& conformer)
{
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
    return std::isfinite(closest) && closest > 0.0 && largestError >= kNoticeableRoundingShare * closest;
}

bool exceedsCoordinateField(const RDKit::Conformer& conformer)
{
    return std::any_of(conformer.getPositions().begin(), conformer.getPositions().end(),
                       [](const RDGeom::Point3D& p) {
                           return std::fabs(p.x) > kLargestCoordinate || std::fabs(p.y) > kLargestCoordinate;
                       });
}

// The library writes CONECT lines for bonded atoms only, and a record without them
// is read with bonds worked out from the atom positions, which would join atoms
// drawn apart but close. Each atom without bonds gets a CONECT line naming no
// bonded atom, before the block's closing END line.
std::string withUnbondedAtomsStated(std::string block, const RDKit::ROMol& molecule)
{
    std::string lines;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        if (atom->getDegree() == 0) {
            // Serial numbers count the atoms from 1, as the library writes them.
            const std::string serial = std::to_string(atom->getIdx() + 1);
            lines +=
                "CONECT" + std::string(kSerialWidth - std::min(kSerialWidth, serial.size()), ' ') + serial + "\n";
        }
    }
    const std::size_t end = block.rfind("END\n");
    block.insert(end == std::string::npos ? block.size() : end, lines);
    return block;
}

core::ExportResult exportMolecule(const core::Structure& structure)
{
    core::ExportResult result;
    if (structure.molecule.getNumAtoms() == 0) {
        result.status = core::ResultStatus::Ok;
        result.refusalKind = core::RefusalKind::None;
        return result;
    }
    if (auto refusal = formats_common::overvalentAtomRefusal(structure, "PDB")) {
        return formats_common::refusedExport(std::move(*refusal));
    }
    const std::vector<ExportRefusalRow> rows = countUncarriedFeatures(structure);
    if (std::any_of(rows.begin(), rows.end(), [](const ExportRefusalRow& row) { return row.count != 0; })) {
        return formats_common::refusedExport(describeExportRefusal(rows));
    }

    RDKit::RWMol copy(structure.molecule);
    copy.updatePropertyCache(false);
    if (auto refusal = formats_common::lostAromaticRingRefusal(copy, "PDB")) {
        return formats_common::refusedExport(std::move(*refusal));
    }
    copy.clearProp("_Name");
    formats_common::normaliseBondLength(copy);

    const RDKit::Conformer& conformer = copy.getConformer();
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
        constexpr int kDefaultConformer = -1;
        constexpr unsigned int kFlavour = 0;
        result.text = withUnbondedAtomsStated(RDKit::MolToPDBBlock(copy, kDefaultConformer, kFlavour), copy);
    } catch (const RDKit::KekulizeException& failure) {
        return formats_common::refusedExport(
            "This structure cannot be saved as PDB: one of its aromatic rings has no alternating single/double "
            "form, and the format stores only that, so it was not saved.",
            failure.what());
    } catch (const std::exception& failure) {
        return formats_common::refusedExport(std::string(kUnwritable), failure.what());
    }
    result.status = result.droppedFormatting.empty() ? core::ResultStatus::Ok : core::ResultStatus::OkWithNotices;
    result.refusalKind = core::RefusalKind::None;
    return result;
}

}  // namespace

core::ExportResult writePdb(const core::Structure& structure)
{
    return formats_common::guardedExport(kUnwritable, [&] { return exportMolecule(structure); });
}

}  // namespace formats_pdb
