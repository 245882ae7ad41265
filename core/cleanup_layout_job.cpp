#include "core/cleanup_layout_job.h"

#include "core/bond_count_distances.h"
#include "core/cip_labels.h"
#include "core/stereo_label_inputs.h"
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

// The labels a fresh copy of a laid-out molecule gets. With shortcuts, a copy whose
// label inputs equal the drawing's is given the drawing's labels without the
// library's stereo perception, the costly part of a labelling: where a layout
// mirrors no centre, the after-layout labelling is skipped, and so is the retry of
// the last flip that restores the drawing.
class LabelsAfterLayout {
public:
    LabelsAfterLayout(CipLabelsByIndex drawn, std::optional<StereoLabelInputs> drawnInputs)
        : drawn_(std::move(drawn)), drawnInputs_(std::move(drawnInputs))
    {}

    const CipLabelsByIndex& drawn() const { return drawn_; }

    CipLabelsByIndex of(const RDKit::ROMol& molecule) const
    {
        RDKit::RWMol copy(molecule);
        prepareStereoFromDrawing(copy, kDefaultConformerId);
        if (drawnInputs_ && StereoLabelInputs::capture(copy) == drawnInputs_) {
            return drawn_;
        }
        finishStereoLabels(copy);
        return atomLabelsByIndex(copy);
    }

private:
    CipLabelsByIndex drawn_;
    std::optional<StereoLabelInputs> drawnInputs_;
};

// Flips wedges where the new layout mirrored a stereocentre. Each atom gets one try
// with its first wedge; a flip is kept only when it restores that atom's label.
std::vector<BondTypeChange> restoreStereoLabels(RDKit::RWMol& molecule, const LabelsAfterLayout& labels,
                                                const std::vector<BondId>& bondIds)
{
    const CipLabelsByIndex& before = labels.drawn();
    const CipLabelsByIndex after = labels.of(molecule);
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
        const CipLabelsByIndex retried = labels.of(molecule);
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
                                structure.bondIdsByIndex(), structure.shortcuts};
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
        prepareStereoFromDrawing(drawn, kDefaultConformerId);
        std::optional<StereoLabelInputs> drawnInputs;
        if (job.shortcuts) {
            drawnInputs = StereoLabelInputs::capture(drawn);
        }
        finishStereoLabels(drawn);
        const LabelsAfterLayout labels(atomLabelsByIndex(drawn), std::move(drawnInputs));
        keepDrawnDoubleBondStereo(molecule, drawn);
        if (job.shortcuts) {
            rememberBondCountDistances(molecule);
        }
        RDDepict::compute2DCoords(molecule);

        CleanupLayoutResult result;
        result.bondTypes = restoreStereoLabels(molecule, labels, job.bondIds);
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
