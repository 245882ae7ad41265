/*
 * Tests formulaHeavyAtomCount, which reads an InChI's formula layer and counts its non-hydrogen
 * atoms. It gives nullopt where there is no well-formed formula. Counts that overflow stay large
 * instead of wrapping.
 */
#include "formats/inchi/inchi_formula.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

TEST(InchiFormula, CountsTheAtomsOtherThanHydrogen)
{
    struct Case {
        const char* inchi;
        std::optional<std::size_t> atoms;
    };
    // A multiplier counts each copy: 2C2H4O2 gives 8. H2 gives 0, not nullopt.
    const Case cases[] = {
        {"InChI=1S/C6H6/c1-2-4-6-5-3-1/h1-6H", 6},
        {"InChI=1S/C2H4O2.Na/c1-2(3)4;/h1H3,(H,3,4);/q;+1/p-1", 5},
        {"InChI=1S/2ClH.Zn/h2*1H;/q;;+2/p-2", 3},
        {"InChI=1S/2C2H4O2/c2*1-2(3)4/h2*1H3,(H,3,4)", 8},
        {"InChI=1S/H2O/h1H2", 1},
        {"InChI=1S/H2/h1H", 0},
        {"InChI=1S/Xe", 1},
        {"InChI=1S/C12H22O11", 23},
        {"InChI=1/ClH/h1H", 1},
        {"InChI=1S//", std::nullopt},
        {"InChI=1S", std::nullopt},
        {"InChI=1S/c1ccccc1", std::nullopt},
        {"InChI=1S/C6H6..", std::nullopt},
        {"InChI=1S/C-6", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inchi);
        EXPECT_EQ(formats_inchi::formulaHeavyAtomCount(c.inchi), c.atoms);
    }
}

TEST(InchiFormula, AbsurdCountsDoNotWrapAround)
{
    // Twenty-digit counts exceed the range of a 64-bit size_t.
    const auto atoms = formats_inchi::formulaHeavyAtomCount("InChI=1S/99999999999999999999C99999999999999999999");
    ASSERT_TRUE(atoms);
    EXPECT_GT(*atoms, std::size_t{1} << 60);
}

}  // namespace
