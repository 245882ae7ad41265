#pragma once

// Small structures drawn in code, shared by the core's tests: rings as a user draws
// them on the canvas (bond length 70, y down).

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/structure.h"

namespace core::fixtures {

constexpr double kBondLength = 70.0;

struct DrawnRing {
    Structure structure;
    std::vector<AtomId> atoms;  // in ring order
    std::vector<BondId> bonds;  // bonds[i] joins atoms[i] and atoms[i + 1] (cyclically)
};

// A regular polygon of the given atoms, closed by bonds of the given types.
inline DrawnRing drawRing(const std::vector<std::string>& symbols,
                          const std::vector<BondType>& types, double centreX = 0.0,
                          double centreY = 0.0) {
    DrawnRing ring;
    const auto n = static_cast<double>(symbols.size());
    const double radius = kBondLength / (2.0 * std::sin(std::numbers::pi / n));
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / n;
        ring.atoms.push_back(ring.structure.addAtom(symbols[i], centreX + radius * std::cos(angle),
                                                    centreY + radius * std::sin(angle)));
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        ring.bonds.push_back(ring.structure.addBond(
            ring.atoms[i], ring.atoms[(i + 1) % symbols.size()], types[i]));
    }
    return ring;
}

// Benzene drawn with alternating bonds, starting with a single bond.
inline DrawnRing kekuleBenzene() {
    using enum BondType;
    return drawRing({"C", "C", "C", "C", "C", "C"}, {Single, Double, Single, Double, Single, Double});
}

// Benzene drawn with the aromatic bond tool.
inline DrawnRing aromaticBenzene() {
    return drawRing({"C", "C", "C", "C", "C", "C"}, std::vector<BondType>(6, BondType::Aromatic));
}

// Pyrrole drawn with aromatic bonds and no hydrogen on the nitrogen (atoms[0]).
inline DrawnRing pyrroleWithoutHydrogen() {
    return drawRing({"N", "C", "C", "C", "C"}, std::vector<BondType>(5, BondType::Aromatic));
}

// Pyrrole drawn with alternating bonds and no hydrogen on the nitrogen (atoms[0]),
// which sits between the two single bonds.
inline DrawnRing kekulePyrroleWithoutHydrogen() {
    using enum BondType;
    return drawRing({"N", "C", "C", "C", "C"}, {Single, Double, Single, Double, Single});
}

// Cyclohexane: a ring that perception must leave alone.
inline DrawnRing cyclohexane() {
    return drawRing({"C", "C", "C", "C", "C", "C"}, std::vector<BondType>(6, BondType::Single));
}

}  // namespace core::fixtures
