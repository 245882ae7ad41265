/*
 * Turns a structure's molecule into the text of one CML document. writeCml refuses overvalent
 * atoms first. makeCopies then builds three copies of the molecule: one for hydrogen counts, one
 * with chiral tags taken from the drawn wedges, and one with scaled positions and a Kekulé form
 * where one exists. writeDocument walks the Kekulé copy's atoms and bonds in index order, and
 * writeAtom reads each atom's hydrogen count and parity from the other two copies at the same
 * index. CmlText collects the indented lines, and atomIdText gives the ids that atoms, bonds and
 * parities all refer to.
 */
#include "formats/cml/cml_writer.h"

#include "core/model/structure.h"
#include "formats/common/bond_length.h"
#include "formats/common/kekule_form.h"
#include "formats/common/number_text.h"
#include "formats/common/overvalent_atoms.h"
#include "formats/common/plugin_results.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/MolOps.h>

#include <vector>

namespace formats_cml {

namespace {

constexpr std::string_view kUnwritable = "This structure could not be written as CML, so it was not saved.";
constexpr int kCoordinateDecimals = 6;

// Lines of one document, each indented and ended by a line feed.
class CmlText {
public:
    void line(int indent, std::string_view content)
    {
        text.append(static_cast<std::size_t>(indent), ' ');
        text.append(content);
        text += '\n';
    }

