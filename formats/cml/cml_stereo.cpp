/*
 * Sets tetrahedral chiral tags on a molecule being built, from wedge bonds, 3D positions and
 * atomParity elements. assignStereoFromDrawing acts by the context's position mode: in 2D it turns
 * wedges round to start at a centre and reads tags from them; in 3D it reads the wedges on a
 * flattened copy and the geometry on the molecule itself, letting the wedges fill only centres the
 * geometry leaves untagged; with no positions it does nothing. applyAtomParities checks each
 * parity against any tag already set, so a contradiction with the drawing is caught only when the
 * drawing was read first.
 */
#include "formats/cml/cml_stereo.h"

#include "formats/common/text_values.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/Conformer.h>
#include <GraphMol/MolOps.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace formats_cml {

namespace {

// Marks the implicit hydrogen among a centre's neighbours; real atom indexes are never negative,
// so it cannot clash with one.
constexpr int kImplicitHydrogen = -1;

bool isTetrahedral(RDKit::Atom::ChiralType tag)
{
    return tag == RDKit::Atom::CHI_TETRAHEDRAL_CW || tag == RDKit::Atom::CHI_TETRAHEDRAL_CCW;
}

// Only centres the library finds as possible tetrahedral stereo; double-bond stereo is ignored
// here.
std::set<unsigned int> potentialTetrahedralCentres(const RDKit::ROMol& molecule)
{
    std::set<unsigned int> centres;
    for (const RDKit::Chirality::StereoInfo& info : RDKit::Chirality::findPotentialStereo(molecule)) {
        if (info.type == RDKit::Chirality::StereoType::Atom_Tetrahedral) {
            centres.insert(info.centeredOn);
        }
    }
    return centres;
}

void setTagsFromWedges(RDKit::RWMol& molecule)
{
    // -1 selects the default conformer, and replacing existing tags lets the wedges overwrite any
    // tag set earlier.
    constexpr int kDefaultConformer = -1;
    constexpr bool kReplaceExistingTags = true;
    RDKit::MolOps::assignChiralTypesFromBondDirs(molecule, kDefaultConformer, kReplaceExistingTags);
}

bool startsWedge(const RDKit::Bond& bond, unsigned int atom)
{
    return bond.getBeginAtomIdx() == atom &&
           (bond.getBondDir() == RDKit::Bond::BEGINWEDGE || bond.getBondDir() == RDKit::Bond::BEGINDASH);
}

// Turns wedges drawn from their outer end towards a stereocentre round so that they
// start at the centre, then sets chiral tags from the wedges.
void pointWedgesAtStereocentres(const std::vector<unsigned int>& wedgesToOrient, RDKit::RWMol& molecule)
{
    // With no wedges to orient the centre search is skipped, but tags are still read from the
    // wedges as they stand.
    if (!wedgesToOrient.empty()) {
        const std::set<unsigned int> centres = potentialTetrahedralCentres(molecule);
        for (unsigned int index : wedgesToOrient) {
            RDKit::Bond* bond = molecule.getBondWithIdx(index);
            const unsigned int begin = bond->getBeginAtomIdx();
            const unsigned int end = bond->getEndAtomIdx();
            // A bond that already starts at a centre, or does not end at one, is left as drawn.
            if (centres.contains(begin) || !centres.contains(end)) {
                continue;
            }
            // The wedge is reversed only when the centre starts no other wedge; otherwise it is
            // left pointing inward.
            bool centreHasWedge = false;
            for (const RDKit::Bond* other : molecule.atomBonds(molecule.getAtomWithIdx(end))) {
                centreHasWedge = centreHasWedge || (other != bond && startsWedge(*other, end));
            }
            if (!centreHasWedge) {
                // Swapping the ends keeps the bond's direction flag, so the wedge now starts at
                // the centre.
                bond->setEndAtomIdx(begin);
                bond->setBeginAtomIdx(end);
            }
        }
    }
    setTagsFromWedges(molecule);
}

// The tag an "atomParity" gives the centre; a value of -1 stands for its implicit
// hydrogen. The references are in the order the file lists them.
RDKit::Atom::ChiralType chiralTagFromParity(const RDKit::ROMol& molecule, unsigned int centre,
                                            const std::array<int, 4>& references, bool positiveParity)
{
    std::vector<int> neighbours;
    for (const RDKit::Bond* bond : molecule.atomBonds(molecule.getAtomWithIdx(centre))) {
        neighbours.push_back(static_cast<int>(bond->getOtherAtomIdx(centre)));
    }
    // A three-bond centre gets the implicit hydrogen last in its neighbour list, matching -1 among
    // the references.
    if (neighbours.size() == 3) {
        neighbours.push_back(kImplicitHydrogen);
    }
    std::array<std::ptrdiff_t, 4> positions{};
    for (std::size_t i = 0; i < references.size(); ++i) {
        // positions[i] is where reference i sits in the bond order; parityReferences has already
        // made every reference a neighbour, so each is found.
        positions[i] = std::find(neighbours.begin(), neighbours.end(), references[i]) - neighbours.begin();
    }
    int inversions = 0;
    // Counting inversions gives the permutation's parity: positions {0,1,3,2} have one inversion,
    // odd, so a positive parity yields CCW.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        for (std::size_t j = i + 1; j < positions.size(); ++j) {
            inversions += positions[i] > positions[j] ? 1 : 0;
        }
    }
    const bool even = inversions % 2 == 0;
    return even == positiveParity ? RDKit::Atom::CHI_TETRAHEDRAL_CW : RDKit::Atom::CHI_TETRAHEDRAL_CCW;
}

