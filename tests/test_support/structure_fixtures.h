#pragma once

// Small structures drawn in code, shared by the core's tests: rings as a user draws
// them on the canvas (bond length 70, y down).

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/scene_units.h"
#include "core/model/structure.h"
#include "core/perception/perception_delta.h"
#include "core/perception/structure_perception.h"

namespace test_support {

constexpr double kBondLength = core::kSceneBondLength;

struct DrawnRing {
    core::Structure structure;
    std::vector<core::AtomId> atoms;  // in ring order
    std::vector<core::BondId> bonds;  // bonds[i] joins atoms[i] and atoms[i + 1] (cyclically)
};

struct RingIds {
    std::vector<core::AtomId> atoms;  // in ring order
    std::vector<core::BondId> bonds;  // bonds[i] joins atoms[i] and atoms[i + 1] (cyclically)
};

// Adds a regular polygon of the given atoms, closed by bonds of the given types.
inline RingIds addRing(core::Structure& structure, const std::vector<std::string>& symbols,
                       const std::vector<core::BondType>& types, double centreX = 0.0, double centreY = 0.0)
{
    RingIds ring;
    const auto n = static_cast<double>(symbols.size());
    const double radius = kBondLength / (2.0 * std::sin(std::numbers::pi / n));
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / n;
        ring.atoms.push_back(
            structure.addAtom(symbols[i], centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)));
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        ring.bonds.push_back(structure.addBond(ring.atoms[i], ring.atoms[(i + 1) % symbols.size()], types[i]));
    }
    return ring;
}

// A new structure holding one ring.
inline DrawnRing drawRing(const std::vector<std::string>& symbols, const std::vector<core::BondType>& types)
{
    DrawnRing drawn;
    RingIds ids = addRing(drawn.structure, symbols, types);
    drawn.atoms = std::move(ids.atoms);
    drawn.bonds = std::move(ids.bonds);
    return drawn;
}

// Benzene drawn with alternating bonds, starting with a single bond.
inline DrawnRing kekuleBenzene()
{
    using enum core::BondType;
    return drawRing({"C", "C", "C", "C", "C", "C"}, {Single, Double, Single, Double, Single, Double});
}

// Benzene drawn with the aromatic bond tool.
inline DrawnRing aromaticBenzene()
{
    return drawRing({"C", "C", "C", "C", "C", "C"}, std::vector<core::BondType>(6, core::BondType::Aromatic));
}

// Pyrrole drawn with aromatic bonds and no hydrogen on the nitrogen (atoms[0]).
inline DrawnRing pyrroleWithoutHydrogen()
{
    return drawRing({"N", "C", "C", "C", "C"}, std::vector<core::BondType>(5, core::BondType::Aromatic));
}

// Pyrrole drawn with alternating bonds and no hydrogen on the nitrogen (atoms[0]),
// which sits between the two single bonds.
inline DrawnRing kekulePyrroleWithoutHydrogen()
{
    using enum core::BondType;
    return drawRing({"N", "C", "C", "C", "C"}, {Single, Double, Single, Double, Single});
}

// A ring drawn with the given bonds in which the atoms marked in `carbonyls` carry
// a double-bonded oxygen, as uracil (N, C, N, C, C, C with carbonyls at 1 and 3) is
// drawn. No hydrogen is drawn anywhere.
inline DrawnRing ringWithCarbonyls(const std::vector<std::string>& symbols,
                                   const std::vector<core::BondType>& types,
                                   const std::vector<std::size_t>& carbonyls)
{
    DrawnRing ring = drawRing(symbols, types);
    for (const std::size_t position : carbonyls) {
        const core::AtomRecord& carbon = *ring.structure.findAtom(ring.atoms[position]);
        const core::AtomId oxygen = ring.structure.addAtom("O", carbon.x * 1.8, carbon.y * 1.8);
        ring.structure.addBond(carbon.id, oxygen, core::BondType::Double);
    }
    return ring;
}

// Cyclohexane: a ring that perception must leave alone.
inline DrawnRing cyclohexane()
{
    return drawRing({"C", "C", "C", "C", "C", "C"}, std::vector<core::BondType>(6, core::BondType::Single));
}

struct DrawnStar {
    core::Structure structure;
    core::AtomId centre = 0;
    std::vector<core::AtomId> ligands;  // evenly spread around the centre, first one up
    std::vector<core::BondId> bonds;    // bonds[i] runs from the centre to ligands[i]
};

// A centre atom bonded to each ligand, e.g. a carbon with five single bonds.
inline DrawnStar drawStar(const std::string& centre, const std::vector<std::string>& ligands,
                          const std::vector<core::BondType>& types)
{
    DrawnStar star;
    star.centre = star.structure.addAtom(centre, 0.0, 0.0);
    for (std::size_t i = 0; i < ligands.size(); ++i) {
        const double angle = -std::numbers::pi / 2.0 +
                             2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(ligands.size());
        star.ligands.push_back(
            star.structure.addAtom(ligands[i], kBondLength * std::cos(angle), kBondLength * std::sin(angle)));
        star.bonds.push_back(star.structure.addBond(star.centre, star.ligands.back(), types[i]));
    }
    return star;
}

