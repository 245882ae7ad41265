/*
 * Tests core::isWellFormedInchi, which must accept InChI strings as the InChI library writes them,
 * both standard and non-standard. It must reject text that breaks InChI's grammar or that, by each
 * case's own description, the library would misread or be hurt by. Acceptance tests loop over the
 * shared reference table and literal strings. Rejection tests pair each string with a short fault
 * description used as the trace, and they stream the string itself when an expectation fails.
 */
#include "core/inchi/inchi_syntax.h"

#include "tests/test_support/inchi_reference_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every entry of the shared reference table must pass; the bridge tests use the same table.
TEST(InchiSyntax, AcceptsStandardInchisAsTheLibraryWritesThem)
{
    for (const auto& c : test_support::kInchiReferenceCases) {
        SCOPED_TRACE(c.inchi);
        EXPECT_TRUE(core::isWellFormedInchi(c.inchi));
    }
}

// Covers the plain 1 version, fixed-hydrogen /f layers, multiplied components such as 2ClH, and
// strings holding only a proton layer or only hydrogens.
TEST(InchiSyntax, AcceptsNonStandardAndUnusualLayouts)
{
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

TEST(InchiSyntax, AcceptsNonStandardInchisAsTheLibraryWritesThem)
{
    // Written by the InChI library's own program (1.03) with fixed hydrogens,
    // reconnected metals and the other non-standard options.
    const char* const texts[] = {
        "InChI=1/ClH.Co.5H2N/h1H;;5*1H2/q;+9;5*-1/p-1/fCl.Co.5H2N/h1h;;;;;;/q-1;6m/rClCoH10N5/c1-2(3,4,5,6)7/h3-7H2/q+3",
        "InChI=1/C6H15N.C2H2O4/c1-2-3-4-5-6-7;3-1(4)2(5)6/h2-7H2,1H3;(H,3,4)(H,5,6)/fC6H16N.C2HO4/h7H;3H/q+1;-1",
        "InChI=1/2ClH.2H2N.Pt/h2*1H;2*1H2;/q;;2*-1;+4/p-2/f2Cl.2H2N.Pt/h2*1h;;;/q2*-1;3m/rCl2H4N2Pt/c1-5(2,3)4/h3-4H2",
        "InChI=1/C6H5.ClH.Hg/c1-2-4-6-5-3-1;;/h1-5H;1H;/q;;+1/p-1/fC6H5.Cl.Hg/h;1h;/q;-1;m/rC6H5ClHg/c7-8-6-4-2-1-3-5-6/h1-5H",
        "InChI=1/C4H9O2.ClH.Zn/c1-3(5)4(2)6;;/h3-5H,1-2H3;1H;/q-1;;+2/p-1/t3-,4+;;/m0../s1/fC4H9O2.Cl.Zn/h;1h;/qm;-1;m/"
        "rC4H9ClO2Zn/c1-3(6)4(2)7-8-5/h3-4,6H,1-2H3/t3-,4+/m0/s1",
        "InChI=1/C5.Fe/c1-2-4-5-3-1;/rC5Fe/c1-2-4-5-3(1)6(1,2,4)5",
        "InChI=1/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m1/s1/i/hD/f/h5H/i5D",
        "InChI=1/2C5H5NO.H2O/c2*7-5-3-1-2-4-6-5;/h2*1-4H,(H,6,7);1H2/i/hD/f/h7H;6H;/i;;1D",
        "InChI=1/C4H8N2/c1-2-3-4(5)6/h2-3H,1H3,(H3,5,6)/b3-2+/f/h5H,6H2/b3-2+,5-4?",
        "InChI=1/C2H5NO2/c3-1-2(4)5/h1,3H2,(H,4,5)/i1D/t1?/f/h4H",
        "InChI=1/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/s3/i1+1/f/h5H",
        "InChI=1/C2H2O4.2K/c3-1(4)2(5)6;;/h(H,3,4)(H,5,6);;/q;2*+1/p-2/fC2O4.2K/q-2;2m",
        "InChI=1/CH3.Li/h1H3;/rCH3Li/c1-2/h1H3",
        // Perchloric acid drawn with a doubly charged chlorine: a mobile group that
        // holds two negative charges.
        "InChI=1/ClHO4/c2-1(3,4)5/h(H-2,2,3,4,5)/f/h2H",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(core::isWellFormedInchi(text));
    }
}

TEST(InchiSyntax, RejectsLayersThatHurtTheLibrary)
{
    // Puts the count in front of a lone N, so 1024 gives "InChI=1S/1024N"; the last check of this
    // test accepts 1023, so 1024 is the first count refused.
    const auto manyAtoms = [](int count) { return "InChI=1S/" + std::to_string(count) + "N"; };
    struct Case {
        std::string text;
        const char* fault;
    };
    // Each case repeats or misorders a layer, or exceeds the atom limit. The first two cases show
    // that a repeated /r layer is refused whether or not the second copy differs in size, and that
    // an /r layer of 1024 atoms is refused just like a main formula of 1024.
    const Case cases[] = {
        {"InChI=1S/N/rN/r1025N", "a second reconnected layer, larger than the first"},
        {"InChI=1S/N/rN/rN", "a second reconnected layer"},
        {"InChI=1/C2H6O/c1-2-3/h3H,2H2,1H3/c1-2-3", "a second connection layer"},
        {"InChI=1/C2H6O/c1-2-3/h3H,2H2,1H3/h3H,2H2,1H3", "a second hydrogen layer outside the isotopic one"},
        {"InChI=1/CH4O/c1-2/h2H,1H3/i1D3/i1D3", "a second isotopic layer outside the fixed-hydrogen one"},
        {"InChI=1/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/f/h5H/f/h5H", "a second fixed-hydrogen layer"},
        {"InChI=1/C3H7NO2/c1-2(4)3(5)6/t2-/c1-2(4)3(5)6", "connections after stereo"},
        {"InChI=1/CH4O/c1-2/h2H,1H3/s1/m0", "a stereo flag before its parity"},
        {"InChI=1/C6H15N.C2H2O4/c1-2-3-4-5-6-7;3-1(4)2(5)6/fC6H16N.C2HO4/h;7H",
         "a fixed-hydrogen atom beyond its own component"},
        {"InChI=1/ClH.Co.5H2N/h1H;;5*1H2/fCl.Co.5H2N/q-1;7m", "more repeated charges than components"},
        {manyAtoms(1024), "more atoms than the library takes"},
        {"InChI=1S/N/r1024N", "a reconnected layer of more atoms than the library takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_FALSE(core::isWellFormedInchi(c.text)) << c.text;
    }
    // Boundary partner of manyAtoms(1024): one atom fewer passes, so the accepted range ends at
    // 1023 atoms.
    EXPECT_TRUE(core::isWellFormedInchi(manyAtoms(1023)));
}

TEST(InchiSyntax, RejectsTextTheLibraryWouldMisread)
{
    // Builds a carbon chain whose branch lists atoms 2 to 22, so atom 1 gets 21 neighbours; the
    // loop adds 3 through 22 after the 2 already written.
    std::string overcrowdedAtom = "InChI=1S/C22/c1(2";
    for (int atom = 3; atom <= 22; ++atom) {
        overcrowdedAtom += "," + std::to_string(atom);
    }
    overcrowdedAtom += ")";
    struct Case {
        std::string text;
        const char* fault;
    };
    // Spans prefix and version, stray spaces, empty and unknown layers, and element and atom-count
    // checks. It also covers connection-table consistency: missing, out-of-range, repeated or self
    // bonds, dangling bonds and unclosed branches. The rest are hydrogen and mobile-group entries,
    // charge signs, stereo references, and a fixed-hydrogen formula whose atoms differ from the
    // main one.
    const Case cases[] = {
        {"", "no prefix"},
        {"InChI=", "no version"},
        {"InChI=1S/", "nothing after the prefix"},
        {"InChI=1S//", "an empty first layer"},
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
    // The trace gives the fault description, and the streamed text gives the exact string, which
    // matters for strings built in code such as overcrowdedAtom.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_FALSE(core::isWellFormedInchi(c.text)) << c.text;
    }
}

}  // namespace
