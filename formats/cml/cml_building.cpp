/*
 * Builds one chemistry-library molecule from a parsed CML molecule, or throws a Refusal whose
 * sentence names the molecule and the first problem found. buildMolecule runs the steps in a fixed
 * order: registerIds checks elements and fills the id map, choosePositionMode and readPositions
 * settle the coordinates, addAtom and addBond add atoms in file order and bonds through the id
 * map, and applyHydrogenCounts runs once every bond exists. The BuildContext carries the name, the
 * id map and the position mode to every check, and readPositions may change the mode from 3D to
 * 2D, which later steps rely on. Sanitising, stereo assignment and layout follow, and 3D input is
 * laid out afresh.
 */
#include "formats/cml/cml_building.h"

#include "core/model/element_table.h"
#include "formats/common/aromatic_input.h"
#include "formats/common/bond_graph_phrasing.h"
#include "formats/common/bond_length.h"
#include "formats/common/fresh_layout.h"
#include "formats/common/molecule_sanitising.h"
#include "formats/common/quoted_text.h"
#include "formats/common/stereo_keeping_wedges.h"
#include "formats/common/text_values.h"
#include "formats/cml/cml_build_context.h"
#include "formats/cml/cml_stereo.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace formats_cml {

namespace {

// What the chemistry library's atom can hold; larger values would wrap round.
constexpr int kLowestCharge = -128;
constexpr int kHighestCharge = 127;
constexpr int kMostHydrogens = 255;
constexpr int kMostRadicalElectrons = 255;
constexpr int kLargestMassNumber = 65535;
// A real "isotope" beyond this is no mass number, whatever else it is.
constexpr double kLargestIsotopeValue = 1e9;
// Beyond every range an atom's whole numbers are checked against.
constexpr int kBeyondEveryRange = 1'000'000'001;

std::string inQuotes(const std::string& text)
{
    return formats_common::quotedFileText(text);
}

// Marked noreturn, so callers such as readWholeNumber and findAtomIndex need no value after it.
// The sentence is the molecule's name, the predicate, then ", so none of it was imported."
[[noreturn]] void refuse(const BuildContext& context, const std::string& predicate)
{
    throw Refusal(context.moleculeName + " " + predicate + ", so none of it was imported.");
}

// A whole number that reads but lies beyond what an atom can hold.
void requireWithin(const BuildContext& context, long long value, long long lowest, long long highest,
                   const std::string& text, std::string_view words, std::size_t atomIndex)
{
    // Both bounds are inclusive. The refusal quotes the file's own text rather than the number
    // read, so a value held at kBeyondEveryRange is shown as the file wrote it.
    if (value < lowest || value > highest) {
        refuse(context, "gives " + context.atomName(atomIndex) + " a " + std::string(words) + " of " +
                            inQuotes(text) + ", outside the range Tessaform can draw (" + std::to_string(lowest) +
                            " to " + std::to_string(highest) + ")");
    }
}

// The tests look at whether an attribute was given, not at its text.
bool everyAtomHas2dPosition(const std::vector<CmlAtom>& atoms)
{
    // An empty list would pass, but buildMolecule refuses a molecule without atoms before this
    // runs.
    return std::all_of(atoms.begin(), atoms.end(), [](const CmlAtom& a) { return a.x2 && a.y2; });
}

bool everyAtomHas3dPosition(const std::vector<CmlAtom>& atoms)
{
    return std::all_of(atoms.begin(), atoms.end(), [](const CmlAtom& a) { return a.x3 && a.y3 && a.z3; });
}

bool anyAtomHasPosition(const std::vector<CmlAtom>& atoms)
{
    return std::any_of(atoms.begin(), atoms.end(),
                       [](const CmlAtom& a) { return a.x2 || a.y2 || a.x3 || a.y3 || a.z3; });
}

// True when every z lies within 1e-6 of the first point's z, and for no points.
bool allPointsShareZ(const std::vector<RDGeom::Point3D>& points)
{
    constexpr double kFlatness = 1e-6;
    // points.front() is only reached inside the lambda, so an empty list returns true without
    // touching it.
    return std::all_of(points.begin(), points.end(),
                       [&](const RDGeom::Point3D& p) { return std::fabs(p.z - points.front().z) < kFlatness; });
}

// A whole number given for atom k, or a refusal naming the value by its words
// ("formal charge").
int readWholeNumber(const BuildContext& context, const std::string& text, std::string_view words,
                    std::size_t atomIndex)
{
    if (const std::optional<int> value = formats_common::parseWholeNumber(text)) {
        return *value;
    }
    // A whole number too large to be read is still whole: held at a value beyond
    // every range, it is refused by the caller's range check, which names it.
    const std::optional<double> real = formats_common::parseReal(text);
    // Example: a whole number too large for int is finite and equal to its floor, so it becomes
    // kBeyondEveryRange and the caller's range check refuses it, quoting the text; "2.5" fails
    // this test and is refused as not whole.
    if (real && std::isfinite(*real) && *real == std::floor(*real)) {
        return *real > 0 ? kBeyondEveryRange : -kBeyondEveryRange;
    }
    refuse(context, "gives " + context.atomName(atomIndex) + " a " + std::string(words) + " of " + inQuotes(text) +
                        ", which is not a whole number");
}

// The index of the atom a bond names, or a refusal.
unsigned int findAtomIndex(const BuildContext& context, const std::string& id)
{
    // Ids must match exactly, so "a1" and "A1" are different atoms, and an atom given no id cannot
    // be reached by any bond.
    const auto found = context.idMap.find(id);
    if (found == context.idMap.end()) {
        refuse(context, "has a bond to " + inQuotes(id) + ", which is not an atom of the same molecule");
    }
    return found->second;
}

void registerIds(BuildContext& context)
{
    const std::vector<CmlAtom>& atoms = context.source.atoms;
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        // Elements are checked atom by atom in the same pass as ids, so whichever problem comes
        // first in file order is the one reported. addAtom relies on this check when it looks up
        // the atomic number.
        if (!core::isKnownElementSymbol(atoms[k].elementType)) {
            refuse(context, "uses " + inQuotes(atoms[k].elementType) + " for " + context.atomName(k) +
                                ", which is not an element Tessaform can draw");
        }
        // Atoms without an id are kept but not mapped, so any number of atoms may lack one.
        if (atoms[k].id.empty()) {
            continue;
        }
        // emplace keeps the first entry and reports false on a repeat; this refusal builds its own
        // sentence because its reason comes before "none of it".
        if (!context.idMap.emplace(atoms[k].id, static_cast<unsigned int>(k)).second) {
            throw Refusal(context.moleculeName + " gives the id " + inQuotes(atoms[k].id) +
                          " to two atoms, so its bonds cannot be read and none of it was imported.");
        }
    }
}