// A star whose centre has the given charge and, if given, a pinned hydrogen count,
// perceived.
inline DrawnStar drawChargedStar(const std::string& centre, const std::vector<std::string>& ligands,
                                 const std::vector<core::BondType>& types, int charge,
                                 std::optional<unsigned> hydrogens = std::nullopt)
{
    DrawnStar star = drawStar(centre, ligands, types);
    core::AtomPropertyOverrides overrides;
    overrides.charge = charge;
    overrides.implicitHCount = hydrogens;
    star.structure.applyAtomPropertyOverrides(star.centre, overrides);
    core::perceiveAromaticity(star.structure);
    return star;
}

// Bromochlorofluoromethane: F straight up, Br lower right, Cl lower left, with the
// bond to Br drawn as the given type (a wedge gives R). Mirrored swaps Cl and Br
// across the vertical axis, which inverts the centre.
inline DrawnStar bromochlorofluoromethane(core::BondType bromineBond, bool mirrored = false)
{
    using enum core::BondType;
    DrawnStar star = drawStar("C", {"F", "Br", "Cl"}, {Single, bromineBond, Single});
    if (mirrored) {
        for (const core::AtomId ligand : star.ligands) {
            const core::AtomRecord& atom = star.structure.atoms.at(ligand);
            star.structure.moveAtom(ligand, -atom.x, atom.y);
        }
    }
    return star;
}

struct DrawnChain {
    core::Structure structure;
    std::vector<core::AtomId> atoms;
    std::vector<core::BondId> bonds;  // bonds[i] joins atoms[i] and atoms[i + 1]
};

// But-2-ene with its double bond horizontal: the methyl groups on opposite sides
// (E) or on the same side (Z).
inline DrawnChain but2ene(bool trans)
{
    DrawnChain chain;
    const double rise = kBondLength * std::sin(std::numbers::pi / 3.0);
    const double run = kBondLength / 2.0;
    const double positions[4][2] = {
        {-run, -rise}, {0.0, 0.0}, {kBondLength, 0.0}, {kBondLength + run, trans ? rise : -rise}};
    for (const auto& position : positions) {
        chain.atoms.push_back(chain.structure.addAtom("C", position[0], position[1]));
    }
    using enum core::BondType;
    const core::BondType types[] = {Single, Double, Single};
    for (std::size_t i = 0; i < 3; ++i) {
        chain.bonds.push_back(chain.structure.addBond(chain.atoms[i], chain.atoms[i + 1], types[i]));
    }
    return chain;
}

// (E)-Pent-3-en-2-ol: atoms C1, C2, C3, C4, C5, O; the double bond C3=C4 is
// bonds[2]. C2 is an R centre marked by a wedge from C2 to the oxygen, or from C2
// to the alkene carbon C3.
inline DrawnChain pentenolWithWedge(bool wedgeToAlkene)
{
    DrawnChain chain;
    const double rise = kBondLength * std::sin(std::numbers::pi / 3.0);
    const double run = kBondLength / 2.0;
    const double positions[6][2] = {
        {-run - kBondLength, -rise}, {-run, -rise}, {0.0, 0.0}, {kBondLength, 0.0}, {kBondLength + run, rise},
        {-run, -rise - kBondLength}};
    const char* const symbols[] = {"C", "C", "C", "C", "C", "O"};
    for (std::size_t i = 0; i < 6; ++i) {
        chain.atoms.push_back(chain.structure.addAtom(symbols[i], positions[i][0], positions[i][1]));
    }
    using enum core::BondType;
    const auto& a = chain.atoms;
    chain.bonds = {chain.structure.addBond(a[0], a[1], Single),
                   chain.structure.addBond(a[1], a[2], wedgeToAlkene ? Wedge : Single),
                   chain.structure.addBond(a[2], a[3], Double), chain.structure.addBond(a[3], a[4], Single),
                   chain.structure.addBond(a[1], a[5], wedgeToAlkene ? Single : Wedge)};
    return chain;
}

// Calls `visit` with each ring of minSize to maxSize atoms drawn aromatic, with one
// element at its first atom, charged -1 to +1, and one across from it, for every
// pair of the given elements; perceived, with a description.
inline void forEachChargedAromaticRing(const std::vector<std::string>& elements, std::size_t minSize,
                                       std::size_t maxSize,
                                       const std::function<void(core::Structure&, const std::string&)>& visit)
{
    for (std::size_t size = minSize; size <= maxSize; ++size) {
        for (const std::string& first : elements) {
            for (const std::string& opposite : elements) {
                for (int charge = -1; charge <= 1; ++charge) {
                    std::vector<std::string> symbols(size, "C");
                    symbols.front() = first;
                    symbols[size / 2] = opposite;
                    DrawnRing ring =
                        drawRing(symbols, std::vector<core::BondType>(size, core::BondType::Aromatic));
                    core::AtomPropertyOverrides overrides;
                    overrides.charge = charge;
                    ring.structure.applyAtomPropertyOverrides(ring.atoms.front(), overrides);
                    core::perceiveAromaticity(ring.structure);
                    visit(ring.structure, std::to_string(size) + "-ring of " + first + " and " + opposite +
                                              ", charge " + std::to_string(charge));
                }
            }
        }
    }
}

}  // namespace test_support
