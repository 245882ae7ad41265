#include "core/inchi/inchi_input.h"

#include "core/inchi/inchi_syntax.h"
#include "core/inchi/isotopic_mass.h"
#include "core/perception/halogen_oxides.h"

#include <GraphMol/Chirality.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace core {
namespace {

void checkSize(const RDKit::ROMol& molecule)
{
    if (molecule.getNumAtoms() == 0) {
        throw InchiInputRefused("The molecule has no atoms.");
    }
    if (molecule.getNumAtoms() > kMaxInchiAtoms) {
        throw InchiInputRefused("The molecule has " + std::to_string(molecule.getNumAtoms()) +
                                " atoms; the InChI library takes at most " + std::to_string(kMaxInchiAtoms) + ".");
    }
    for (const auto* atom : molecule.atoms()) {
        if (atom->getDegree() > MAXVAL) {
            throw InchiInputRefused("Atom " + std::to_string(atom->getIdx() + 1) + " has " +
                                    std::to_string(atom->getDegree()) +
                                    " bonds; the InChI library takes at most " + std::to_string(MAXVAL) + ".");
        }
    }
}

void kekulizeAromaticBonds(RDKit::RWMol& molecule)
{
    const auto isAromatic = [](const RDKit::Bond* bond) {
        return bond->getIsAromatic() || bond->getBondType() == RDKit::Bond::AROMATIC;
    };
    bool anyAromatic = false;
    for (const auto* bond : molecule.bonds()) {
        anyAromatic = anyAromatic || isAromatic(bond);
    }
    if (!anyAromatic) {
        return;
    }
    if (!molecule.getRingInfo()->isInitialized()) {
        RDKit::MolOps::fastFindRings(molecule);
    }
    try {
        RDKit::MolOps::Kekulize(molecule);
    } catch (const RDKit::MolSanitizeException& error) {
        throw InchiInputRefused(std::string("The aromatic rings have no Kekulé form: ") + error.what());
    }
}

// Coordinates count when they place the atoms somewhere; a conformer of zeros is
// what a file without coordinates leaves behind.
bool hasUsableCoordinates(const RDKit::ROMol& molecule)
{
    if (molecule.getNumConformers() == 0) {
        return false;
    }
    const auto& positions = molecule.getConformer().getPositions();
    return std::any_of(positions.begin(), positions.end(),
                       [](const RDGeom::Point3D& p) { return p.x != 0.0 || p.y != 0.0 || p.z != 0.0; });
}

S_CHAR inchiBondType(const RDKit::Bond& bond)
{
    switch (bond.getBondType()) {
    case RDKit::Bond::SINGLE:
        return INCHI_BOND_TYPE_SINGLE;
    case RDKit::Bond::DOUBLE:
        return INCHI_BOND_TYPE_DOUBLE;
    case RDKit::Bond::TRIPLE:
        return INCHI_BOND_TYPE_TRIPLE;
    default:
        throw InchiInputRefused("Bond " + std::to_string(bond.getIdx() + 1) +
                                " is not a single, double, triple or aromatic bond.");
    }
}

// Wedge and hash marks have their narrow end at the bond's begin atom, which is
// where the bond is listed, so the marks are the "sharp end points here" kind.
S_CHAR inchiBondStereo(const RDKit::Bond& bond)
{
    switch (bond.getBondDir()) {
    case RDKit::Bond::BEGINWEDGE:
        return INCHI_BOND_STEREO_SINGLE_1UP;
    case RDKit::Bond::BEGINDASH:
        return INCHI_BOND_STEREO_SINGLE_1DOWN;
    case RDKit::Bond::UNKNOWN:
        return INCHI_BOND_STEREO_SINGLE_1EITHER;
    case RDKit::Bond::EITHERDOUBLE:
        return INCHI_BOND_STEREO_DOUBLE_EITHER;
    default:
        return static_cast<S_CHAR>(bond.getStereo() == RDKit::Bond::STEREOANY ? INCHI_BOND_STEREO_DOUBLE_EITHER
                                                                              : INCHI_BOND_STEREO_NONE);
    }
}

S_CHAR inchiRadical(unsigned radicalElectrons)
{
    if (radicalElectrons == 0) {
        return INCHI_RADICAL_NONE;
    }
    return radicalElectrons % 2 == 1 ? INCHI_RADICAL_DOUBLET : INCHI_RADICAL_TRIPLET;
}

inchi_Atom inchiAtom(const RDKit::Atom& atom)
{
    inchi_Atom result;
    std::memset(&result, 0, sizeof result);
    const std::string& symbol = atom.getSymbol();
    if (atom.getAtomicNum() == 0 || symbol.size() >= ATOM_EL_LEN) {
        throw InchiInputRefused("Atom " + std::to_string(atom.getIdx() + 1) + " is not a chemical element.");
    }
    std::memcpy(result.elname, symbol.c_str(), symbol.size() + 1);
    if (atom.getIsotope() != 0 && !inchiRecordsMassNumber(atom.getAtomicNum(), atom.getIsotope())) {
        throw InchiInputRefused("Atom " + std::to_string(atom.getIdx() + 1) + " has the mass number " +
                                std::to_string(atom.getIsotope()) + ", which InChI cannot record.");
    }
    result.isotopic_mass = static_cast<AT_NUM>(atom.getIsotope());
    result.num_iso_H[0] = static_cast<S_CHAR>(std::min(atom.getTotalNumHs(), 127u));
    result.charge = static_cast<S_CHAR>(std::clamp(atom.getFormalCharge(), -127, 127));
    result.radical = inchiRadical(atom.getNumRadicalElectrons());
    return result;
}

bool beginsWedgeOrHash(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    for (const auto* bond : molecule.atomBonds(&atom)) {
        const auto direction = bond->getBondDir();
        if (bond->getBeginAtomIdx() == atom.getIdx() &&
            (direction == RDKit::Bond::BEGINWEDGE || direction == RDKit::Bond::BEGINDASH)) {
            return true;
        }
    }
    return false;
}

inchi_Stereo0D stereo0D(const std::vector<AT_NUM>& neighbours, AT_NUM centre, S_CHAR type, S_CHAR parity)
{
    inchi_Stereo0D result{};
    std::copy(neighbours.begin(), neighbours.end(), result.neighbor);
    result.central_atom = centre;
    result.type = type;
    result.parity = parity;
    return result;
}

// RDKit's tag reads its neighbours in bond order: seen from the first, the others
// turn clockwise (CW) or anticlockwise (CCW). An implicit hydrogen or lone pair
// counts as the last neighbour. InChI's even parity means the last three turn
// clockwise seen from the first, and a centre with three neighbours stands in for
// its hydrogen. Where a wedge or hash starts at the centre, the drawing decides.
void addTetrahedralParity(const RDKit::ROMol& molecule, const RDKit::Atom& atom, bool withCoordinates,
                          std::vector<inchi_Stereo0D>& parities)
{
    const auto tag = atom.getChiralTag();
    if ((tag != RDKit::Atom::CHI_TETRAHEDRAL_CW && tag != RDKit::Atom::CHI_TETRAHEDRAL_CCW) ||
        (withCoordinates && beginsWedgeOrHash(molecule, atom))) {
        return;
    }
    std::vector<AT_NUM> neighbours;
    for (const auto* bond : molecule.atomBonds(&atom)) {
        neighbours.push_back(static_cast<AT_NUM>(bond->getOtherAtomIdx(atom.getIdx())));
    }
    const bool clockwise = tag == RDKit::Atom::CHI_TETRAHEDRAL_CW;
    const auto centre = static_cast<AT_NUM>(atom.getIdx());
    if (neighbours.size() == 4 && atom.getTotalNumHs() == 0) {
        parities.push_back(stereo0D(neighbours, centre, INCHI_StereoType_Tetrahedral,
                                    clockwise ? INCHI_PARITY_EVEN : INCHI_PARITY_ODD));
    } else if (neighbours.size() == 3 && atom.getTotalNumHs() <= 1) {
        // Moving the hydrogen from last to first place is an odd permutation.
        neighbours.insert(neighbours.begin(), centre);
        parities.push_back(stereo0D(neighbours, centre, INCHI_StereoType_Tetrahedral,
                                    clockwise ? INCHI_PARITY_ODD : INCHI_PARITY_EVEN));
    }
}

// The atoms with their coordinates and tetrahedral parities in one walk, then the
// bonds, each listed once at its begin atom. The coordinates are read from the
// drawn molecule, since the working copy leaves its conformer behind.
void addAtomsAndBonds(const RDKit::ROMol& working, const RDKit::ROMol& drawn, bool withCoordinates,
                      InchiLibraryInput& input)
{
    input.atoms.reserve(working.getNumAtoms());
    for (const auto* atom : working.atoms()) {
        input.atoms.push_back(inchiAtom(*atom));
        if (withCoordinates) {
            const auto& position = drawn.getConformer().getAtomPos(atom->getIdx());
            input.atoms.back().x = position.x;
            input.atoms.back().y = position.y;
            input.atoms.back().z = position.z;
        }
        addTetrahedralParity(working, *atom, withCoordinates, input.parities);
    }
    for (const auto* bond : working.bonds()) {
        auto& begin = input.atoms[bond->getBeginAtomIdx()];
        begin.neighbor[begin.num_bonds] = static_cast<AT_NUM>(bond->getEndAtomIdx());
        begin.bond_type[begin.num_bonds] = inchiBondType(*bond);
        begin.bond_stereo[begin.num_bonds] =
            withCoordinates ? inchiBondStereo(*bond) : S_CHAR{INCHI_BOND_STEREO_NONE};
        ++begin.num_bonds;
    }
}

// RDKit keeps the stereo atoms of a double bond with the first on the begin atom;
// E and Z name the arrangement of those two, the highest ranked neighbours.
void addDoubleBondParities(const RDKit::ROMol& molecule, std::vector<inchi_Stereo0D>& parities)
{
    for (const auto* bond : molecule.bonds()) {
        const auto stereo = RDKit::Chirality::translateEZLabelToCisTrans(bond->getStereo());
        if (bond->getBondType() != RDKit::Bond::DOUBLE ||
            (stereo != RDKit::Bond::STEREOCIS && stereo != RDKit::Bond::STEREOTRANS) ||
            bond->getStereoAtoms().size() != 2) {
            continue;
        }
        auto first = bond->getStereoAtoms()[0];
        auto second = bond->getStereoAtoms()[1];
        const auto begin = static_cast<int>(bond->getBeginAtomIdx());
        const auto end = static_cast<int>(bond->getEndAtomIdx());
        if (!molecule.getBondBetweenAtoms(first, begin)) {
            std::swap(first, second);
        }
        if (!molecule.getBondBetweenAtoms(first, begin) || !molecule.getBondBetweenAtoms(second, end)) {
            continue;
        }
        const std::vector<AT_NUM> neighbours{static_cast<AT_NUM>(first), static_cast<AT_NUM>(begin),
                                             static_cast<AT_NUM>(end), static_cast<AT_NUM>(second)};
        parities.push_back(stereo0D(neighbours, NO_ATOM, INCHI_StereoType_DoubleBond,
                                    stereo == RDKit::Bond::STEREOTRANS ? INCHI_PARITY_EVEN : INCHI_PARITY_ODD));
    }
}

// The input from a working copy of the drawn molecule; the copy is kekulized and
// its halogen oxides joined on the way.
InchiLibraryInput inputFromWorkingCopy(RDKit::RWMol& working, const RDKit::ROMol& drawn)
{
    working.updatePropertyCache(false);
    joinHalogenOxideCharges(working);
    kekulizeAromaticBonds(working);
    InchiLibraryInput input;
    addAtomsAndBonds(working, drawn, hasUsableCoordinates(drawn), input);
    addDoubleBondParities(working, input.parities);
    return input;
}

// Puts back what the stereo labelling changed and the input reads: chiral tags,
// bond directions and stereo, and the ring search, which the kekulization then
// runs as it would on a fresh copy.
void restoreDrawnStereo(RDKit::RWMol& labelled, const RDKit::ROMol& drawn)
{
    if (!drawn.getRingInfo()->isInitialized()) {
        labelled.getRingInfo()->reset();
    }
    for (RDKit::Atom* atom : labelled.atoms()) {
        atom->setChiralTag(drawn.getAtomWithIdx(atom->getIdx())->getChiralTag());
    }
    for (RDKit::Bond* bond : labelled.bonds()) {
        const RDKit::Bond* original = drawn.getBondWithIdx(bond->getIdx());
        bond->setBondDir(original->getBondDir());
        bond->getStereoAtoms() = original->getStereoAtoms();
        bond->setStereo(original->getStereo());
    }
}

}  // namespace

inchi_Input InchiLibraryInput::callInput(char* options)
{
    inchi_Input input;
    input.atom = atoms.data();
    input.stereo0D = parities.empty() ? nullptr : parities.data();
    input.szOptions = options;
    input.num_atoms = static_cast<AT_NUM>(atoms.size());
    input.num_stereo0D = static_cast<AT_NUM>(parities.size());
    return input;
}

InchiLibraryInput inchiLibraryInput(const RDKit::ROMol& molecule)
{
    checkSize(molecule);
    // Only the atoms and bonds are worked on; a quick copy leaves the rest behind.
    constexpr bool kQuickCopy = true;
    RDKit::RWMol working(molecule, kQuickCopy);
    return inputFromWorkingCopy(working, molecule);
}

InchiLibraryInput inchiLibraryInputOnLabelledCopy(RDKit::RWMol& labelled, const RDKit::ROMol& molecule)
{
    checkSize(molecule);
    restoreDrawnStereo(labelled, molecule);
    return inputFromWorkingCopy(labelled, molecule);
}

}  // namespace core