PositionMode choosePositionMode(const BuildContext& context)
{
    const std::vector<CmlAtom>& atoms = context.source.atoms;
    // Complete 2D positions win even when complete 3D positions are also given.
    if (everyAtomHas2dPosition(atoms)) {
        return PositionMode::TwoD;
    }
    if (everyAtomHas3dPosition(atoms)) {
        return PositionMode::ThreeD;
    }
    // Reached only when neither set is complete, so any single coordinate at all means the file is
    // mixed, for example every atom with x2 but one without y2.
    if (anyAtomHasPosition(atoms)) {
        refuse(context, "gives positions for some atoms and not for others");
    }
    return PositionMode::None;
}

std::vector<RDGeom::Point3D> readPositions(BuildContext& context)
{
    std::vector<RDGeom::Point3D> points;
    if (context.mode == PositionMode::None) {
        return points;
    }
    const bool flat = context.mode == PositionMode::TwoD;
    // Absent text, text that does not parse, and infinities or NaN all count as unusable.
    const auto coordinate = [](const std::optional<std::string>& text) {
        const std::optional<double> value = text ? formats_common::parseReal(*text) : std::nullopt;
        return value && std::isfinite(*value) ? value : std::nullopt;
    };
    const std::vector<CmlAtom>& atoms = context.source.atoms;
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        const auto x = coordinate(flat ? atoms[k].x2 : atoms[k].x3);
        const auto y = coordinate(flat ? atoms[k].y2 : atoms[k].y3);
        const auto z = flat ? std::optional<double>(0.0) : coordinate(atoms[k].z3);
        if (!x || !y || !z) {
            // Presence was settled by choosePositionMode; this refuses at the first atom whose
            // chosen coordinate text gives no finite number.
            refuse(context, "has " + context.atomName(k) + " with no usable position");
        }
        points.emplace_back(*x, *y, *z);
    }
    // A flat 3D drawing is a drawing.
    if (context.mode == PositionMode::ThreeD && allPointsShareZ(points)) {
        for (RDGeom::Point3D& point : points) {
            point.z = 0.0;
        }
        context.mode = PositionMode::TwoD;
    }
    return points;
}

