/*
 * Tests the element table: it has 118 rows ordered by atomic number from hydrogen to oganesson,
 * every call returns one shared object, and symbol lookup matches case exactly and accepts no
 * wildcard.
 */
#include "core/model/element_table.h"

#include <gtest/gtest.h>

namespace {

TEST(ElementTable, HoldsOneRowPerAtomicNumberFromHydrogenToOganesson)
{
    const auto& table = core::elementTable();
    ASSERT_EQ(table.size(), 118u);
    EXPECT_EQ(table.front().symbol, "H");
    EXPECT_EQ(table.front().name, "Hydrogen");
    // Index 5 is carbon, atomic number 6, because hydrogen, number 1, sits at index 0.
    EXPECT_EQ(table[5].symbol, "C");
    EXPECT_EQ(table[5].name, "Carbon");
    EXPECT_EQ(table.back().symbol, "Og");
    EXPECT_EQ(table.back().name, "Oganesson");
}

TEST(ElementTable, IsBuiltOnce)
{
    EXPECT_EQ(&core::elementTable(), &core::elementTable());
}

TEST(ElementTable, KnowsSymbolsExactlyAsWritten)
{
    struct Case {
        const char* symbol;
        bool known;
    };
    const Case cases[] = {{"C", true}, {"Cl", true},  {"Og", true}, {"*", false},
                          {"", false}, {"cl", false}, {"Xx", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(core::isKnownElementSymbol(c.symbol), c.known);
    }
}

}  // namespace
