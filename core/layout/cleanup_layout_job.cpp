#include "core/layout/cleanup_layout_job.h"

#include "core/layout/fragmentwise_layout.h"
#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/ordered_trials.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/shortcuts/stereo_label_inputs.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <memory>
#include <span>
#include <string>

namespace core {

namespace {

bool isStereoWedge(RDKit::Bond::BondDir direction)
{
    return direction == RDKit::Bond::BEGINWEDGE || direction == RDKit::Bond::BEGINDASH;
}

const RDKit::Bond* firstWedgeStartingAt(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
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

// The labels a laid-out molecule gets, worked out on a scratch copy. With
// shortcuts, a copy whose label inputs equal the drawing's is given the drawing's
// labels without the library's stereo perception, the costly part of a labelling:
// where a layout mirrors no centre, the after-layout labelling is skipped, and so is
// the retry of the last flip that restores the drawing. Reads only its own members,
// so trials on several threads may share it.
class LabelsAfterLayout {
public:
    LabelsAfterLayout(CipLabelsByIndex drawn, std::optional<StereoLabelInputs> drawnInputs)
        : drawn_(std::move(drawn)), drawnInputs_(std::move(drawnInputs))
    {}

    const CipLabelsByIndex& drawn() const { return drawn_; }

    CipLabelsByIndex of(RDKit::RWMol& scratch) const
    {
        prepareStereoFromDrawing(scratch, kDefaultConformerId);
        if (drawnInputs_ && StereoLabelInputs::capture(scratch) == drawnInputs_) {
            return drawn_;
        }
        finishStereoLabels(scratch);
        return atomLabelsByIndex(scratch);
    }

private:
    CipLabelsByIndex drawn_;
    std::optional<StereoLabelInputs> drawnInputs_;
};

// A stereocentre the layout mirrored, with the first wedge or hash starting at it.
struct MirroredCentre {
    std::int32_t atomIndex = 0;
    unsigned wedgeIndex = 0;
    std::string drawnLabel;
};

std::vector<MirroredCentre> mirroredCentres(const RDKit::RWMol& molecule, const LabelsAfterLayout& labels)
{
    const CipLabelsByIndex& before = labels.drawn();
    RDKit::RWMol scratch(molecule);
    const CipLabelsByIndex after = labels.of(scratch);
    std::vector<MirroredCentre> centres;
    for (const RDKit::Atom* atom : molecule.atoms()) {
        const auto index = static_cast<std::int32_t>(atom->getIdx());
        const auto label = before.find(index);
        if (label == before.end()) {
            continue;
        }
        const auto now = after.find(index);
        if (now != after.end() && now->second == label->second) {
            continue;
        }
        if (const RDKit::Bond* wedge = firstWedgeStartingAt(molecule, *atom)) {
            centres.push_back({index, wedge->getIdx(), label->second});
        }
    }
    return centres;
}

// Flips wedges where the new layout mirrored a stereocentre. Each centre gets one
// try with its first wedge, on top of the flips kept before it; a flip is kept only
// when it restores that centre's label. Flipping a wedge changes neither which
// bond is a centre's first wedge nor the labels found before any flip, so the
// centres to try are known up front, and the tries may run side by side.
std::vector<BondTypeChange> restoreStereoLabels(RDKit::RWMol& molecule, const LabelsAfterLayout& labels,
                                                const std::vector<BondId>& bondIds, unsigned trialWidth)
{
    const RDKit::RWMol& laidOut = molecule;
    const std::vector<MirroredCentre> centres = mirroredCentres(laidOut, labels);
    const std::vector<bool> kept =
        decideInOrder(centres.size(), trialWidth, [&](std::span<const std::size_t> tried) {
            RDKit::RWMol scratch(laidOut);
            for (const std::size_t centre : tried) {
                RDKit::Bond* wedge = scratch.getBondWithIdx(centres[centre].wedgeIndex);
                wedge->setBondDir(flipped(wedge->getBondDir()));
            }
            const MirroredCentre& centre = centres[tried.back()];
            const CipLabelsByIndex retried = labels.of(scratch);
            const auto restored = retried.find(centre.atomIndex);
            return restored != retried.end() && restored->second == centre.drawnLabel;
        });
    std::vector<BondTypeChange> changes;
    for (std::size_t centre = 0; centre < centres.size(); ++centre) {
        if (!kept[centre]) {
            continue;
        }
        RDKit::Bond* wedge = molecule.getBondWithIdx(centres[centre].wedgeIndex);
        wedge->setBondDir(flipped(wedge->getBondDir()));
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

// Ranking is quadratic in the atoms (over a second at 2000), and the stereo
// perception of the drawing has ranked every atom already, since it is asked to
// flag possible centres; its ranks are taken over, and worked out afresh only
// where an atom has none.
void takeAtomRanks(RDKit::RWMol& read, const RDKit::ROMol& labelled)
{
    const std::string& rankProperty = RDKit::common_properties::_CIPRank;
    constexpr bool kComputed = true;
    for (RDKit::Atom* atom : read.atoms()) {
        unsigned int rank = 0;
        if (!labelled.getAtomWithIdx(atom->getIdx())->getPropIfPresent(rankProperty, rank)) {
            RDKit::UINT_VECT ranks;
            RDKit::Chirality::assignAtomCIPRanks(read, ranks);
            return;
        }
        atom->setProp(rankProperty, rank, kComputed);
    }
}

// The library's layout sets an atom's neighbours around it by the atom ranks its
// readers leave on a molecule, and spreads an atom's bonds by the hybridisation
// (which needs the conjugation) its sanitising sets. A drawing's molecule carries
// none of them: then a carbon with three aryl groups gets two of them side by
// side, and the six ligands of an octahedral metal land on one another, where the
// library keeps them apart. So the layout runs on a copy given all three, as the
// library reads the molecule. Only the new coordinates come back, with the rings
// the layout found, which the labelling after it would otherwise search for again;
// the labelling reads the atoms and bonds as they were drawn.
void layOutAsTheLibraryReadsIt(RDKit::RWMol& molecule, const RDKit::ROMol& labelled, bool fragmentwise)
{
    RDKit::RWMol read(molecule);
    read.updatePropertyCache(false);
    RDKit::MolOps::setConjugation(read);
    RDKit::MolOps::setHybridization(read);
    takeAtomRanks(read, labelled);
    if (fragmentwise) {
        layOutFragmentwise(read);
    } else {
        RDDepict::compute2DCoords(read);
    }
    *molecule.getRingInfo() = *read.getRingInfo();
    auto conformer = std::make_unique<RDKit::Conformer>(read.getConformer());
    molecule.clearConformers();
    constexpr bool kAssignNewId = false;
    molecule.addConformer(conformer.release(), kAssignNewId);
}

}  // namespace

std::optional<CleanupLayoutJob> makeCleanupLayoutJob(const Structure& structure)
{
    if (structure.atoms.empty()) {
        return std::nullopt;
    }
    try {
        return CleanupLayoutJob{std::make_unique<RDKit::RWMol>(structure.molecule), structure.atomIdsByIndex(),
                                structure.bondIdsByIndex(), structure.memory->shortcuts};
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
        layOutAsTheLibraryReadsIt(molecule, drawn, job.shortcuts);

        CleanupLayoutResult result;
        result.bondTypes =
            restoreStereoLabels(molecule, labels, job.bondIds, job.shortcuts ? parallelTrialWidth() : 1);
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