int readMassNumber(const BuildContext& context, const CmlAtom& atom, std::size_t k)
{
    int massNumber = 0;
    std::string text;
    // When both are given, isotopeNumber, read as a whole number, wins over isotope, read as a
    // real and rounded.
    if (atom.isotopeNumber) {
        text = *atom.isotopeNumber;
        massNumber = readWholeNumber(context, text, "mass number", k);
    } else if (atom.isotope) {
        text = *atom.isotope;
        const std::optional<double> value = formats_common::parseReal(text);
        // Capping at 1e9 keeps the value within int before the cast below; anything larger is
        // refused as not a number rather than range-checked.
        if (!value || !std::isfinite(*value) || std::fabs(*value) > kLargestIsotopeValue) {
            refuse(context, "gives " + context.atomName(k) + " an isotope of " + inQuotes(text) +
                                ", which is not a number");
        }
        // Example: "13.6" rounds to 14, and "-0.3" rounds to zero, which means no mass number.
        massNumber = static_cast<int>(std::round(*value));
    } else {
        return 0;
    }
    // Checked before the range so that a negative value gets its own sentence; a huge negative
    // held at -kBeyondEveryRange also lands here.
    if (massNumber < 0) {
        refuse(context, "gives " + context.atomName(k) + " a negative mass number");
    }
    requireWithin(context, massNumber, 0, kLargestMassNumber, text, "mass number", k);
    return massNumber;
}

struct AtomValues {
    int radicalElectrons = 0;
    // -1 when the file gives none.
    int hydrogenCount = -1;
};

AtomValues addAtom(RDKit::RWMol& molecule, const BuildContext& context, std::size_t k)
{
    const CmlAtom& source = context.source.atoms[k];
    RDKit::Atom atom(RDKit::PeriodicTable::getTable()->getAtomicNumber(source.elementType));
    AtomValues values;
    if (source.formalCharge) {
        const int charge = readWholeNumber(context, *source.formalCharge, "formal charge", k);
        requireWithin(context, charge, kLowestCharge, kHighestCharge, *source.formalCharge, "formal charge", k);
        atom.setFormalCharge(charge);
    }
    atom.setIsotope(static_cast<unsigned int>(readMassNumber(context, source, k)));
    if (source.spinMultiplicity) {
        // Example: multiplicity "1" gives no unpaired electrons, "2" gives one and "3" gives two;
        // the upper bound keeps the result within kMostRadicalElectrons.
        const int multiplicity = readWholeNumber(context, *source.spinMultiplicity, "spin multiplicity", k);
        if (multiplicity < 1) {
            refuse(context, "gives " + context.atomName(k) +
                                " a spin multiplicity below 1, which describes no electron configuration");
        }
        requireWithin(context, multiplicity, 1, kMostRadicalElectrons + 1, *source.spinMultiplicity,
                      "spin multiplicity", k);
        values.radicalElectrons = multiplicity - 1;
        atom.setNumRadicalElectrons(static_cast<unsigned int>(values.radicalElectrons));
    }
    // The count is only recorded here and is applied by applyHydrogenCounts once the bonds to
    // hydrogen atoms are known.
    if (source.hydrogenCount) {
        const int count = readWholeNumber(context, *source.hydrogenCount, "hydrogen count", k);
        if (count < 0) {
            refuse(context, "gives " + context.atomName(k) + " a negative hydrogen count");
        }
        requireWithin(context, count, 0, kMostHydrogens, *source.hydrogenCount, "hydrogen count", k);
        values.hydrogenCount = count;
    }
    constexpr bool kUpdateLabel = true;
    constexpr bool kTakeOwnership = false;
    // Without ownership the library adds a copy of this stack atom; atoms are added in file order,
    // so the new atom's index is k.
    molecule.addAtom(&atom, kUpdateLabel, kTakeOwnership);
    return values;
}

