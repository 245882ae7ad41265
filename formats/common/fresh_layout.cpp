#include "formats/common/fresh_layout.h"

#include "core/layout/layout_job.h"
#include "core/perception/cip_labels.h"
#include "formats/common/hydrogen_counts.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <cmath>
#include <cstdint>
#include <exception>

namespace formats_common {

namespace {

constexpr double kFlatTolerance = 1e-6;
constexpr int kDefaultConformer = -1;

// A 3D file spells out every hydrogen, and a 2D layout of them all crowds its
// centres. Once the stereo is read, the hydrogens a drawing leaves to the automatic
// count go, as they are absent from a paste; isotopes, bridging and lone hydrogens
// stay, and so do those the library needs to name a double bond's geometry.
std::vector<unsigned int> dropPlainHydrogens(RDKit::RWMol& molecule)
{
    const std::string kIndexBefore = "_indexBeforeLayout";
    for (RDKit::Atom* atom : molecule.atoms()) {
        atom->setProp<unsigned int>(kIndexBefore, atom->getIdx());
    }
    RDKit::MolOps::RemoveHsParameters plainOnly;
    plainOnly.showWarnings = false;
    constexpr bool kSanitize = false;
    RDKit::MolOps::removeHs(molecule, plainOnly, kSanitize);
    molecule.updatePropertyCache(false);
    dropRedundantHydrogenSettings(molecule);

    std::vector<unsigned int> kept;
    kept.reserve(molecule.getNumAtoms());
    for (RDKit::Atom* atom : molecule.atoms()) {
        kept.push_back(atom->getProp<unsigned int>(kIndexBefore));
        atom->clearProp(kIndexBefore);
    }
    return kept;
}

// The geometry gives a tag to every atom whose neighbours point four ways, and the
// library's clean-up keeps it on cage atoms whose neighbours it cannot tell apart
// (all eight of cubane's, adamantane's four bridgeheads). Wedged, those name no
// stereocentre and the InChI and PDB exports refuse the drawing. So only the atoms
// the stereo labeller names keep their tags, by the test those exports apply; when
// the labeller gives up on the molecule, the tags stay as the geometry gave them.
void keepOnlyNamedCentres(RDKit::RWMol& molecule)
{
    core::CipLabelsByIndex named;
    try {
        RDKit::RWMol labelled(molecule);
        core::finishStereoLabels(labelled);
        named = core::atomLabelsByIndex(labelled);
    } catch (const std::exception&) {
        return;
    }
    for (RDKit::Atom* atom : molecule.atoms()) {
        if (!named.contains(static_cast<std::int32_t>(atom->getIdx()))) {
            atom->setChiralTag(RDKit::Atom::CHI_UNSPECIFIED);
        }
    }
}

}  // namespace

bool hasDepth(const RDKit::ROMol& molecule)
{
    if (molecule.getNumConformers() == 0 || molecule.getNumAtoms() == 0) {
        return false;
    }
    const RDKit::Conformer& conformer = molecule.getConformer();
    const double firstZ = conformer.getAtomPos(0).z;
    for (const RDGeom::Point3D& position : conformer.getPositions()) {
        if (std::abs(position.z - firstZ) >= kFlatTolerance) {
            return true;
        }
    }
    return false;
}

std::vector<unsigned int> layOutFrom3d(RDKit::RWMol& molecule)
{
    for (RDKit::Bond* bond : molecule.bonds()) {
        bond->setBondDir(RDKit::Bond::NONE);
        bond->setStereo(RDKit::Bond::STEREONONE);
    }
    molecule.getConformer().set3D(true);
    constexpr bool kReplaceExistingStereo = true;
    RDKit::MolOps::assignStereochemistryFrom3D(molecule, kDefaultConformer, kReplaceExistingStereo);
    return layOutKeepingStereo(molecule);
}

void readDoubleBondStereoFrom3d(RDKit::RWMol& molecule)
{
    RDKit::MolOps::detectBondStereochemistry(molecule, kDefaultConformer);
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    RDKit::MolOps::assignStereochemistry(molecule, kCleanIt, kForce);
}

std::vector<unsigned int> layOutKeepingStereo(RDKit::RWMol& molecule)
{
    std::vector<unsigned int> kept = dropPlainHydrogens(molecule);
    // The directions that recorded the double bonds' geometry describe the 3D
    // conformer; the bonds' own stereo marks carry it into the new layout.
    RDKit::MolOps::clearSingleBondDirFlags(molecule);
    keepOnlyNamedCentres(molecule);
    core::layOutWithWedges(molecule);
    return kept;
}

std::string freshLayoutNote(std::string_view subject)
{
    return std::string(subject) +
           " gives 3D coordinates, so it was laid out afresh in 2D with the stereochemistry its geometry shows.";
}

}  // namespace formats_common
