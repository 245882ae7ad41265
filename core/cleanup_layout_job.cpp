#include "core/cleanup_layout_job.h"

#include "core/cip_labels.h"
#include "core/structure.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/RWMol.h>

namespace core {

namespace {

bool isStereoWedge(RDKit::Bond::BondDir direction)
{
    return direction == RDKit::Bond::BEGINWEDGE || direction == RDKit::Bond::BEGINDASH;
}

RDKit::Bond* firstWedgeStartingAt(RDKit::RWMol& molecule, const RDKit::Atom& atom)
{
    for (RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if (isStereoWedge(bond->getBondDir()) && bond->getBeginAtomIdx() == atom.getIdx()) {
            return bond;
        }
    }
    return nullptr;
}

RDKit::Bond::BondDir flipped(RDKit::Bond::BondDir direction)
{
    return direction == RDKit::Bond::BEGINWEDGE ? RDKit::Bond::BEGINDASH : RDKit::Bond::BEGINWEDGE;
}

// Flips wedges where the new layout mirrored a stereocentre. Each atom gets one try
// with its first wedge; a flip is kept only when it restores that atom's label.
std::vector<BondTypeChange> restoreStereoLabels(RDKit::RWMol& molecule, const CipLabelsByIndex& before,
                                                const std::vector<BondId>& bondIds)
{
    const CipLabelsByIndex after = cipLabelsByAtomIndex(molecule);
    std::vector<BondTypeChange> changes;
    for (RDKit::Atom* atom : molecule.atoms()) {
        const auto index = static_cast<std::int32_t>(atom->getIdx());
        const auto label = before.find(index);
        if (label == before.end()) {
            continue;
        }
        const auto now = after.find(index);
        if (now != after.end() && now->second == label->second) {
            continue;
        }
        RDKit::Bond* wedge = firstWedgeStartingAt(molecule, *atom);
        if (!wedge) {
            continue;
        }
        const RDKit::Bond::BondDir drawn = wedge->getBondDir();
        wedge->setBondDir(flipped(drawn));
        const CipLabelsByIndex retried = cipLabelsByAtomIndex(molecule);
        const auto restored = retried.find(index);
        if (restored == retried.end() || restored->second != label->second) {
            wedge->setBondDir(drawn);
            continue;
        }
        if (wedge->getIdx() < bondIds.size()) {
            const BondType type =
                wedge->getBondDir() == RDKit::Bond::BEGINWEDGE ? BondType::Wedge : BondType::Hash;
            changes.push_back({bondIds[wedge->getIdx()], type});
        }
    }
    return changes;
}

// The layout places double bonds by their stereo marks alone, and the copy of a
// drawing carries none: without this, a drawn cis double bond would come back trans.
void keepDrawnDoubleBondStereo(RDKit::RWMol& molecule, const RDKit::ROMol& labelled)
{
    for (const RDKit::Bond* drawn : labelled.bonds()) {
        const RDKit::Bond::BondStereo stereo = drawn->getStereo();
        if (stereo <= RDKit::Bond::STEREOANY || drawn->getStereoAtoms().size() != 2) {
            continue;
        }
        RDKit::Bond* bond = molecule.getBondWithIdx(drawn->getIdx());
        bond->setStereoAtoms(drawn->getStereoAtoms()[0], drawn->getStereoAtoms()[1]);
        bond->setStereo(stereo);
    }
}

}  // namespace

std::optional<CleanupLayoutJob> makeCleanupLayoutJob(const Structure& structure)
{
    if (structure.atoms.empty()) {
        return std::nullopt;
    }
    try {
        return CleanupLayoutJob{std::make_unique<RDKit::RWMol>(structure.molecule), structure.atomIdsByIndex(),
                                structure.bondIdsByIndex()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

CleanupLayoutResult runCleanupLayoutJob(CleanupLayoutJob job, CancellationFlag flag)
{
    if (!job.molecule || isCancellationRequested(flag)) {
        return {};
    }
    try {
        RDKit::RWMol& molecule = *job.molecule;
        RDKit::RWMol drawn(molecule);
        labelStereoFromDrawing(drawn, kDefaultConformerId);
        const CipLabelsByIndex before = atomLabelsByIndex(drawn);
        keepDrawnDoubleBondStereo(molecule, drawn);
        RDDepict::compute2DCoords(molecule);

        CleanupLayoutResult result;
        result.bondTypes = restoreStereoLabels(molecule, before, job.bondIds);
        const RDKit::Conformer& conformer = molecule.getConformer();
        for (unsigned index = 0; index < molecule.getNumAtoms() && index < job.atomIds.size(); ++index) {
            const RDGeom::Point3D& position = conformer.getAtomPos(index);
            result.positions.push_back({job.atomIds[index], position.x, -position.y});
        }
        return result;
    } catch (...) {
        return {};
    }
}

}  // namespace core