[[noreturn]] void refuseParityNeighbours(const BuildContext& context, const std::string& centreName)
{
    throw Refusal(context.moleculeName + " describes the stereocentre at " + centreName +
                  " with atoms that are not its four neighbours, so none of it was imported.");
}

// The 3D geometry decides; the wedges fill in centres it leaves open.
void assignStereoFrom3d(RDKit::RWMol& molecule, const BuildContext& context,
                        const std::vector<unsigned int>& wedgesToOrient)
{
    // The wedges are read on a copy with z zeroed and marked 2D, so the real molecule's
    // coordinates stay untouched.
    RDKit::RWMol drawing(molecule);
    RDKit::Conformer& flat = drawing.getConformer();
    for (unsigned int i = 0; i < drawing.getNumAtoms(); ++i) {
        RDGeom::Point3D position = flat.getAtomPos(i);
        position.z = 0.0;
        flat.setAtomPos(i, position);
    }
    flat.set3D(false);
    pointWedgesAtStereocentres(wedgesToOrient, drawing);

    // Wedge directions are cleared on the real molecule, so its tags come from geometry alone and
    // the wedges' verdict lives only in the copy.
    for (RDKit::Bond* bond : molecule.bonds()) {
        bond->setBondDir(RDKit::Bond::NONE);
    }
    constexpr int kDefaultConformer = -1;
    constexpr bool kReplaceExistingTags = true;
    RDKit::MolOps::assignChiralTypesFrom3D(molecule, kDefaultConformer, kReplaceExistingTags);

    // A centre the wedges leave untagged is skipped; one tagged by both must agree, and one tagged
    // only by the wedges takes their tag.
    for (unsigned int centre : potentialTetrahedralCentres(molecule)) {
        const RDKit::Atom::ChiralType fromWedges = drawing.getAtomWithIdx(centre)->getChiralTag();
        RDKit::Atom* atom = molecule.getAtomWithIdx(centre);
        if (!isTetrahedral(fromWedges)) {
            continue;
        }
        if (isTetrahedral(atom->getChiralTag()) && atom->getChiralTag() != fromWedges) {
            throw Refusal(context.moleculeName + " contradicts itself about the stereocentre at " +
                          context.atomName(centre) +
                          ": its wedges say one configuration and its 3D geometry the other, so none of it was "
                          "imported.");
        }
        if (!isTetrahedral(atom->getChiralTag())) {
            atom->setChiralTag(fromWedges);
        }
    }
}