struct BondFlags {
    bool anyAromatic = false;
    bool anyCisTrans = false;
    bool anyWedgeMark = false;
    std::vector<unsigned int> wedgesToOrient;
};

void refuseDenseBondGraph(const BuildContext& context, const core::BondGraphFinding& finding)
{
    refuse(context, formats_common::denseBondGraphPredicate(
                        finding, [&context](unsigned int atomIndex) { return context.atomName(atomIndex); }));
}

void addBond(RDKit::RWMol& molecule, const BuildContext& context, const CmlBond& bond, BondFlags& flags,
             core::BondGraphTally& graph)
{
    const std::string& f = bond.firstAtomId;
    const std::string& s = bond.secondAtomId;
    unsigned int begin = findAtomIndex(context, f);
    unsigned int end = findAtomIndex(context, s);
    if (begin == end) {
        refuse(context, "has a bond from " + inQuotes(f) + " to itself");
    }
    // The pair is found in either direction, so a bond repeated with its ends swapped also counts
    // as listed twice.
    if (molecule.getBondBetweenAtoms(begin, end) != nullptr) {
        refuse(context, "lists the bond between " + inQuotes(f) + " and " + inQuotes(s) + " twice");
    }
    bool aromatic = false;
    const std::optional<RDKit::Bond::BondType> type = bondTypeFromOrder(bond.order, aromatic);
    if (!type) {
        refuse(context, "gives the bond between " + inQuotes(f) + " and " + inQuotes(s) + " the order " +
                            inQuotes(bond.order) + ", which Tessaform cannot draw");
    }
    const bool wedgeMark = bond.stereo == "W" || bond.stereo == "H";
    // A wedge with an atom pair must name the bond's own two atoms, in either order; the pair's
    // order then decides which atom becomes the begin atom.
    if (wedgeMark && bond.stereoAtomPair) {
        const std::vector<std::string> pair = formats_common::splitOnWhitespace(*bond.stereoAtomPair);
        const bool sameAtoms =
            pair.size() == 2 && ((pair[0] == f && pair[1] == s) || (pair[0] == s && pair[1] == f));
        if (!sameAtoms) {
            refuse(context, "describes a wedge on the bond between " + inQuotes(f) + " and " + inQuotes(s) +
                                " in terms of other atoms");
        }
        begin = findAtomIndex(context, pair[0]);
        end = findAtomIndex(context, pair[1]);
    }
    // The tally can refuse partway through the bond list; buildMolecule asks it for a finding once
    // more after the last bond.
    if (!graph.addBond(begin, end)) {
        refuseDenseBondGraph(context, *graph.finding());
    }
    // addBond returns the new bond count, so the new bond's index is one less.
    const unsigned int index = molecule.addBond(begin, end, *type) - 1;
    // Found through its atoms: the library's lookup by index walks the whole bond list.
    RDKit::Bond* added = molecule.getBondBetweenAtoms(begin, end);
    if (aromatic) {
        added->setIsAromatic(true);
        molecule.getAtomWithIdx(begin)->setIsAromatic(true);
        molecule.getAtomWithIdx(end)->setIsAromatic(true);
        flags.anyAromatic = true;
    }
    flags.anyWedgeMark = flags.anyWedgeMark || wedgeMark;
    // Only single bonds get a direction, but a W or H on any bond sets anyWedgeMark, which causes
    // a refusal when the file gives no positions.
    if (wedgeMark && *type == RDKit::Bond::SINGLE) {
        added->setBondDir(bond.stereo == "W" ? RDKit::Bond::BEGINWEDGE : RDKit::Bond::BEGINDASH);
        // Wedges with an atom pair already have their begin atom set; the others are left for
        // assignStereoFromDrawing to orient.
        if (!bond.stereoAtomPair) {
            flags.wedgesToOrient.push_back(index);
        }
    }
    if (bond.stereo == "C" || bond.stereo == "T") {
        flags.anyCisTrans = true;
    }
}

