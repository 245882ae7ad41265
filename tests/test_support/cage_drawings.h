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

// A carbon wedged to a fluorine between two boron clusters: a vertex of the B12
// icosahedron and the apex of a B6 pentagonal pyramid. Both borons bear five
// borons, so the stereo labeller's rule 1a ties them at first and ranks the
// icosahedron's paths among themselves, which tie sphere after sphere.
inline core::ParsedStructure carbonWedgedBetweenBoronCages()
{
    core::ParsedStructure parsed = boronIcosahedron();
    std::uint64_t vertex = 0;
    for (std::uint64_t atom = 1; atom < parsed.atoms.size(); ++atom) {
        if (parsed.atoms[atom].x > parsed.atoms[vertex].x) {
            vertex = atom;
        }
    }
    const double x = parsed.atoms[vertex].x;
    const std::uint64_t centre = parsed.atoms.size();
    parsed.atoms.push_back({"C", x + 1.5, 0.3, {}});
    parsed.atoms.push_back({"F", x + 1.5, -1.2, {}});
    parsed.atoms.push_back({"B", x + 3.0, 0.0, {}});
    parsed.bonds.push_back({centre, vertex, core::BondType::Single});
    parsed.bonds.push_back({centre, centre + 1, core::BondType::Wedge});
    parsed.bonds.push_back({centre, centre + 2, core::BondType::Single});
    const std::uint64_t ring = parsed.atoms.size();
    for (std::uint64_t i = 0; i < 5; ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / 5.0;
        parsed.atoms.push_back({"B", x + 5.0 + 1.3 * std::cos(angle), 1.3 * std::sin(angle) + 0.1 * i, {}});
        parsed.bonds.push_back({centre + 2, ring + i, core::BondType::Single});
        parsed.bonds.push_back({ring + i, ring + (i + 1) % 5, core::BondType::Single});
    }
    return parsed;
}

}  // namespace test_support
