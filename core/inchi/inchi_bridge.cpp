#include "core/inchi/inchi_bridge.h"

#include "core/inchi/inchi_input.h"
#include "core/inchi/inchi_syntax.h"
#include "core/inchi/isotopic_mass.h"
#include "core/inchi/rebuilt_charges.h"
#include "core/inchi/stated_double_bonds.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/RWMol.h>
#include <inchi_api.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace core {
namespace {

// The library reads its option string through a non-const pointer.
char noOptions[] = "";

std::string textOf(const char* text)
{
    return text ? std::string(text) : std::string();
}

class InchiOutputGuard {
public:
    InchiOutputGuard() { std::memset(&output_, 0, sizeof output_); }
    ~InchiOutputGuard() { FreeStdINCHI(&output_); }
    InchiOutputGuard(const InchiOutputGuard&) = delete;
    InchiOutputGuard& operator=(const InchiOutputGuard&) = delete;
    inchi_Output* get() { return &output_; }

private:
    inchi_Output output_;
};

class InchiStructGuard {
public:
    InchiStructGuard() { std::memset(&output_, 0, sizeof output_); }
    ~InchiStructGuard() { FreeStructFromINCHI(&output_); }
    InchiStructGuard(const InchiStructGuard&) = delete;
    InchiStructGuard& operator=(const InchiStructGuard&) = delete;
    inchi_OutputStruct* get() { return &output_; }

private:
    inchi_OutputStruct output_;
};

InchiOutput runGetStdInchi(InchiLibraryInput& libraryInput)
{
    inchi_Input input = libraryInput.callInput(noOptions);

    InchiOutputGuard output;
    InchiOutput result;
    result.returnCode = GetStdINCHI(&input, output.get());
    result.message = textOf(output.get()->szMessage);
    result.log = textOf(output.get()->szLog);
    if (result.returnCode == inchi_Ret_OKAY || result.returnCode == inchi_Ret_WARNING) {
        result.inchi = textOf(output.get()->szInChI);
        result.auxInfo = textOf(output.get()->szAuxInfo);
    } else if (result.message.empty()) {
        result.message = "The InChI library gave no InChI for this molecule.";
    }
    return result;
}

// The InChI of the input that `buildInput` gives; what it raises becomes the
// refusal's message.
template <typename BuildInput>
InchiOutput inchiOfInput(BuildInput buildInput)
{
    try {
        auto input = buildInput();
        return runGetStdInchi(input);
    } catch (const std::exception& error) {
        InchiOutput refused;
        refused.returnCode = kInchiError;
        refused.message = error.what();
        return refused;
    }
}

// ---- InChI to molecule -------------------------------------------------------

S_CHAR connectedParity(S_CHAR parity)
{
    // The parity after disconnecting metals sits three bits up and stands alone
    // only when the connected one is undefined.
    const S_CHAR connected = parity & 0x07;
    return connected == INCHI_PARITY_UNDEFINED ? static_cast<S_CHAR>((parity >> 3) & 0x07) : connected;
}

// An InChI that names a mass number below 1 (fluorine shifted by -19) names no
// isotope; taking it as none would drop what the text says, so it is refused.
unsigned massNumber(const inchi_Atom& atom, int atomicNumber)
{
    if (atom.isotopic_mass == 0) {
        return 0;
    }
    const int mass = atom.isotopic_mass < ISOTOPIC_SHIFT_FLAG - ISOTOPIC_SHIFT_MAX
                         ? atom.isotopic_mass
                         : inchiAverageMass(atomicNumber) + atom.isotopic_mass - ISOTOPIC_SHIFT_FLAG;
    if (mass < 1) {
        throw std::runtime_error("The InChI gives an atom of " +
                                 std::string(atom.elname, strnlen(atom.elname, ATOM_EL_LEN)) +
                                 " the mass number " + std::to_string(mass) + ", which no isotope has.");
    }
    return static_cast<unsigned>(mass);
}

RDKit::Bond::BondType rdkitBondType(S_CHAR type)
{
    switch (type) {
    case INCHI_BOND_TYPE_SINGLE:
        return RDKit::Bond::SINGLE;
    case INCHI_BOND_TYPE_DOUBLE:
        return RDKit::Bond::DOUBLE;
    case INCHI_BOND_TYPE_TRIPLE:
        return RDKit::Bond::TRIPLE;
    case INCHI_BOND_TYPE_ALTERN:
        return RDKit::Bond::AROMATIC;
    default:
        throw std::runtime_error("The InChI library returned an unknown bond type.");
    }
}

void addAtoms(const inchi_OutputStruct& structure, RDKit::RWMol& molecule)
{
    for (int i = 0; i < structure.num_atoms; ++i) {
        const auto& source = structure.atom[i];
        std::string symbol(source.elname, strnlen(source.elname, ATOM_EL_LEN));
        auto atom = std::make_unique<RDKit::Atom>(RDKit::PeriodicTable::getTable()->getAtomicNumber(symbol));
        atom->setIsotope(massNumber(source, atom->getAtomicNum()));
        atom->setFormalCharge(source.charge);
        atom->setNumRadicalElectrons(source.radical == INCHI_RADICAL_DOUBLET ? 1
                                     : source.radical == INCHI_RADICAL_NONE  ? 0
                                                                             : 2);
        if (source.num_iso_H[0] >= 0) {
            atom->setNoImplicit(true);
            atom->setNumExplicitHs(source.num_iso_H[0]);
        }
        molecule.addAtom(atom.release(), false, true);
    }
}

void addBonds(const inchi_OutputStruct& structure, RDKit::RWMol& molecule)
{
    for (int i = 0; i < structure.num_atoms; ++i) {
        const auto& source = structure.atom[i];
        for (int j = 0; j < source.num_bonds; ++j) {
            const int other = source.neighbor[j];
            if (other < 0 || other >= structure.num_atoms || other == i) {
                throw std::runtime_error("The InChI library returned a bond to no atom.");
            }
            if (!molecule.getBondBetweenAtoms(i, other)) {
                molecule.addBond(i, other, rdkitBondType(source.bond_type[j]));
            }
        }
    }
}

// Isotopic hydrogens become atoms, bonded after every other bond so that each is
// the last neighbour of its atom, where the stereo parities expect the hydrogen.
void addIsotopicHydrogens(const inchi_OutputStruct& structure, RDKit::RWMol& molecule)
{
    for (int i = 0; i < structure.num_atoms; ++i) {
        for (unsigned mass = 1; mass <= NUM_H_ISOTOPES; ++mass) {
            for (int n = 0; n < structure.atom[i].num_iso_H[mass]; ++n) {
                auto hydrogen = std::make_unique<RDKit::Atom>(1);
                hydrogen->setIsotope(mass);
                hydrogen->setNoImplicit(true);
                const auto index = molecule.addAtom(hydrogen.release(), false, true);
                molecule.addBond(static_cast<unsigned>(i), index, RDKit::Bond::SINGLE);
            }
        }
    }
}

std::vector<int> neighboursInBondOrder(const RDKit::ROMol& molecule, const RDKit::Atom& atom)
{
    std::vector<int> neighbours;
    for (const auto* bond : molecule.atomBonds(&atom)) {
        neighbours.push_back(static_cast<int>(bond->getOtherAtomIdx(atom.getIdx())));
    }
    return neighbours;
}

bool isOddPermutation(std::vector<int> order, const std::vector<int>& reference)
{
    bool odd = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto found = std::find(order.begin() + static_cast<long>(i), order.end(), reference[i]);
        if (found != order.begin() + static_cast<long>(i)) {
            std::iter_swap(found, order.begin() + static_cast<long>(i));
            odd = !odd;
        }
    }
    return odd;
}