// Hydrogens the file counts on an atom include those it draws as atoms bonded to it.
void applyHydrogenCounts(RDKit::RWMol& molecule, const BuildContext& context, const std::vector<int>& fileCounts)
{
    for (std::size_t k = 0; k < fileCounts.size(); ++k) {
        const int given = fileCounts[k];
        if (given == -1) {
            continue;
        }
        RDKit::Atom* atom = molecule.getAtomWithIdx(static_cast<unsigned int>(k));
        int bondedHydrogens = 0;
        for (const RDKit::Atom* neighbour : molecule.atomNeighbors(atom)) {
            bondedHydrogens += neighbour->getAtomicNum() == 1 ? 1 : 0;
        }
        if (given < bondedHydrogens) {
            refuse(context, "gives " + context.atomName(k) + " " + std::to_string(given) +
                                " hydrogens but bonds " + std::to_string(bondedHydrogens) +
                                " hydrogen atoms to it");
        }
        // Example: a count of 3 on an atom bonded to one hydrogen atom gives it 2 explicit
        // hydrogens and no implicit ones; a count of 0 leaves only the hydrogens drawn as atoms.
        atom->setNoImplicit(true);
        atom->setNumExplicitHs(static_cast<unsigned int>(given - bondedHydrogens));
    }
}

void addConformer(RDKit::RWMol& molecule, const std::vector<RDGeom::Point3D>& points, PositionMode mode)
{
    // Sized to the atom count; readPositions gives one point per atom or refuses.
    auto conformer = std::make_unique<RDKit::Conformer>(molecule.getNumAtoms());
    for (unsigned int i = 0; i < points.size(); ++i) {
        conformer->setAtomPos(i, points[i]);
    }
    conformer->set3D(mode == PositionMode::ThreeD);
    constexpr bool kAssignId = true;
    molecule.addConformer(conformer.release(), kAssignId);
}

void sanitize(RDKit::RWMol& molecule, const BuildContext& context, bool anyAromatic)
{
    try {
        formats_common::sanitizeBuiltMolecule(molecule, anyAromatic);
    } catch (const RDKit::AtomKekulizeException& failure) {
        // Only kekulisation failures that name an atom are worded here; any other exception passes
        // to the caller.
        refuse(context,
               "marks a bond of " + context.atomName(failure.getAtomIdx()) + " as aromatic outside any ring");
    }
}

// A molecule given only in 3D is drawn afresh. Its chiral tags are read from the
// geometry already; its double bonds not yet.
void drawAfreshFrom3d(RDKit::RWMol& molecule, BuiltMolecule& built)
{
    // The double-bond stereo must be read from the 3D coordinates before layOutKeepingStereo
    // replaces them.
    formats_common::readDoubleBondStereoFrom3d(molecule);
    formats_common::layOutKeepingStereo(molecule);
    built.laidOutAfresh = true;
    formats_common::normaliseBondLength(molecule);
}

}  // namespace

std::optional<RDKit::Bond::BondType> bondTypeFromOrder(std::string_view order, bool& aromatic)
{
    // Surrounding ASCII whitespace is ignored and letters are upper-cased, so " a " reads as
    // aromatic and "d" as double.
    std::string text(formats_common::trimAsciiWhitespace(order));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text == "1" || text == "S") {
        return RDKit::Bond::SINGLE;
    }
    if (text == "2" || text == "D") {
        return RDKit::Bond::DOUBLE;
    }
    if (text == "3" || text == "T") {
        return RDKit::Bond::TRIPLE;
    }
    if (text == "A" || text == "1.5") {
        // aromatic is only ever set, never cleared, so the caller must start it false.
        aromatic = true;
        return RDKit::Bond::AROMATIC;
    }
    return std::nullopt;
}

