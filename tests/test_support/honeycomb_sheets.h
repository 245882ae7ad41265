#pragma once

// A graphene-like sheet: one fused system of hexagons drawn in a Kekulé form, the
// largest single ring system a drawing holds. Turning an inner carbon into a
// nitrogen (or a cation) leaves it an odd number of atoms that need a double bond,
// so it has no Kekulé form at all.

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/model/scene_units.h"
#include "core/model/structure.h"

namespace test_support {

struct HoneycombSheet {
    std::vector<core::AtomId> atoms;  // row by row
    core::AtomId innerAtom = 0;       // a three-bonded carbon at the middle
};

// A sheet of `rows` zigzag rows of `columns` carbons each, about rows x columns
// atoms. Atom (r, c) bonds to (r, c + 1), and to (r + 1, c) where r + c is even:
// with an even number of rows and an odd number of columns every atom lies in a
// hexagon. Double bonds pair each row's atoms 1-2, 3-4 and so on, and the first
// atoms of rows 2k and 2k + 1 with each other.
inline HoneycombSheet drawHoneycombSheet(core::Structure& structure, int rows, int columns)
{
    using enum core::BondType;
    constexpr double kBond = core::kSceneBondLength;
    const double halfWidth = kBond * std::sqrt(3.0) / 2;
    HoneycombSheet sheet;
    const auto at = [&](int r, int c) {
        return sheet
            .atoms[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const double raised = (r + c) % 2 == 0 ? kBond / 2 : 0.0;
            sheet.atoms.push_back(structure.addAtom("C", c * halfWidth, -(r * 1.5 * kBond + raised)));
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            structure.addBond(at(r, c), at(r, c + 1), c % 2 == 1 ? Double : Single);
        }
        for (int c = 0; r + 1 < rows && c < columns; ++c) {
            if ((r + c) % 2 == 0) {
                structure.addBond(at(r, c), at(r + 1, c), c == 0 && r % 2 == 0 ? Double : Single);
            }
        }
    }
    const int middleRow = rows / 2;
    const int middleColumn = columns / 2;
    sheet.innerAtom = at(middleRow, middleColumn);
    return sheet;
}

// The sheet of about `atomCount` atoms, twice as many columns as rows.
inline HoneycombSheet drawHoneycombSheet(core::Structure& structure, int atomCount)
{
    int rows = 2 * static_cast<int>(std::lround(std::sqrt(atomCount / 2.0) / 2));
    rows = rows < 2 ? 2 : rows;
    int columns = atomCount / rows;
    columns += columns % 2 == 0 ? 1 : 0;
    return drawHoneycombSheet(structure, rows, columns);
}

}  // namespace test_support
