/*
 * Turns a checked fragment into an RDKit molecule whose atom i is fragment.nodes[i], which lets
 * errors name atoms by their file ids. buildMolecule adds the atoms, then the bonds, then a 2D
 * conformer from the file's positions if there are any. It then sanitises, reads chirality from
 * wedges, perceives stereo and restores the aromatic bonds as written. It lays the molecule out
 * only when no positions were given, then scales bond lengths and redraws wedges. Each problem
 * refuses the whole fragment; describeBuildFailure words library failures raised while building.
 */
#include "formats/cdxml/cdxml_molecule_building.h"

#include "core/perception/cip_labels.h"
#include "formats/cdxml/cdxml_reading_context.h"
#include "formats/common/aromatic_input.h"
#include "formats/common/bond_graph_phrasing.h"
#include "formats/common/bond_length.h"
#include "formats/common/failure_phrasing.h"
#include "formats/common/molecule_sanitising.h"
#include "formats/common/stereo_keeping_wedges.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/SanitException.h>

#include <cmath>
#include <map>

namespace formats_cdxml {

namespace {

// Beyond this a drawing coordinate is no position any program writes.
constexpr double kLargestCoordinate = 1e12;

[[noreturn]] void refuse(const std::string& fragmentName, const std::string& rest)
{
    throw Refusal(fragmentName + " " + rest + ", so none of it was imported.");
}

// The molecule's frame has y growing upwards; the file's grows downwards.
std::vector<RDGeom::Point3D> readPositions(const CdxmlFragment& fragment, const std::string& fragmentName)
{
    // Either every atom has a position or none does. None gives an empty list, and the molecule is
    // laid out instead; a mix, an unparsable position or a coordinate beyond 1e12 in size refuses.
    const auto positioned = std::count_if(fragment.nodes.begin(), fragment.nodes.end(),
                                          [](const CdxmlNode& node) { return node.position.has_value(); });
    if (positioned == 0) {
        return {};
    }
    if (static_cast<std::size_t>(positioned) != fragment.nodes.size()) {
        refuse(fragmentName, "gives positions for some atoms and not for others");
    }
    std::vector<RDGeom::Point3D> positions;
    for (const CdxmlNode& node : fragment.nodes) {
        const std::optional<Point> position = parsePosition(node);
        if (!position || std::fabs(position->x) > kLargestCoordinate ||
            std::fabs(position->y) > kLargestCoordinate) {
            refuse(fragmentName, "has " + describeAtom(node.fileId) + " with no usable position");
        }
        positions.emplace_back(position->x, -position->y, 0.0);
    }
    return positions;
}

// What addBonds found that later steps depend on: whether any aromatic 1.5 bond was drawn, and
// whether any wedge was.
struct BondsAdded {
    bool aromatic = false;
    bool wedged = false;
};

BondsAdded addBonds(RDKit::RWMol& molecule, const CdxmlFragment& fragment, const std::string& fragmentName)
{
    // The atom index follows node order, as buildMolecule added the atoms.
    std::map<int, unsigned int> indexOfNode;
    for (unsigned int i = 0; i < fragment.nodes.size(); ++i) {
        indexOfNode.emplace(fragment.nodes[i].id, i);
    }
    const auto indexOf = [&](int id) {
        const auto found = indexOfNode.find(id);
        if (found == indexOfNode.end()) {
            refuse(fragmentName,
                   "has a bond to " + describeAtom(id) + ", which is not an atom of the same structure");
        }
        return found->second;
    };
    const auto refuseDenseBondGraph = [&](const core::BondGraphFinding& finding) {
        refuse(fragmentName, formats_common::denseBondGraphPredicate(finding, [&fragment](unsigned int atomIndex) {
                   return describeAtom(fragment.nodes[atomIndex].fileId);
               }));
    };
    core::BondGraphTally graph(fragment.nodes.size());
    BondsAdded added;
    for (const CdxmlBond& bond : fragment.bonds) {
        const unsigned int begin = indexOf(bond.begin);
        const unsigned int end = indexOf(bond.end);
        if (begin == end) {
            refuse(fragmentName, "has a bond from " + describeAtom(bond.begin) + " to itself");
        }
        // getBondBetweenAtoms finds a bond in either direction, so 5–7 drawn again as 7–5 also
        // refuses.
        if (molecule.getBondBetweenAtoms(begin, end) != nullptr) {
            refuse(fragmentName, "draws the bond between the atoms with ids " + std::to_string(bond.begin) +
                                     " and " + std::to_string(bond.end) + " twice");
        }
        // Orders were limited to "1", "2", "3" and "1.5" when read; "1" stays single.
        RDKit::Bond::BondType type = RDKit::Bond::SINGLE;
        if (bond.order == "2") {
            type = RDKit::Bond::DOUBLE;
        } else if (bond.order == "3") {
            type = RDKit::Bond::TRIPLE;
        } else if (bond.order == "1.5") {
            type = RDKit::Bond::AROMATIC;
        }
        // A false return refuses at once with the tally's finding; graph.finding() is asked again
        // after the last bond.
        if (!graph.addBond(begin, end)) {
            refuseDenseBondGraph(*graph.finding());
        }
        molecule.addBond(begin, end, type);
        // Found through its atoms: the library's lookup by index walks the whole bond list.
        RDKit::Bond* addedBond = molecule.getBondBetweenAtoms(begin, end);
        // The bond and both its atoms are flagged aromatic, and the returned flag tells sanitising
        // that aromatic bonds were drawn.
        if (type == RDKit::Bond::AROMATIC) {
            addedBond->setIsAromatic(true);
            molecule.getAtomWithIdx(begin)->setIsAromatic(true);
            molecule.getAtomWithIdx(end)->setIsAromatic(true);
            added.aromatic = true;
        }
        // Only single bonds keep a wedge, and the stored wedge begins at the begin atom, as
        // readBond arranged.
        if (type == RDKit::Bond::SINGLE && !bond.display.empty()) {
            added.wedged = true;
            addedBond->setBondDir(bond.display == kWedgeBegin ? RDKit::Bond::BEGINWEDGE : RDKit::Bond::BEGINDASH);
        }
    }
    if (const std::optional<core::BondGraphFinding> finding = graph.finding()) {
        refuseDenseBondGraph(*finding);
    }
    return added;
}

void sanitize(RDKit::RWMol& molecule, bool drewAromaticBonds, const CdxmlFragment& fragment,
              const std::string& fragmentName)
{
    // A kekulisation failure is reworded to name the atom by its file id, since atom index equals
    // node index; an index past the nodes gives "an atom". Other exceptions pass to the caller.
    try {
        formats_common::sanitizeBuiltMolecule(molecule, drewAromaticBonds);
    } catch (const RDKit::AtomKekulizeException& failure) {
        const unsigned int atom = failure.getAtomIdx();
        const std::string named =
            atom < fragment.nodes.size() ? describeAtom(fragment.nodes[atom].fileId) : "an atom";
        refuse(fragmentName, "marks a bond of " + named + " as aromatic outside any ring");
    }
}

}  // namespace

BuiltMolecule buildMolecule(const CdxmlFragment& fragment, const std::string& fragmentName)
{
    const std::vector<RDGeom::Point3D> positions = readPositions(fragment, fragmentName);
    BuiltMolecule built;
    built.molecule = std::make_unique<RDKit::RWMol>();
    RDKit::RWMol& molecule = *built.molecule;
    for (const CdxmlNode& node : fragment.nodes) {
        auto atom = std::make_unique<RDKit::Atom>(node.atomicNumber);
        atom->setFormalCharge(node.charge);
        atom->setIsotope(static_cast<unsigned int>(node.isotope));
        atom->setNumRadicalElectrons(static_cast<unsigned int>(node.radicalElectrons));
        // A stated hydrogen count is fixed, with no implicit hydrogens added. hydrogenCounts
        // records, for each atom in order, whether the file stated one.
        if (node.hydrogenCount) {
            atom->setNoImplicit(true);
            atom->setNumExplicitHs(static_cast<unsigned int>(*node.hydrogenCount));
            built.hydrogenCounts.push_back({*node.hydrogenCount, true});
        } else {
            built.hydrogenCounts.push_back({0, false});
        }
        // No label update, and the molecule takes ownership of the atom, hence the release.
        constexpr bool kUpdateLabel = false;
        constexpr bool kTakeOwnership = true;
        molecule.addAtom(atom.release(), kUpdateLabel, kTakeOwnership);
    }
    const BondsAdded bonds = addBonds(molecule, fragment, fragmentName);
    const bool hasPositions = !positions.empty();
    if (hasPositions) {
        auto conformer = std::make_unique<RDKit::Conformer>(molecule.getNumAtoms());
        conformer->set3D(false);
        // Positions go in by atom index, which matches node order.
        for (unsigned int i = 0; i < positions.size(); ++i) {
            conformer->setAtomPos(i, positions[i]);
        }
        molecule.addConformer(conformer.release(), true);
    } else if (bonds.wedged) {
        throw Refusal(fragmentName +
                      " draws wedges but gives no atom positions, so its stereochemistry cannot be read "
                      "and none of it was imported.");
    }
    // Recorded before sanitising, which can change which bonds are aromatic, and put back after
    // stereo perception.
    const std::vector<unsigned int> writtenAromatic = formats_common::aromaticBondIndexes(molecule);
    sanitize(molecule, bonds.aromatic, fragment, fragmentName);
    if (hasPositions) {
        // Chirality is read from wedge directions against the file's positions, replacing any tags
        // already set.
        constexpr bool kReplaceExistingTags = true;
        RDKit::MolOps::assignChiralTypesFromBondDirs(molecule, core::kDefaultConformerId, kReplaceExistingTags);
    }
    formats_common::perceiveStereoKeepingWedges(molecule);
    formats_common::restoreWrittenAromaticRingBonds(molecule, writtenAromatic);
    // Layout runs only without file positions and comes after stereo perception, so drawn atoms
    // are never moved.
    if (!hasPositions) {
        RDDepict::compute2DCoords(molecule);
    }
    formats_common::normaliseBondLength(molecule);
    // Checked after the bond length is normalised; the atom index is also the node index.
    if (const std::optional<unsigned int> far = formats_common::firstUnusablePosition(molecule)) {
        refuse(fragmentName, "has " + describeAtom(fragment.nodes[*far].fileId) + " with no usable position");
    }
    // Marked 2D again before the wedges are redrawn from the perceived stereo on this conformer.
    molecule.getConformer().set3D(false);
    RDKit::WedgeMolBonds(molecule, &molecule.getConformer());
    return built;
}

std::string describeBuildFailure(const std::exception& failure, const CdxmlFragment& fragment,
                                 const std::string& fragmentName)
{
    // Symbols and charges are listed in atom order for explainSanitizeFailure to quote; atoms past
    // the nodes are named by their 1-based index.
    std::vector<formats_common::AtomSymbolAndCharge> atoms;
    const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
    for (const CdxmlNode& node : fragment.nodes) {
        atoms.push_back({table->getElementSymbol(node.atomicNumber), node.charge});
    }
    const formats_common::AtomNamer nameAtom = [&fragment](unsigned int index) {
        if (index < fragment.nodes.size()) {
            return describeAtom(fragment.nodes[index].fileId);
        }
        return "atom " + std::to_string(index + 1);
    };
    return fragmentName + " " + formats_common::explainSanitizeFailure(failure, nameAtom, &atoms) +
           ", so none of it was imported.";
}

}  // namespace formats_cdxml