void applyTetrahedralParity(const inchi_Stereo0D& stereo, S_CHAR parity, RDKit::RWMol& molecule)
{
    const int centre = stereo.central_atom;
    if (centre < 0 || centre >= static_cast<int>(molecule.getNumAtoms())) {
        return;
    }
    auto* atom = molecule.getAtomWithIdx(static_cast<unsigned>(centre));
    auto reference = neighboursInBondOrder(molecule, *atom);
    if (reference.size() == 3) {
        reference.push_back(centre);  // the implicit hydrogen or lone pair
    }
    std::vector<int> order(stereo.neighbor, stereo.neighbor + 4);
    // The centre in the list stands for a hydrogen, which may be an isotopic
    // hydrogen atom of ours.
    std::vector<int> missing;
    std::copy_if(reference.begin(), reference.end(), std::back_inserter(missing),
                 [&](int n) { return std::find(order.begin(), order.end(), n) == order.end(); });
    if (missing.size() == 1) {
        std::replace(order.begin(), order.end(), centre, missing.front());
    }
    if (reference.size() != 4 || !std::is_permutation(order.begin(), order.end(), reference.begin())) {
        return;
    }
    const bool clockwise = (parity == INCHI_PARITY_EVEN) != isOddPermutation(order, reference);
    atom->setChiralTag(clockwise ? RDKit::Atom::CHI_TETRAHEDRAL_CW : RDKit::Atom::CHI_TETRAHEDRAL_CCW);
}

