#pragma once

// A large drawing as a chemist builds it: naphthalenes drawn Kekulé, ten per row on
// the grid of the drawing, each linked to the previous one by a single bond, so the
// whole drawing is one ring-rich fragment (the ring search's worst case).

#include "core/model/scene_units.h"
#include "core/model/structure.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace bench {

struct NaphthaleneChain {
    // Pairs of atoms in neighbouring units whose new bond closes a ring.
    std::vector<std::pair<core::AtomId, core::AtomId>> ringClosures;
    // Every bond inside a naphthalene, in drawing order.
    std::vector<core::BondId> ringBonds;
};

inline NaphthaleneChain drawNaphthaleneChain(core::Structure& structure, int atomCount)
{
    using enum core::BondType;
    constexpr int kUnitsPerRow = 10;
    constexpr double kUnitSpacing = 280.0;
    constexpr double kBond = core::kSceneBondLength;
    constexpr double h = kBond * 0.8660254037844386;  // half the width of a hexagon
    constexpr std::array<std::pair<double, double>, 10> kCorners{{
        {0, -kBond},
        {h, -kBond / 2},
        {h, kBond / 2},
        {0, kBond},
        {-h, kBond / 2},
        {-h, -kBond / 2},
        {2 * h, -kBond},
        {3 * h, -kBond / 2},
        {3 * h, kBond / 2},
        {2 * h, kBond},
    }};
    constexpr std::array<std::tuple<int, int, core::BondType>, 11> kBonds{{
        {0, 1, Double},
        {1, 2, Single},
        {2, 3, Double},
        {3, 4, Single},
        {4, 5, Double},
        {5, 0, Single},
        {1, 6, Single},
        {6, 7, Double},
        {7, 8, Single},
        {8, 9, Double},
        {9, 2, Single},
    }};
    NaphthaleneChain chain;
    std::array<core::AtomId, 10> previous{};
    for (int unit = 0; unit < atomCount / 10; ++unit) {
        const double x0 = (unit % kUnitsPerRow) * kUnitSpacing;
        const double y0 = (unit / kUnitsPerRow) * kUnitSpacing;
        std::array<core::AtomId, 10> atoms{};
        for (std::size_t i = 0; i < kCorners.size(); ++i)
            atoms[i] = structure.addAtom("C", x0 + kCorners[i].first, y0 + kCorners[i].second);
        for (const auto& [a, b, type] : kBonds)
            chain.ringBonds.push_back(
                structure.addBond(atoms[static_cast<std::size_t>(a)], atoms[static_cast<std::size_t>(b)], type));
        if (unit > 0) {
            structure.addBond(previous[8], atoms[5], Single);
            chain.ringClosures.emplace_back(previous[9], atoms[4]);
        }
        previous = atoms;
    }
    return chain;
}

}  // namespace bench
