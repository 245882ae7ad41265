#pragma once

#include "formats/cml/cml_records.h"

#include <Geometry/point.h>
#include <GraphMol/Atom.h>
#include <GraphMol/Bond.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The pieces of building one CML molecule, shared by the atom and bond building and
// the stereochemistry.
namespace formats_cml {

enum class PositionMode {
    None,
    TwoD,
    ThreeD
};

// What every check of one build needs to word its refusal.
struct BuildContext {
    const CmlMolecule& source;
    // describeMolecule of this molecule.
    std::string moleculeName;
    // Atom ids, compared exactly, to atom indexes; atoms without an id are not here.
    std::unordered_map<std::string, unsigned int> idMap;
    PositionMode mode = PositionMode::None;

    std::string atomName(std::size_t index) const { return describeAtom(source.atoms[index], index); }
};

// The tests look at whether an attribute was given, not at its text.
bool everyAtomHas2dPosition(const std::vector<CmlAtom>& atoms);
bool everyAtomHas3dPosition(const std::vector<CmlAtom>& atoms);
bool anyAtomHasPosition(const std::vector<CmlAtom>& atoms);
// True when every z lies within 1e-6 of the first point's z, and for no points.
bool allPointsShareZ(const std::vector<RDGeom::Point3D>& points);

// A whole number given for atom k, or a refusal naming the value by its words
// ("formal charge").
int readWholeNumber(const BuildContext& context, const std::string& text, std::string_view words,
                    std::size_t atomIndex);

// The index of the atom a bond names, or a refusal.
unsigned int findAtomIndex(const BuildContext& context, const std::string& id);

// The bond type a CML order stands for; an aromatic order also sets the flag.
std::optional<RDKit::Bond::BondType> bondTypeFromOrder(std::string_view order, bool& aromatic);

// Turns wedges drawn from their outer end towards a stereocentre round so that they
// start at the centre, then sets chiral tags from the wedges.
void pointWedgesAtStereocentres(const std::vector<unsigned int>& wedgesToOrient, RDKit::RWMol& molecule);

// The tag an "atomParity" gives the centre; a value of -1 stands for its implicit
// hydrogen. The references are in the order the file lists them.
RDKit::Atom::ChiralType chiralTagFromParity(const RDKit::ROMol& molecule, unsigned int centre,
                                            const std::array<int, 4>& references, bool positiveParity);

[[noreturn]] void refuseParityNeighbours(const BuildContext& context, const std::string& centreName);

// Chiral tags from the wedges (and in 3D from the geometry, which wins where both
// speak), with the refusal when the two disagree.
void assignStereoFromDrawing(RDKit::RWMol& molecule, const BuildContext& context,
                             const std::vector<unsigned int>& wedgesToOrient);

// Applies every "atomParity" of the molecule in file order.
void applyAtomParities(RDKit::RWMol& molecule, const BuildContext& context);

}  // namespace formats_cml
