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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace formats_mol {

namespace {

constexpr bool kIncludeStereo = true;
constexpr bool kKekulize = true;
constexpr bool kForceV3000 = true;

// The library states a common element's valence (VAL=) only where its pinned
// hydrogens give it a valence other than the neutral element's usual one, yet its
// reader works out the hydrogens of an atom without one from the valences of the
// charged element: a fluorine of charge +2 with one bond and no hydrogens would come
// back with two. The valence, bonds and pinned hydrogens, of each atom whose
// hydrogens a reader would count otherwise; 0 for the others (an atom without any
// valence has its VAL=-1 from the library already).
std::vector<unsigned int> valencesToState(const RDKit::ROMol& molecule)
{
    // Counted on the bonds as written, so that an aromatic ring's pinned NH that the
    // Kekulé form gives anyway needs no statement.
    std::unique_ptr<RDKit::RWMol> written = formats_common::kekuleForm(molecule);
    if (!written) {
        written = std::make_unique<RDKit::RWMol>(molecule);
    }
    written->updatePropertyCache(false);
    RDKit::RWMol unpinned(*written);
    for (RDKit::Atom* atom : unpinned.atoms()) {
        atom->setNoImplicit(false);
        atom->setNumExplicitHs(0);
    }
    unpinned.updatePropertyCache(false);
    std::vector<unsigned int> valences(molecule.getNumAtoms(), 0);
    for (const RDKit::Atom* atom : written->atoms()) {
        const RDKit::Atom* asRead = unpinned.getAtomWithIdx(atom->getIdx());
        if (atom->getNoImplicit() && asRead->getTotalNumHs() != atom->getTotalNumHs()) {
            valences[atom->getIdx()] = static_cast<unsigned int>(atom->getExplicitValence());
        }
    }
    return valences;
}

// Adds VAL= to the atom lines of a V3000 block that lack one where `valences`
// asks for it.
std::string withStatedValences(std::string block, const std::vector<unsigned int>& valences)
{
    std::size_t line = block.find("M  V30 BEGIN ATOM\n");
    for (std::size_t index = 0; line != std::string::npos && index < valences.size(); ++index) {
        line = block.find('\n', line) + 1;
        std::size_t end = block.find('\n', line);
        // A long atom line goes on after a closing hyphen.
        while (end != std::string::npos && end > line && block[end - 1] == '-') {
            end = block.find('\n', end + 1);
        }
        if (end == std::string::npos) {
            break;
        }
        const std::string_view atomLine(block.data() + line, end - line);
        if (valences[index] != 0 && atomLine.find(" VAL=") == std::string_view::npos) {
            const std::string stated = " VAL=" + std::to_string(valences[index]);
            block.insert(end, stated);
            end += stated.size();
        }
        line = end;
    }
    return block;
}

std::string molBlockOf(const RDKit::ROMol& molecule)
{
    return withStatedValences(
        RDKit::MolToMolBlock(molecule, kIncludeStereo, core::kDefaultConformerId, kKekulize, kForceV3000),
        valencesToState(molecule));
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
        text += withStatedValences(RDKit::SDWriter::getText(*fragment, core::kDefaultConformerId, kKekulize,
                                                            kForceV3000, kNoMoleculeId, nullptr),
                                   valencesToState(*fragment));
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