// The references of one "atomParity" as atom indexes, -1 for the implicit hydrogen;
// refuses unless they are the centre's neighbours, each once.
std::array<int, 4> parityReferences(const RDKit::ROMol& molecule, const BuildContext& context,
                                    const CmlAtomParity& parity, unsigned int centre,
                                    const std::string& centreName)
{
    const std::vector<std::string> ids = formats_common::splitOnWhitespace(parity.atomRefs4);
    const unsigned int degree = molecule.getAtomWithIdx(centre)->getDegree();
    // Four ids are always required, and only a centre with three or four bonds can carry a parity.
    if (ids.size() != 4 || (degree != 3 && degree != 4)) {
        refuseParityNeighbours(context, centreName);
    }
    std::array<int, 4> references{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = context.idMap.find(ids[i]);
        // An unknown id or the centre's own id stands for the implicit hydrogen: "a2 a3 a4 a1" on
        // centre a1 with three bonds gives those three neighbours and -1.
        if (found == context.idMap.end() || found->second == centre) {
            references[i] = kImplicitHydrogen;
        } else if (molecule.getBondBetweenAtoms(centre, found->second) != nullptr) {
            references[i] = static_cast<int>(found->second);
        } else {
            refuseParityNeighbours(context, centreName);
        }
    }
    const std::set<int> distinct(references.begin(), references.end());
    const auto implicitReferences = std::count(references.begin(), references.end(), kImplicitHydrogen);
    // Duplicates are refused, and exactly one implicit hydrogen is required with three bonds and
    // none with four.
    if (distinct.size() != references.size() || implicitReferences != (degree == 3 ? 1 : 0)) {
        refuseParityNeighbours(context, centreName);
    }
    return references;
}

}  // namespace

void assignStereoFromDrawing(RDKit::RWMol& molecule, const BuildContext& context,
                             const std::vector<unsigned int>& wedgesToOrient)
{
    switch (context.mode) {
    case PositionMode::TwoD:
        pointWedgesAtStereocentres(wedgesToOrient, molecule);
        return;
    case PositionMode::ThreeD:
        assignStereoFrom3d(molecule, context, wedgesToOrient);
        return;
    case PositionMode::None:
        return;
    }
}

void applyAtomParities(RDKit::RWMol& molecule, const BuildContext& context)
{
    for (const CmlAtomParity& parity : context.source.parities) {
        // An empty id is refused without a lookup.
        const auto found = parity.atomId.empty() ? context.idMap.end() : context.idMap.find(parity.atomId);
        if (found == context.idMap.end()) {
            throw Refusal(context.moleculeName +
                          " has a stereocentre on an atom with no id, so none of it was imported.");
        }
        const unsigned int centre = found->second;
        const std::string centreName = "atom \"" + parity.atomId + "\"";
        const std::optional<double> value = formats_common::parseReal(parity.parity);
        if (!value || !std::isfinite(*value)) {
            throw Refusal(context.moleculeName + " gives the stereocentre at " + centreName +
                          " a parity that is not a number, so none of it was imported.");
        }
        // A zero parity states no configuration and is skipped after the number check, so its
        // references are never examined.
        if (*value == 0.0) {
            continue;
        }
        const std::array<int, 4> references = parityReferences(molecule, context, parity, centre, centreName);
        const RDKit::Atom::ChiralType tag = chiralTagFromParity(molecule, centre, references, *value > 0.0);
        RDKit::Atom* atom = molecule.getAtomWithIdx(centre);
        // A tag already set, by the drawing or by an earlier parity on the same centre, must
        // match; an agreeing repeat is accepted.
        if (isTetrahedral(atom->getChiralTag()) && atom->getChiralTag() != tag) {
            throw Refusal(context.moleculeName + " contradicts itself about the stereocentre at " + centreName +
                          ": its " + (context.mode == PositionMode::ThreeD ? "3D geometry" : "drawing") +
                          " says one configuration and its atomParity the other, so none of it was imported.");
        }
        atom->setChiralTag(tag);
    }
}

}  // namespace formats_cml
