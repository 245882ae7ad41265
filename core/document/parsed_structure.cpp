/*
 * Turns an RDKit molecule into a ParsedStructure. moleculeToPinnedParsedStructure reads each
 * atom's symbol, conformer position and nonzero properties as overrides, and each bond's ends and
 * drawn kind. moleculeToParsedStructure then passes that result through
 * releaseRestatedHydrogenCounts, which drops the counts the editor would reach by itself.
 * formattingFeatureName maps the formatting enumeration to the words shown to the user.
 */
#include "core/document/parsed_structure.h"
#include "core/document/restated_hydrogen_counts.h"
#include "core/model/structure.h"

#include <GraphMol/ROMol.h>

namespace core {

std::string formattingFeatureName(FormattingFeature feature)
{
    switch (feature) {
    case FormattingFeature::Colors:
        return "colors";
    case FormattingFeature::ArrowStyles:
        return "arrow styles";
    case FormattingFeature::Layout:
        return "layout";
    case FormattingFeature::ReactionArrows:
        return "reaction arrows";
    case FormattingFeature::AtomMapping:
        return "atom mapping";
    }
    // Reached only for a value outside the enumeration, since every listed case returns.
    return {};
}

namespace {

AtomPropertyOverrides overridesOf(const RDKit::Atom& atom)
{
    AtomPropertyOverrides overrides;
    if (atom.getFormalCharge() != 0) {
        overrides.charge = atom.getFormalCharge();
    }
    if (atom.getNumRadicalElectrons() != 0) {
        overrides.radicalElectrons = static_cast<std::int32_t>(atom.getNumRadicalElectrons());
    }
    if (atom.getIsotope() != 0) {
        overrides.isotope = atom.getIsotope();
    }
    // A count is pinned when the atom forbids implicit hydrogens or states explicit ones. The
    // override then holds the total count, so an atom with one explicit H and no implicit ones
    // stores 1.
    if (atom.getNoImplicit() || atom.getNumExplicitHs() != 0) {
        overrides.implicitHCount = atom.getTotalNumHs();
    }
    return overrides;
}

}  // namespace

BondType parsedBondKind(const RDKit::Bond& bond)
{
    switch (bond.getBondDir()) {
    case RDKit::Bond::BEGINWEDGE:
        return BondType::Wedge;
    case RDKit::Bond::BEGINDASH:
        return BondType::Hash;
    default:
        break;
    }
    // Any other direction, including none, falls back to the mapping of the bond's order.
    return bondTypeFromLibrary(bond.getBondType());
}

ParsedStructure moleculeToParsedStructure(const RDKit::ROMol& molecule)
{
    ParsedStructure parsed = moleculeToPinnedParsedStructure(molecule);
    releaseRestatedHydrogenCounts(parsed);
    return parsed;
}

ParsedStructure moleculeToPinnedParsedStructure(const RDKit::ROMol& molecule)
{
    const RDKit::Conformer& conformer = molecule.getConformer();
    ParsedStructure parsed;
    parsed.atoms.reserve(molecule.getNumAtoms());
    // Atoms are pushed in the library's index order, so the bond ends read below, which are
    // library indices, index parsed.atoms directly.
    for (const RDKit::Atom* atom : molecule.atoms()) {
        const RDGeom::Point3D& position = conformer.getAtomPos(atom->getIdx());
        // The y coordinate is negated because ParsedAtom's y grows downwards; both coordinates are
        // taken from the conformer without scaling.
        parsed.atoms.push_back({atom->getSymbol(), position.x, -position.y, overridesOf(*atom)});
    }
    parsed.bonds.reserve(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        parsed.bonds.push_back({bond->getBeginAtomIdx(), bond->getEndAtomIdx(), parsedBondKind(*bond)});
    }
    return parsed;
}

}  // namespace core
