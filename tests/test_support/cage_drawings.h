#pragma once

// Cages with more independent rings than atoms, as the skeletons of boranes and
// carboranes have: parsed atoms and bonds in the layout's units (bonds about 1.5
// long, y down).

#include "core/document/parsed_structure.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace test_support {

// Five carbons each bonded to the other four: 5 atoms, 10 bonds, 6 rings.
inline core::ParsedStructure completeGraphOfFiveCarbons()
{
    core::ParsedStructure parsed;
    for (int i = 0; i < 5; ++i) {
        const double angle = -std::numbers::pi / 2.0 + 2.0 * std::numbers::pi * i / 5.0;
        parsed.atoms.push_back({"C", 1.5 * std::cos(angle), 1.5 * std::sin(angle), {}});
    }
    for (std::size_t a = 0; a < 5; ++a) {
        for (std::size_t b = a + 1; b < 5; ++b)
            parsed.bonds.push_back({a, b, core::BondType::Single});
    }
    return parsed;
}

// The B12 icosahedron of the boranes and carboranes drawn without its hydrogens:
// 12 borons, each bonded to five, 30 bonds, 19 rings. Drawn in perspective, so
// that no two atoms share a position.
inline core::ParsedStructure boronIcosahedron()
{
    constexpr double phi = std::numbers::phi;
    std::array<std::array<double, 3>, 12> corners{};
    std::size_t next = 0;
    for (const double s : {-1.0, 1.0}) {
        for (const double t : {-phi, phi}) {
            corners[next++] = {0.0, s, t};
            corners[next++] = {s, t, 0.0};
            corners[next++] = {t, 0.0, s};
        }
    }
    // Corners two apart are the icosahedron's edges; 0.75 makes them 1.5.
    constexpr double kScale = 0.75;
    constexpr double kEye = 6.0;
    core::ParsedStructure parsed;
    for (const auto& [x, y, z] : corners) {
        const double depth = kEye / (kEye - z);
        parsed.atoms.push_back({"B", kScale * x * depth, kScale * y * depth, {}});
    }
    for (std::size_t a = 0; a < corners.size(); ++a) {
        for (std::size_t b = a + 1; b < corners.size(); ++b) {
            double squared = 0.0;
            for (std::size_t k = 0; k < 3; ++k)
                squared += (corners[a][k] - corners[b][k]) * (corners[a][k] - corners[b][k]);
            if (std::abs(squared - 4.0) < 1e-9)
                parsed.bonds.push_back({a, b, core::BondType::Single});
        }
    }
    return parsed;
}

}  // namespace test_support
