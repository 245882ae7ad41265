/*
 * Turns a core::Structure into CDXML text, or into a refusal sentence when the format or the
 * reader cannot carry it. writeCdxml wraps writeStructure, which works on a copy of the molecule:
 * it checks atom limits and overvalent atoms, rescales bond lengths, kekulises where it can, and
 * hands the copy to writePage. writePage splits the copy into connected fragments and writes each
 * fragment's nodes before its bonds, mapping atom indexes to document-wide ids as it goes. The
 * pinned hydrogen counts are read once by atom index and passed alongside the copy, whose atom
 * indexes match the original's.
 */
#include "formats/cdxml/cdxml_writer.h"

#include "core/model/structure.h"
#include "formats/cdxml/cdxml_limits.h"
#include "formats/common/bond_length.h"
#include "formats/common/kekule_form.h"
#include "formats/common/number_text.h"
#include "formats/common/overvalent_atoms.h"
#include "formats/common/plugin_results.h"

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace formats_cdxml {

namespace {

constexpr std::string_view kGenericSentence = "This structure could not be written as CDXML, so it was not saved.";
// Used when writePage meets a bond type that bondAttributes has no order for; the whole export is
// refused, not just that bond left out.
constexpr std::string_view kUnwritableBondSentence =
    "This structure has a bond CDXML cannot write, so it was not saved.";

// ChemDraw's customary bond length, in points.
constexpr double kCdxmlBondLength = 30.0;
// The drawing starts this many points from the page's top left corner.
constexpr double kPageMargin = 30.0;
// One or two unpaired electrons are written as Doublet or Triplet in nodeAttributes; any more has
// no Radical value, so findUnwritableAtoms refuses the structure.
constexpr int kMaxRadicalElectrons = 2;

std::string wholeNumber(long long value)
{
    // Twenty-four characters hold any long long, whose longest text, the most negative value, is
    // twenty characters, so to_chars cannot run out of room.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string countOfAtoms(std::size_t count)
{
    // Example: 1 gives "1 atom" and 3 gives "3 atoms"; callers only pass counts above zero.
    return wholeNumber(static_cast<long long>(count)) + (count == 1 ? " atom" : " atoms");
}

void appendAttribute(std::string& text, std::string_view name, std::string_view value)
{
    text += ' ';
    text += name;
    text += "=\"";
    text += value;
    text += '"';
}

// The implicitHCount override of each atom, by atom index.
std::vector<std::optional<unsigned int>> pinnedHydrogensByIndex(const core::Structure& structure)
{
    std::vector<std::optional<unsigned int>> pinned;
    for (const core::AtomId id : structure.atomIdsByIndex()) {
        // Pushed in atomIdsByIndex order, so entry i belongs to the atom at index i, which is how
        // countAtoms and writePage look it up.
        pinned.push_back(structure.atomPropertyOverrides(id).implicitHCount);
    }
    return pinned;
}

struct AtomLimit {
    // What the offending atoms have, after "with".
    std::string what;
    std::function<bool(const RDKit::Atom&, std::optional<unsigned int> pinnedHydrogens)> exceeds;
};

// The first limit some atoms break, as a refusal sentence; none when every atom can
// be written and read back.
std::optional<std::string> findUnwritableAtoms(const RDKit::ROMol& molecule,
                                               const std::vector<std::optional<unsigned int>>& pinnedHydrogens)
{
    // Counts every atom that breaks one limit rather than stopping at the first, so the sentence
    // can say how many atoms are affected.
    const auto countAtoms = [&](const auto& exceeds) {
        std::size_t count = 0;
        for (const RDKit::Atom* atom : molecule.atoms()) {
            count += exceeds(*atom, pinnedHydrogens[atom->getIdx()]) ? 1 : 0;
        }
        return count;
    };

    // Checked apart from the reader limits because its sentence blames the format itself rather
    // than reading the file back.
    const std::size_t radicals = countAtoms(
        [](const RDKit::Atom& atom, auto) { return atom.getNumRadicalElectrons() > kMaxRadicalElectrons; });
    if (radicals > 0) {
        return "This structure has " + countOfAtoms(radicals) +
               " with more than two unpaired electrons, which CDXML has no way to write, so it was not saved.";
    }

    // Tried in this order, and only the first limit any atom breaks is reported: an atom breaking
    // two limits is counted under the earlier one, and the later limits are then not checked at
    // all.
    const AtomLimit readerLimits[] = {
        {"a charge above +" + wholeNumber(kLargestCharge) + " or below -" + wholeNumber(kLargestCharge),
         [](const RDKit::Atom& atom, auto) { return std::abs(atom.getFormalCharge()) > kLargestCharge; }},
        {"a mass number above " + wholeNumber(kLargestMassNumber),
         [](const RDKit::Atom& atom, auto) {
             return atom.getIsotope() > static_cast<unsigned int>(kLargestMassNumber);
         }},
        {"more than " + wholeNumber(kMostHydrogens) + " hydrogens set by hand",
         [](const RDKit::Atom&, std::optional<unsigned int> pinned) {
             return pinned.has_value() && *pinned > static_cast<unsigned int>(kMostHydrogens);
         }},
    };
    for (const AtomLimit& limit : readerLimits) {
        const std::size_t count = countAtoms(limit.exceeds);
        if (count > 0) {
            return "This structure has " + countOfAtoms(count) + " with " + limit.what +
                   ", which Tessaform cannot read back from CDXML, so it was not saved.";
        }
    }
    return std::nullopt;
}

std::string nodeAttributes(const RDKit::Atom& atom, std::optional<unsigned int> pinnedHydrogens)
{
    std::string text;
    // Carbon is left implicit, so only other elements get an Element attribute, written as the
    // atomic number.
    if (atom.getAtomicNum() != 6) {
        appendAttribute(text, "Element", wholeNumber(atom.getAtomicNum()));
    }
    if (atom.getFormalCharge() != 0) {
        appendAttribute(text, "Charge", wholeNumber(atom.getFormalCharge()));
    }
    if (atom.getIsotope() != 0) {
        appendAttribute(text, "Isotope", wholeNumber(atom.getIsotope()));
    }
    if (atom.getNumRadicalElectrons() == 1) {
        appendAttribute(text, "Radical", "Doublet");
    } else if (atom.getNumRadicalElectrons() == 2) {
        appendAttribute(text, "Radical", "Triplet");
    }
    if (pinnedHydrogens) {
        appendAttribute(text, "NumHydrogens", wholeNumber(*pinnedHydrogens));
    }
    return text;
}

// Order and wedge of a bond; none for a bond type CDXML has no order for.
std::optional<std::string> bondAttributes(const RDKit::Bond& bond)
{
    std::string text;
    switch (bond.getBondType()) {
    case RDKit::Bond::SINGLE:
        break;
    case RDKit::Bond::DOUBLE:
        appendAttribute(text, "Order", "2");
        break;
    case RDKit::Bond::TRIPLE:
        appendAttribute(text, "Order", "3");
        break;
    case RDKit::Bond::AROMATIC:
        appendAttribute(text, "Order", "1.5");
        break;
    // Any other bond type makes the whole structure unwritable; writePage turns this into
    // kUnwritableBondSentence.
    default:
        return std::nullopt;
    }
    // Only these two begin-atom directions are written; every other bond direction is dropped
    // without a sentence.
    if (bond.getBondDir() == RDKit::Bond::BEGINWEDGE) {
        appendAttribute(text, "Display", "WedgeBegin");
    } else if (bond.getBondDir() == RDKit::Bond::BEGINDASH) {
        appendAttribute(text, "Display", "WedgedHashBegin");
    }
    return text;
}

// Writes the page: fragments in the order of their lowest atom, each with its atoms
// and then the bonds that begin in it. One id counter serves fragments, nodes and
// bonds alike, as ChemDraw expects ids unique across the document.
core::ExportResult writePage(const RDKit::ROMol& molecule,
                             const std::vector<std::optional<unsigned int>>& pinnedHydrogens)
{
    // The smallest x and the largest y anchor the page: the leftmost atom lands at the margin, and
    // y is flipped so that the atom highest in the layout lands at the top margin.
    const RDKit::Conformer& conformer = molecule.getConformer();
    double minX = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    for (const RDGeom::Point3D& position : conformer.getPositions()) {
        minX = std::min(minX, position.x);
        maxY = std::max(maxY, position.y);
    }
    // Worked example: if layoutBondLength() returned 1.5, scale would be 20, so an atom 3 units
    // right of minX and 1.5 below maxY would get p="90.0000 60.0000".
    const double scale = kCdxmlBondLength / formats_common::layoutBondLength();

    std::vector<int> fragmentOfAtom;
    const unsigned int fragmentCount = RDKit::MolOps::getMolFrags(molecule, fragmentOfAtom);
    std::vector<std::vector<const RDKit::Atom*>> atomsOfFragment(fragmentCount);
    for (const RDKit::Atom* atom : molecule.atoms()) {
        atomsOfFragment[fragmentOfAtom[atom->getIdx()]].push_back(atom);
    }
    std::vector<std::vector<const RDKit::Bond*>> bondsOfFragment(fragmentCount);
    for (const RDKit::Bond* bond : molecule.bonds()) {
        // Both atoms of a bond lie in the same connected fragment, so filing the bond by its begin
        // atom is enough. Because a fragment's nodes are all written before its bonds, both end
        // ids are already in nodeIdOfAtom when the bond is written.
        bondsOfFragment[fragmentOfAtom[bond->getBeginAtomIdx()]].push_back(bond);
    }

    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                       "<!DOCTYPE CDXML SYSTEM \"http://www.cambridgesoft.com/xml/cdxml.dtd\" >\n"
                       "<CDXML CreationProgram=\"Tessaform\" BondLength=\"" +
                       formatCoordinate(kCdxmlBondLength) + "\">\n<page id=\"1\">\n";
    // Id 1 is the page. Example: two lone atoms give fragment 2, node 3, fragment 4 and node 5; a
    // bonded pair gives fragment 2, nodes 3 and 4, and bond 5.
    int nextId = 2;
    std::vector<int> nodeIdOfAtom(molecule.getNumAtoms(), 0);
    for (unsigned int fragment = 0; fragment < fragmentCount; ++fragment) {
        text += " <fragment id=\"" + wholeNumber(nextId++) + "\">\n";
        for (const RDKit::Atom* atom : atomsOfFragment[fragment]) {
            const unsigned int index = atom->getIdx();
            nodeIdOfAtom[index] = nextId++;
            const RDGeom::Point3D& position = conformer.getAtomPos(index);
            text += "  <n id=\"" + wholeNumber(nodeIdOfAtom[index]) + "\" p=\"" +
                    formatCoordinate((position.x - minX) * scale + kPageMargin) + " " +
                    formatCoordinate((maxY - position.y) * scale + kPageMargin) + "\"" +
                    nodeAttributes(*atom, pinnedHydrogens[index]) + "/>\n";
        }
        for (const RDKit::Bond* bond : bondsOfFragment[fragment]) {
            const std::optional<std::string> attributes = bondAttributes(*bond);
            if (!attributes) {
                // Refusing here discards the page written so far; only the sentence is returned.
                return formats_common::refusedExport(std::string(kUnwritableBondSentence));
            }
            text += "  <b id=\"" + wholeNumber(nextId++) + "\" B=\"" +
                    wholeNumber(nodeIdOfAtom[bond->getBeginAtomIdx()]) + "\" E=\"" +
                    wholeNumber(nodeIdOfAtom[bond->getEndAtomIdx()]) + "\"" + *attributes + "/>\n";
        }
        text += " </fragment>\n";
    }
    text += "</page>\n</CDXML>\n";

    core::ExportResult result;
    result.status = core::ResultStatus::Ok;
    result.text = std::move(text);
    return result;
}

core::ExportResult writeStructure(const core::Structure& structure)
{
    // An empty structure is an Ok result with no text rather than a page with nothing on it.
    if (structure.molecule.getNumAtoms() == 0) {
        core::ExportResult empty;
        empty.status = core::ResultStatus::Ok;
        return empty;
    }
    RDKit::RWMol normalised(structure.molecule);
    // Filled non-strictly, so a bad valence raises nothing here and is left to the overvalent
    // refusal below.
    normalised.updatePropertyCache(false);

    const std::vector<std::optional<unsigned int>> pinnedHydrogens = pinnedHydrogensByIndex(structure);
    // Atom limits are checked before overvalence, so an atom failing both is reported by its
    // limit.
    if (const auto refusal = findUnwritableAtoms(normalised, pinnedHydrogens)) {
        return formats_common::refusedExport(*refusal);
    }
    if (auto refusal = formats_common::overvalentAtomRefusal(structure, "CDXML")) {
        return formats_common::refusedExport(std::move(*refusal));
    }
    formats_common::normaliseBondLength(normalised);
    // A ring system without a Kekulé form keeps its aromatic bonds, written with order 1.5.
    formats_common::kekulizeWhereAFormExists(normalised);
    return writePage(normalised, pinnedHydrogens);
}

}  // namespace

std::string formatCoordinate(double value)
{
    return formats_common::formatFixed(value, 4);
}

core::ExportResult writeCdxml(const core::Structure& structure)
{
    // guardedExport is given the generic sentence to use when writing fails, along with the lambda
    // that runs writeStructure on the structure, captured by reference.
    return formats_common::guardedExport(kGenericSentence, [&] { return writeStructure(structure); });
}

}  // namespace formats_cdxml