// The first neighbour of `end` other than `partner`, or -1.
int otherNeighbour(const RDKit::ROMol& molecule, int end, int partner)
{
    for (const int n : neighboursInBondOrder(molecule, *molecule.getAtomWithIdx(end))) {
        if (n != partner) {
            return n;
        }
    }
    return -1;
}

void applyDoubleBondParity(const inchi_Stereo0D& stereo, S_CHAR parity, RDKit::RWMol& molecule)
{
    int first = stereo.neighbor[0];
    const int begin = stereo.neighbor[1];
    const int end = stereo.neighbor[2];
    int second = stereo.neighbor[3];
    const int count = static_cast<int>(molecule.getNumAtoms());
    for (const int index : {first, begin, end, second}) {
        if (index < 0 || index >= count) {
            return;
        }
    }
    auto* bond = molecule.getBondBetweenAtoms(begin, end);
    if (!bond || bond->getBondType() != RDKit::Bond::DOUBLE) {
        return;  // a cumulene, which RDKit does not describe
    }
    bool trans = parity == INCHI_PARITY_EVEN;
    // A reference that is no atom of ours (a hydrogen) is replaced by the other
    // substituent on that end, which sits on the opposite side.
    const auto substitute = [&](int& reference, int atom, int partner) {
        if (reference != atom && reference != partner && molecule.getBondBetweenAtoms(reference, atom)) {
            return true;
        }
        reference = otherNeighbour(molecule, atom, partner);
        trans = !trans;
        return reference >= 0;
    };
    if (!substitute(first, begin, end) || !substitute(second, end, begin)) {
        return;
    }
    // The chemistry library names the neighbour of the bond's begin atom first.
    if (static_cast<int>(bond->getBeginAtomIdx()) != begin) {
        std::swap(first, second);
    }
    bond->setStereoAtoms(static_cast<unsigned>(first), static_cast<unsigned>(second));
    bond->setStereo(trans ? RDKit::Bond::STEREOTRANS : RDKit::Bond::STEREOCIS);
}

void applyParities(const inchi_OutputStruct& structure, RDKit::RWMol& molecule)
{
    for (int i = 0; i < structure.num_stereo0D; ++i) {
        const auto& stereo = structure.stereo0D[i];
        const S_CHAR parity = connectedParity(stereo.parity);
        if (parity != INCHI_PARITY_EVEN && parity != INCHI_PARITY_ODD) {
            continue;
        }
        if (stereo.type == INCHI_StereoType_Tetrahedral) {
            applyTetrahedralParity(stereo, parity, molecule);
        } else if (stereo.type == INCHI_StereoType_DoubleBond) {
            applyDoubleBondParity(stereo, parity, molecule);
        }
    }
}

// A double bond's stereo needs a neighbour of each end as its reference. Once
// sanitising has made a bond aromatic, or hydrogen removal has taken a
// reference away, the library would read stereo that is not there (writing such
// a molecule as SMILES crashes it), so that stereo goes.
void dropStereoWithoutSupport(RDKit::RWMol& molecule)
{
    for (auto* bond : molecule.bonds()) {
        if (bond->getStereo() == RDKit::Bond::STEREONONE && bond->getStereoAtoms().empty()) {
            continue;
        }
        const auto& references = bond->getStereoAtoms();
        const bool isDouble = bond->getBondType() == RDKit::Bond::DOUBLE && !bond->getIsAromatic();
        const bool hasReferences = references.size() == 2 &&
                                   molecule.getBondBetweenAtoms(bond->getBeginAtomIdx(), references[0]) &&
                                   molecule.getBondBetweenAtoms(bond->getEndAtomIdx(), references[1]);
        const bool supported =
            isDouble && (hasReferences || (references.empty() && bond->getStereo() <= RDKit::Bond::STEREOANY));
        if (!supported) {
            bond->setStereo(RDKit::Bond::STEREONONE);
            bond->getStereoAtoms().clear();
        }
    }
}

