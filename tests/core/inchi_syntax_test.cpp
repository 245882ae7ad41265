/*
 * Checks core::isWellFormedInchi from both sides. Every reference InChI in the shared cases and a
 * short list of non-standard layouts must pass. A table of texts, each tagged with the one fault
 * it carries, must fail. Each case is traced on its own, so a regression points at a single text.
 */
#include "core/inchi_syntax.h"

#include "tests/core/inchi_reference_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InchiSyntax, AcceptsStandardInchisAsTheLibraryWritesThem)
{
    for (const auto& c : test_support::kInchiReferenceCases) {
        SCOPED_TRACE(c.inchi);
        EXPECT_TRUE(core::isWellFormedInchi(c.inchi));
    }
}

TEST(InchiSyntax, AcceptsNonStandardAndUnusualLayouts)
{
    // These texts use the non-standard "1/" version and the /f, /i, /q and /p layers. They include
    // a text that is only a /p layer and one with no /c layer at all.
    const char* const texts[] = {
        "InChI=1/C2H6O/c1-2-3/h3H,2H2,1H3",
        "InChI=1/C5H9NO2/c7-5(8)4-2-1-3-6-4/h4,6H,1-3H2,(H,7,8)/t4-/m0/s1/f/h7H",
        "InChI=1/2ClH.Hg/h2*1H;/q;;+2/p-2/f2Cl.Hg/h2*1h;/q2*-1;m",
        "InChI=1/C6H8N.HI/c1-7-5-3-2-4-6-7;/h2-6H,1H3;1H/q+1;/p-1/fC6H8N.I/h;1h/qm;-1",
        "InChI=1/ClH.Na/h1H;/q;+1/p-1/i1+2;/fCl.Na/h1h;/q-1;m",
        "InChI=1S/p+1",
        "InChI=1S/H2/h1H",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(core::isWellFormedInchi(text));
    }
}

TEST(InchiSyntax, RejectsTextTheLibraryWouldMisread)
{
    // The over-crowded atom is built rather than written out. The loop appends ",3" through ",22"
    // after "c1(2", so atom 1's branch lists every other atom and atom 1 gets 21 bonds in one
    // connection layer.
    std::string overcrowdedAtom = "InChI=1S/C22/c1(2";
    for (int atom = 3; atom <= 22; ++atom) {
        overcrowdedAtom += "," + std::to_string(atom);
    }
    overcrowdedAtom += ")";
    // The text is a std::string so the built case can sit in the same table as the literals.
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"", "no prefix"},
        {"InChI=", "no version"},
        {"InChI=1S/", "nothing after the prefix"},
        {"InChI=2S/CH4/h1H4", "an unknown version"},
        {"InChI=1S/C2H4O2/c1-2(3)4 ", "a space"},
        {"InChI=1S/C2H4O2/c1-2(3)4//h1H3", "an empty layer"},
        {"InChI=1S/C2H4O2/c1-2(3)4/z1", "an unknown layer"},
        {"InChI=1S/Xx2H4", "an unknown element"},
        {"InChI=1S/C40000H80002", "more atoms than the library can number"},
        {"InChI=1S/C6H8O7.c7-3(8)1-6(13)2/h13H", "a formula component that is no formula"},
        {"InChI=1S/C2H4O2/c1-2(3)4;/h1H3,(H,3,4)", "connections for a component the formula lacks"},
        {"InChI=1S/C5H12/c5", "connections that leave atoms out"},
        {"InChI=1S/C2H4O2/c1-2(3)5", "a connection to an atom beyond the formula"},
        {"InChI=1S/C8H7N/c1-2-4-8-7(3-1)5-6-9-6/h1-6,9H", "a bond given twice"},
        {"InChI=1S/C2H4O2/c1-1(3)4-2", "a bond from an atom to itself"},
        {"InChI=1S/C2H4O2/c1-2(3-)4", "a bond to nothing"},
        {"InChI=1S/C2H4O2/c1-2(3,4", "an unclosed branch"},
        {overcrowdedAtom, "an atom with more bonds than the library has room for"},
        {"InChI=1S/C2H4O2/c1-2(3)4/h1H3,(H,3,9)", "hydrogens on an atom beyond the formula"},
        {"InChI=1S/H2O4S/c1-5(2,3)4/h(H2,1)", "a mobile group of one atom"},
        {"InChI=1S/C9H8O4/c1-6(10)13-8-5-3-2-4-7(8)9(11)12/h2-5H,,(H,11,12)", "an empty hydrogen entry"},
        {"InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4", "atoms without hydrogens"},
        {"InChI=1S/C2H4O2.Na/c1-2(3)4;/q;-+1", "a charge with two signs"},
        {"InChI=1S/C4H8/c1-3-4-2/b4+", "a double bond with one end"},
        {"InChI=1S/C3H7NO2/c1-2(4)3(5)6/t9-", "a stereocentre beyond the formula"},
        {"InChI=1/C2H4O2.Na/c1-2(3)4;/h1H3,(H,3,4);/q;+1/p-1/fC2H3O4.Na/q-1;m",
         "a fixed-hydrogen formula with other atoms than the main one"},
    };
    // Only rejection is checked, not which fault the checker finds. The fault names the case in
    // the trace, and the streamed text shows exactly what was accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_FALSE(core::isWellFormedInchi(c.text)) << c.text;
    }
}

}  // namespace