    std::string take() { return std::move(text); }

private:
    std::string text;
};

// Builds ` name="value"` with a leading space, so attributes can follow a tag name directly. The
// value is not escaped here, which is why writeAtom escapes the element symbol before passing it.
std::string attribute(std::string_view name, std::string_view value)
{
    std::string written = " ";
    written.append(name);
    written += "=\"";
    written.append(value);
    written += '"';
    return written;
}

std::string coordinate(double value)
{
    return formats_common::formatFixed(value, kCoordinateDecimals);
}

// The three copies of the structure's molecule the document is written from.
struct WritingCopies {
    // Normalised; its hydrogen counts are written.
    RDKit::RWMol working;
    // Chiral tags from the drawn wedges, for the atom parities.
    RDKit::RWMol chirality;
    // Everything else that is written; aromatic where no Kekulé form exists.
    RDKit::RWMol kekule;
};

std::unique_ptr<WritingCopies> makeCopies(const RDKit::RWMol& molecule)
{
    auto copies = std::make_unique<WritingCopies>();
    copies->working = molecule;
    // The non-strict update computes implicit hydrogens without the strict valence check, so an
    // unusual valence does not throw here.
    copies->working.updatePropertyCache(false);

    copies->chirality = copies->working;
    constexpr int kDefaultConformer = -1;
    constexpr bool kReplaceExistingTags = true;
    // Chiral tags come from the bond directions and replace any tags already set. With cleanIt and
    // force, assignStereochemistry then clears tags on atoms that are not stereocentres, and those
    // atoms get no parity.
    RDKit::MolOps::assignChiralTypesFromBondDirs(copies->chirality, kDefaultConformer, kReplaceExistingTags);
    constexpr bool kCleanIt = true;
    constexpr bool kForce = true;
    constexpr bool kFlagPossibleCentres = false;
    RDKit::MolOps::assignStereochemistry(copies->chirality, kCleanIt, kForce, kFlagPossibleCentres);

    // The Kekulé copy is taken only after scaling, so the positions written have the layout bond
    // length.
    formats_common::normaliseBondLength(copies->working);
    copies->kekule = copies->working;
    formats_common::kekulizeWhereAFormExists(copies->kekule);
    return copies;
}

// The four references of an atom parity: neighbours in the order of the atom's bonds,
// its own id standing for the implicit hydrogen of a three-neighbour centre.
std::vector<std::string> parityReferences(const RDKit::ROMol& chirality, const RDKit::Atom& atom)
{
    std::vector<std::string> references;
    for (const RDKit::Bond* bond : chirality.atomBonds(&atom)) {
        references.push_back(atomIdText(bond->getOtherAtomIdx(atom.getIdx())));
    }
    // Example: the atom at index 0 with neighbours at indexes 1, 4 and 6 gives "a2 a5 a7 a1". Any
    // other neighbour count is left as is, and writeAtom then writes no parity.
    if (references.size() == 3) {
        references.push_back(atomIdText(atom.getIdx()));
    }
    return references;
}

// All three copies are read at the same atom index. This relies on each copy coming from one
// molecule with no atoms added or removed.
void writeAtom(CmlText& out, const WritingCopies& copies, const RDKit::Atom& atom)
{
    const unsigned int index = atom.getIdx();
    std::string tag =
        "<atom" + attribute("id", atomIdText(index)) + attribute("elementType", escapeXml(atom.getSymbol()));
    if (atom.getFormalCharge() != 0) {
        tag += attribute("formalCharge", std::to_string(atom.getFormalCharge()));
    }
    if (atom.getIsotope() != 0) {
        tag += attribute("isotopeNumber", std::to_string(atom.getIsotope()));
    }
    if (atom.getNumRadicalElectrons() != 0) {
        // n radical electrons are written as multiplicity n+1: one unpaired electron gives 2, two
        // give 3.
        tag += attribute("spinMultiplicity", std::to_string(atom.getNumRadicalElectrons() + 1));
    }
    // Counts implicit and explicit hydrogens, including hydrogen atoms bonded as neighbours, and
    // is written even when it is zero.
    constexpr bool kCountNeighbourHydrogens = true;
    tag +=
        attribute("hydrogenCount",
                  std::to_string(copies.working.getAtomWithIdx(index)->getTotalNumHs(kCountNeighbourHydrogens)));
    const RDGeom::Point3D& position = copies.kekule.getConformer().getAtomPos(index);
    tag += attribute("x2", coordinate(position.x)) + attribute("y2", coordinate(position.y));

    const RDKit::Atom& chiral = *copies.chirality.getAtomWithIdx(index);
    const RDKit::Atom::ChiralType chiralTag = chiral.getChiralTag();
    const std::vector<std::string> references = parityReferences(copies.chirality, chiral);
    if ((chiralTag != RDKit::Atom::CHI_TETRAHEDRAL_CW && chiralTag != RDKit::Atom::CHI_TETRAHEDRAL_CCW) ||
        references.size() != 4) {
        out.line(6, tag + "/>");
        return;
    }
    out.line(6, tag + ">");
    const std::string joined = references[0] + " " + references[1] + " " + references[2] + " " + references[3];
    // CW gives parity 1 and CCW gives -1, relative to the reference order from parityReferences.
    out.line(8, "<atomParity" + attribute("atomRefs4", joined) + ">" +
                    (chiralTag == RDKit::Atom::CHI_TETRAHEDRAL_CW ? "1" : "-1") + "</atomParity>");
    out.line(6, "</atom>");
}

// Every type other than double, triple or aromatic, dative or unspecified included, is written as
// "S".
std::string_view orderText(RDKit::Bond::BondType type)
{
    switch (type) {
    case RDKit::Bond::DOUBLE:
        return "D";
    case RDKit::Bond::TRIPLE:
        return "T";
    case RDKit::Bond::AROMATIC:
        return "A";
    default:
        return "S";
    }
}

void writeBond(CmlText& out, const RDKit::Bond& bond)
{
    const std::string atoms = atomIdText(bond.getBeginAtomIdx()) + " " + atomIdText(bond.getEndAtomIdx());
    const std::string tag =
        "<bond" + attribute("atomRefs2", atoms) + attribute("order", orderText(bond.getBondType()));
    const RDKit::Bond::BondDir direction = bond.getBondDir();
    // Only wedges and dashes that start at the begin atom get a bondStereo child. Other
    // directions, such as those recording double-bond geometry, are not written.
    if (direction != RDKit::Bond::BEGINWEDGE && direction != RDKit::Bond::BEGINDASH) {
        out.line(6, tag + "/>");
        return;
    }
    out.line(6, tag + ">");
    out.line(8, "<bondStereo" + attribute("atomRefs2", atoms) + ">" +
                    (direction == RDKit::Bond::BEGINWEDGE ? "W" : "H") + "</bondStereo>");
    out.line(6, "</bond>");
}

std::string writeDocument(const WritingCopies& copies)
{
    const RDKit::RWMol& kekule = copies.kekule;
    CmlText out;
    out.line(0, "<?xml" + attribute("version", "1.0") + attribute("encoding", "UTF-8") + "?>");
    out.line(0, "<cml" + attribute("xmlns", "http://www.xml-cml.org/schema") +
                    attribute("xmlns:convention", "http://www.xml-cml.org/convention/") +
                    attribute("convention", "convention:molecular") + ">");
    // Radicals are summed over all atoms. The molecule gets spinMultiplicity 2 only when the total
    // is exactly one.
    unsigned long long radicalElectrons = 0;
    for (const RDKit::Atom* atom : kekule.atoms()) {
        radicalElectrons += atom->getNumRadicalElectrons();
    }
    out.line(2, "<molecule" + attribute("id", "m1") +
                    (radicalElectrons == 1 ? attribute("spinMultiplicity", "2") : std::string()) + ">");
    out.line(4, "<atomArray>");
    for (const RDKit::Atom* atom : kekule.atoms()) {
        writeAtom(out, copies, *atom);
    }
    out.line(4, "</atomArray>");
    // A molecule without bonds gets no bondArray element rather than an empty one.
    if (kekule.getNumBonds() > 0) {
        out.line(4, "<bondArray>");
        for (const RDKit::Bond* bond : kekule.bonds()) {
            writeBond(out, *bond);
        }
        out.line(4, "</bondArray>");
    }
    out.line(2, "</molecule>");
    out.line(0, "</cml>");
    return out.take();
}

}  // namespace

std::string atomIdText(std::size_t atomIndex)
{
    return "a" + std::to_string(atomIndex + 1);
}

// For example, "a&b" becomes "a&amp;b". The reserve is only a lower bound, since each entity is
// longer than the character it replaces.
std::string escapeXml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"':
            escaped += "&quot;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

core::ExportResult writeCml(const core::Structure& structure)
{
    // The overvalent check runs before any copy is made. An empty molecule skips writeDocument and
    // returns Ok with an empty text.
    return formats_common::guardedExport(kUnwritable, [&] {
        core::ExportResult result;
        result.status = core::ResultStatus::Ok;
        result.refusalKind = core::RefusalKind::None;
        if (auto refusal = formats_common::overvalentAtomRefusal(structure, "CML")) {
            return formats_common::refusedExport(std::move(*refusal));
        }
        if (structure.molecule.getNumAtoms() > 0) {
            result.text = writeDocument(*makeCopies(structure.molecule));
        }
        return result;
    });
}

}  // namespace formats_cml
