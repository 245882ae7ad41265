#include "formats/mol/mol_writer.h"

#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "formats/common/bond_length.h"
#include "formats/common/kekule_form.h"
#include "formats/common/overvalent_atoms.h"
#include "formats/common/plugin_results.h"

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolWriters.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <cmath>
#include <string_view>

namespace formats_mol {

namespace {

constexpr bool kIncludeStereo = true;
constexpr bool kKekulize = true;
constexpr bool kForceV3000 = true;

std::string molBlockOf(const RDKit::ROMol& molecule)
{
    return RDKit::MolToMolBlock(molecule, kIncludeStereo, core::kDefaultConformerId, kKekulize, kForceV3000);
}

// One record per disconnected fragment, in the library's fragment order.
std::string sdRecordsOf(const RDKit::ROMol& molecule)
{
    constexpr bool kSanitizeFragments = false;
    constexpr bool kCopyConformers = true;
    constexpr int kNoMoleculeId = -1;
    const auto fragments =
        RDKit::MolOps::getMolFrags(molecule, kSanitizeFragments, nullptr, nullptr, kCopyConformers);
    std::string text;
    for (const auto& fragment : fragments) {
        text += RDKit::SDWriter::getText(*fragment, core::kDefaultConformerId, kKekulize, kForceV3000,
                                         kNoMoleculeId, nullptr);
    }
    return text;
}

// A coordinate that rounds to zero is written as zero, without the minus sign the
// editor's flipped y axis would give it.
void clearNegativeZeros(RDKit::Conformer& conformer)
{
    constexpr double kBelowWrittenPrecision = 5e-7;
    for (RDGeom::Point3D& position : conformer.getPositions()) {
        for (double* value : {&position.x, &position.y, &position.z}) {
            if (std::abs(*value) < kBelowWrittenPrecision) {
                *value = 0.0;
            }
        }
    }
}

// The structure's molecule at the common bond length, written by the given writer;
// an empty structure gives an empty text.
template <typename Writer>
core::ExportResult writeCopy(const core::Structure& structure, std::string_view formatName,
                             std::string_view failure, Writer&& write)
{
    return formats_common::guardedExport(failure, [&]() {
        core::ExportResult result;
        result.status = core::ResultStatus::Ok;
        result.refusalKind = core::RefusalKind::None;
        if (structure.molecule.getNumAtoms() == 0) {
            return result;
        }
        if (auto refusal = formats_common::overvalentAtomRefusal(structure, formatName)) {
            return formats_common::refusedExport(std::move(*refusal));
        }
        RDKit::RWMol copy(structure.molecule);
        copy.updatePropertyCache(false);
        if (auto refusal = formats_common::lostAromaticRingRefusal(copy, formatName)) {
            return formats_common::refusedExport(std::move(*refusal));
        }
        formats_common::normaliseBondLength(copy);
        clearNegativeZeros(copy.getConformer());
        result.text = write(copy);
        return result;
    });
}

}  // namespace

core::ExportResult writeMolBlock(const core::Structure& structure)
{
    return writeCopy(structure, "MOL", "This structure could not be written as MOL, so it was not saved.",
                     molBlockOf);
}

core::ExportResult writeSdRecords(const core::Structure& structure)
{
    return writeCopy(structure, "SDF", "This structure could not be written as SDF, so it was not saved.",
                     sdRecordsOf);
}

}  // namespace formats_mol