BuiltMolecule buildMolecule(const CmlMolecule& source, std::size_t index, std::size_t moleculeCount)
{
    // The context holds a reference to source, so it must not outlive it.
    BuildContext context{source, describeMolecule(index, moleculeCount), {}, PositionMode::None};
    if (source.atoms.empty()) {
        refuse(context, "contains no atoms");
    }
    registerIds(context);
    context.mode = choosePositionMode(context);
    // Must follow choosePositionMode and come before addConformer, because it reads the mode and
    // may change it to 2D.
    const std::vector<RDGeom::Point3D> points = readPositions(context);

    BuiltMolecule built;
    built.molecule = std::make_unique<RDKit::RWMol>();
    RDKit::RWMol& molecule = *built.molecule;
    std::vector<int> fileHydrogenCounts;
    for (std::size_t k = 0; k < source.atoms.size(); ++k) {
        const AtomValues values = addAtom(molecule, context, k);
        built.placedUnpairedElectrons += values.radicalElectrons;
        fileHydrogenCounts.push_back(values.hydrogenCount);
    }
    BondFlags flags;
    core::BondGraphTally graph(source.atoms.size());
    for (const CmlBond& bond : source.bonds) {
        addBond(molecule, context, bond, flags, graph);
    }
    if (const std::optional<core::BondGraphFinding> finding = graph.finding()) {
        refuseDenseBondGraph(context, *finding);
    }
    applyHydrogenCounts(molecule, context, fileHydrogenCounts);

    // A molecule-level multiplicity that does not read as a whole number is ignored. Example: a
    // multiplicity of 4 declares 3 unpaired electrons; with 1 placed on atoms, 2 are left
    // unplaced. The sum is done in 64 bits and never drops below zero.
    if (source.spinMultiplicity) {
        if (const std::optional<int> multiplicity = formats_common::parseWholeNumber(*source.spinMultiplicity)) {
            const std::int64_t declared = static_cast<std::int64_t>(*multiplicity) - 1;
            built.unplacedUnpairedElectrons = std::max<std::int64_t>(0, declared - built.placedUnpairedElectrons);
        }
    }

    // Without coordinates, wedges and cis/trans labels have nothing to be read against, so any of
    // them refuses the molecule.
    if (context.mode == PositionMode::None) {
        if (flags.anyWedgeMark || flags.anyCisTrans) {
            throw Refusal(context.moleculeName +
                          " draws wedges or cis/trans labels but gives no atom positions, so its stereochemistry "
                          "cannot be read and none of it was imported.");
        }
    } else {
        addConformer(molecule, points, context.mode);
    }
    // Aromatic bonds are recorded before sanitising and restored only after stereo has been
    // perceived.
    const std::vector<unsigned int> writtenAromatic = formats_common::aromaticBondIndexes(molecule);
    sanitize(molecule, context, flags.anyAromatic);
    // Stereo is set after sanitising, in this order: drawn wedges, then atom parities, then
    // perception that keeps the wedges.
    assignStereoFromDrawing(molecule, context, flags.wedgesToOrient);
    applyAtomParities(molecule, context);
    formats_common::perceiveStereoKeepingWedges(molecule);
    formats_common::restoreWrittenAromaticRingBonds(molecule, writtenAromatic);
    if (context.mode == PositionMode::ThreeD) {
        drawAfreshFrom3d(molecule, built);
        return built;
    }
    if (context.mode == PositionMode::None) {
        // A file without positions gets a fresh 2D layout, which is then rescaled like any
        // drawing.
        RDDepict::compute2DCoords(molecule);
    }
    formats_common::normaliseBondLength(molecule);
    // Checked after rescaling, so the refusal names the first atom whose position cannot be used.
    if (const std::optional<unsigned int> far = formats_common::firstUnusablePosition(molecule)) {
        refuse(context, "has " + context.atomName(*far) + " with no usable position");
    }
    RDKit::Conformer& conformer = molecule.getConformer();
    // Positions are 2D here, so the conformer is marked as 2D before WedgeMolBonds picks wedges
    // from the chiral tags.
    conformer.set3D(false);
    RDKit::WedgeMolBonds(molecule, &conformer);
    return built;
}

}  // namespace formats_cml
