#pragma once

// Drawings for the InChI tests, as parsed atoms and bonds; documentFromParsed
// puts them on a canvas.

#include "core/document/parsed_structure.h"
#include "tests/test_support/parsed_documents.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

// A centre (atom 0) with its ligands spread evenly around it, the first straight
// up; bond i joins the centre to ligand i with the given kind.
inline core::ParsedStructure starDrawing(const std::string& centre, const std::vector<std::string>& ligands,
                                         const std::vector<core::BondType>& kinds)
{
    core::ParsedStructure parsed;
    parsed.atoms.push_back({centre, 0.0, 0.0, {}});
    for (std::size_t i = 0; i < ligands.size(); ++i) {
        const double angle = -std::numbers::pi / 2.0 +
                             2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(ligands.size());
        parsed.atoms.push_back({ligands[i], 1.5 * std::cos(angle), 1.5 * std::sin(angle), {}});
        parsed.bonds.push_back({0, i + 1, kinds.at(i)});
    }
    return parsed;
}

// A straight chain of single-bonded carbons.
inline core::ParsedStructure carbonChainDrawing(std::size_t length)
{
    core::ParsedStructure parsed;
    for (std::size_t i = 0; i < length; ++i) {
        parsed.atoms.push_back({"C", 1.5 * static_cast<double>(i), 0.0, {}});
        if (i > 0) {
            parsed.bonds.push_back({i - 1, i, core::BondType::Single});
        }
    }
    return parsed;
}

// The parts side by side as one drawing, each 10 units right of the one before.
inline core::ParsedStructure sideBySide(const std::vector<core::ParsedStructure>& parts)
{
    core::ParsedStructure joined;
    double shift = 0.0;
    for (const auto& part : parts) {
        const auto offset = joined.atoms.size();
        for (auto atom : part.atoms) {
            atom.x += shift;
            joined.atoms.push_back(atom);
        }
        for (const auto& bond : part.bonds) {
            joined.bonds.push_back({bond.begin + offset, bond.end + offset, bond.kind});
        }
        shift += 10.0;
    }
    return joined;
}

}  // namespace test_support