// The library writes the InChI of the structure it rebuilt and compares it with
// the one it read; each difference sets a bit of its warning flags (inchicmp.h of
// the library's sources names them) and comes back as a mere warning. These say
// that the rebuilt structure has other atoms, hydrogens, isotopes, charges or
// protons than the text: charges it could not place (a nitrogen with -3 comes
// back with -1) and the like. Its stereo bits are left out: it sets them for the
// two sides of a quinoid ring, whose signs it writes one way only, and the stereo
// is taken from the parities here anyway.
constexpr unsigned long kOtherAtoms = 0x00000001;
constexpr unsigned long kOtherHydrogenCount = 0x00000008;
constexpr unsigned long kOtherIsotopes = 0x00000400;
constexpr unsigned long kOtherCharge = 0x00002000;
constexpr unsigned long kProtonsMoved = 0x00004000;
constexpr unsigned long kOtherProtonBalance = 0x00008000;
constexpr unsigned long kOtherComponentCount = 0x10000000;
constexpr unsigned long kAnotherStructure = kOtherAtoms | kOtherHydrogenCount | kOtherIsotopes | kOtherCharge |
                                            kProtonsMoved | kOtherProtonBalance | kOtherComponentCount;

bool rebuiltAnotherStructure(const inchi_OutputStruct& structure)
{
    for (const auto& layers : structure.WarningFlags) {
        for (const unsigned long differences : layers) {
            if ((differences & kAnotherStructure) != 0) {
                return true;
            }
        }
    }
    return false;
}

std::unique_ptr<RDKit::RWMol> buildMolecule(const inchi_OutputStruct& structure)
{
    auto molecule = std::make_unique<RDKit::RWMol>();
    addAtoms(structure, *molecule);
    addBonds(structure, *molecule);
    addIsotopicHydrogens(structure, *molecule);
    applyParities(structure, *molecule);
    sanitizeRebuiltStructure(*molecule);
    RDKit::MolOps::removeHs(*molecule);
    dropStereoWithoutSupport(*molecule);
    const std::vector<StatedDoubleBond> stated = statedDoubleBonds(*molecule);
    RDKit::MolOps::setDoubleBondNeighborDirections(*molecule);
    RDKit::MolOps::assignStereochemistry(*molecule, true, true);
    restateDoubleBonds(*molecule, stated);
    dropStereoWithoutSupport(*molecule);
    return molecule;
}

}  // namespace

InchiOutput moleculeToInchi(const RDKit::ROMol& molecule)
{
    return inchiOfInput([&] { return inchiLibraryInput(molecule); });
}

InchiOutput labelledCopyToInchi(RDKit::RWMol& labelled, const RDKit::ROMol& molecule)
{
    return inchiOfInput([&] { return inchiLibraryInputOnLabelledCopy(labelled, molecule); });
}

InchiParseResult parseInchi(const std::string& inchi)
{
    InchiParseResult result;
    if (!isWellFormedInchi(inchi)) {
        result.returnCode = kInchiError;
        result.message = "This text is not laid out as an InChI.";
        return result;
    }
    try {
        std::vector<char> text(inchi.begin(), inchi.end());
        text.push_back('\0');
        inchi_InputINCHI input{text.data(), noOptions};
        InchiStructGuard structure;
        result.returnCode = GetStructFromINCHI(&input, structure.get());
        result.message = textOf(structure.get()->szMessage);
        result.log = textOf(structure.get()->szLog);
        if (rebuiltAnotherStructure(*structure.get())) {
            const std::size_t words = std::min(result.message.find_first_not_of(' '), result.message.size());
            result.message = "The InChI library rebuilt another structure than this InChI describes: " +
                             result.message.substr(words);
        } else if (result.returnCode == inchi_Ret_OKAY || result.returnCode == inchi_Ret_WARNING) {
            result.molecule = buildMolecule(*structure.get());
        } else if (result.message.empty()) {
            // The library answers most unreadable text with no structure and no words.
            result.message = "The InChI library found no structure in this text.";
        }
    } catch (const std::exception& error) {
        result.molecule.reset();
        result.message = error.what();
    }
    return result;
}

std::unique_ptr<RDKit::RWMol> moleculeFromInchi(const std::string& inchi)
{
    return parseInchi(inchi).molecule;
}

std::string inchiToInchiKey(const std::string& inchi)
{
    // Room beyond the documented 28 bytes, and for the hash extensions the
    // library may touch even when they are not asked for.
    char key[64] = {};
    char extension1[80] = {};
    char extension2[80] = {};
    // The key is a hash of any text; only text laid out as an InChI gets one.
    if (!isWellFormedInchi(inchi) ||
        GetINCHIKeyFromINCHI(inchi.c_str(), 0, 0, key, extension1, extension2) != INCHIKEY_OK) {
        return {};
    }
    return key;
}

}  // namespace core
