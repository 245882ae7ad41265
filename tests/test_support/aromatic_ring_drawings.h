#pragma once

// Rings drawn with aromatic bonds, as parsed atoms and bonds; documentFromParsed
// puts them on a canvas, where perception keeps a ring with no Kekulé form
// aromatic as drawn.

#include "core/document/parsed_structure.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// One atom per symbol on a circle, bonded in order and the last to the first;
// `charges` gives the first atoms' charges, `across` adds aromatic bonds across
// the ring by atom index.
inline core::ParsedStructure
aromaticRingDrawing(const std::vector<std::string>& symbols, const std::vector<int>& charges = {},
                    const std::vector<std::pair<std::size_t, std::size_t>>& across = {})
{
    core::ParsedStructure ring;
    const double count = static_cast<double>(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / count;
        core::AtomPropertyOverrides overrides;
        if (i < charges.size() && charges[i] != 0) {
            overrides.charge = charges[i];
        }
        ring.atoms.push_back({symbols[i], 1.5 * std::cos(angle), 1.5 * std::sin(angle), overrides});
        ring.bonds.push_back({i, (i + 1) % symbols.size(), core::BondType::Aromatic});
    }
    for (const auto& [begin, end] : across) {
        ring.bonds.push_back({begin, end, core::BondType::Aromatic});
    }
    return ring;
}

}  // namespace test_support
