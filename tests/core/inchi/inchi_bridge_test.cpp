#include "core/inchi/inchi_bridge.h"

#include "tests/test_support/inchi_reference_cases.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::unique_ptr<RDKit::RWMol> fromSmiles(const std::string& smiles)
{
    return std::unique_ptr<RDKit::RWMol>(RDKit::SmilesToMol(smiles));
}

void layOut(RDKit::RWMol& molecule)
{
    RDDepict::compute2DCoords(molecule);
}

void layOutAndWedge(RDKit::RWMol& molecule)
{
    RDDepict::compute2DCoords(molecule);
    RDKit::WedgeMolBonds(molecule, &molecule.getConformer());
}

// What an editor's drawing holds: coordinates and wedges, no perceived stereo.
void layOutWedgeAndForgetStereo(RDKit::RWMol& molecule)
{
    layOutAndWedge(molecule);
    for (auto* atom : molecule.atoms()) {
        atom->setChiralTag(RDKit::Atom::CHI_UNSPECIFIED);
    }
    for (auto* bond : molecule.bonds()) {
        bond->setStereo(RDKit::Bond::STEREONONE);
    }
}

void addHydrogens(RDKit::RWMol& molecule)
{
    RDKit::MolOps::addHs(molecule);
}

void addHydrogensLayOutAndWedge(RDKit::RWMol& molecule)
{
    RDKit::MolOps::addHs(molecule);
    layOutAndWedge(molecule);
}

// Wedges that contradict every chiral tag: the drawing must win.
void layOutWedgeAndInvertTags(RDKit::RWMol& molecule)
{
    layOutAndWedge(molecule);
    for (auto* atom : molecule.atoms()) {
        atom->invertChirality();
    }
}

std::unique_ptr<RDKit::RWMol> carbonChain(unsigned length)
{
    auto chain = std::make_unique<RDKit::RWMol>();
    for (unsigned i = 0; i < length; ++i) {
        chain->addAtom(new RDKit::Atom(6), false, true);
        if (i > 0) {
            chain->addBond(i - 1, i, RDKit::Bond::SINGLE);
        }
    }
    return chain;
}

bool succeeded(int returnCode)
{
    return returnCode == core::kInchiOkay || returnCode == core::kInchiWarning;
}

TEST(InchiBridge, StandardInchiAndKeyMatchTheReferenceProgram)
{
    for (const auto& c : test_support::kInchiReferenceCases) {
        SCOPED_TRACE(c.smiles);
        const auto molecule = fromSmiles(c.smiles);
        ASSERT_TRUE(molecule);

        const auto output = core::moleculeToInchi(*molecule);

        EXPECT_TRUE(succeeded(output.returnCode)) << output.message;
        EXPECT_EQ(output.inchi, c.inchi);
        EXPECT_EQ(core::inchiToInchiKey(output.inchi), c.inchiKey);
        EXPECT_EQ(output.auxInfo.rfind("AuxInfo=1/", 0), 0u);
    }
}

TEST(InchiBridge, DrawingsAndExplicitHydrogensGiveTheReferenceInchi)
{
    struct Route {
        const char* name;
        std::function<void(RDKit::RWMol&)> prepare;
    };
    const Route routes[] = {
        {"laid out and wedged", layOutAndWedge},
        {"drawing alone", layOutWedgeAndForgetStereo},
        {"wedges against inverted tags", layOutWedgeAndInvertTags},
        {"laid out without wedges", layOut},
        {"hydrogens as atoms", addHydrogens},
        {"hydrogens as atoms, laid out and wedged", addHydrogensLayOutAndWedge},
    };
    for (const auto& route : routes) {
        for (const auto& c : test_support::kInchiReferenceCases) {
            SCOPED_TRACE(std::string(route.name) + ": " + c.smiles);
            auto molecule = fromSmiles(c.smiles);
            ASSERT_TRUE(molecule);
            route.prepare(*molecule);

            EXPECT_EQ(core::moleculeToInchi(*molecule).inchi, c.inchi);
        }
    }
}

// A 2D layout draws an eight-membered ring as a polygon, which makes every ring
// double bond cis, so only the bond's own stereo can say trans.
TEST(InchiBridge, RingDoubleBondWithoutCoordinatesKeepsItsStereo)
{
    struct Case {
        const char* smiles;
        const char* inchi;
    };
    const Case cases[] = {
        {"C1CCC/C=C/CC1", "InChI=1S/C8H14/c1-2-4-6-8-7-5-3-1/h1-2H,3-8H2/b2-1+"},
        {"C1CCC/C=C\\CC1", "InChI=1S/C8H14/c1-2-4-6-8-7-5-3-1/h1-2H,3-8H2/b2-1-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smiles);
        EXPECT_EQ(core::moleculeToInchi(*fromSmiles(c.smiles)).inchi, c.inchi);

        const auto molecule = core::moleculeFromInchi(c.inchi);
        ASSERT_TRUE(molecule);
        EXPECT_EQ(RDKit::MolToSmiles(*molecule), RDKit::MolToSmiles(*fromSmiles(c.smiles)));
    }
}

TEST(InchiBridge, InchiToMoleculeToInchiGivesTheSameInchi)
{
    for (const auto& c : test_support::kInchiReferenceCases) {
        SCOPED_TRACE(c.inchi);
        const auto parsed = core::parseInchi(c.inchi);
        ASSERT_TRUE(parsed.molecule) << parsed.message;
        EXPECT_TRUE(succeeded(parsed.returnCode));

        EXPECT_EQ(core::moleculeToInchi(*parsed.molecule).inchi, c.inchi);
    }
}

TEST(InchiBridge, MoleculeFromInchiCarriesStereoIsotopesAndChargesAsRdkitReadsThem)
{
    struct Case {
        const char* inchi;
        const char* smiles;  // canonical SMILES of the expected molecule
    };
    const Case cases[] = {
        {"InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1", "C[C@H](N)C(=O)O"},
        {"InChI=1S/CHBrClF/c2-1(3)4/h1H/t1-/m0/s1", "F[C@H](Cl)Br"},
        {"InChI=1S/C7H8OS/c1-9(8)7-5-3-2-4-6-7/h2-6H,1H3/t9-/m1/s1", "C[S@@](=O)c1ccccc1"},
        {"InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3+", "C/C=C/C"},
        {"InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3-", "C/C=C\\C"},
        {"InChI=1S/C4H7F/c1-3-4(2)5/h3H,1-2H3/b4-3-", "C/C(F)=C/C"},
        {"InChI=1S/CH4O/c1-2/h2H,1H3/i1D3", "[2H]C([2H])([2H])O"},
        {"InChI=1S/H2O/h1H2/i/hD2", "[2H]O[2H]"},
        {"InChI=1S/CH4O/c1-2/h2H,1H3/i1+1", "[13CH3]O"},
        {"InChI=1S/ClH/h1H/i1+2", "[37ClH]"},
        {"InChI=1S/HI/h1H/i1-2", "[125IH]"},
        {"InChI=1S/Lr/i1+3", "[263Lr]"},
        {"InChI=1S/Rf/i1+6", "[267Rf]"},
        {"InChI=1S/C5H11NO2/c1-6(2,3)4-5(7)8/h4H2,1-3H3", "C[N+](C)(C)CC(=O)[O-]"},
        {"InChI=1S/C5H5/c1-2-4-5-3-1/h1-5H/q-1", "[cH-]1cccc1"},
        {"InChI=1S/C8H7N/c1-2-4-8-7(3-1)5-6-9-8/h1-6,9H", "c1ccc2[nH]ccc2c1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inchi);
        const auto molecule = core::moleculeFromInchi(c.inchi);
        ASSERT_TRUE(molecule);

        EXPECT_EQ(RDKit::MolToSmiles(*molecule), RDKit::MolToSmiles(*fromSmiles(c.smiles)));
    }
}

// The library restores a charged structure from its neutral form and the protons
// it records apart, and leaves some charges on atoms that then carry one bond too
// many for the chemistry library.
TEST(InchiBridge, ChargesTheLibraryLeavesOnAnOverfullAtomMoveWhereTheyBelong)
{
    struct Case {
        const char* inchi;
        const char* smiles;  // the molecule each InChI was written from
    };
    const Case cases[] = {
        // Rebuilt as CC(=O)[NH+]=N(C)(C)C.
        {"InChI=1S/C5H12N2O/c1-5(8)6-7(2,3)4/h1-4H3/p+1", "CC(=O)N[N+](C)(C)C"},
        // An oxime's pyridinium, rebuilt with the proton on the oxime's nitrogen and
        // the ring nitrogen double bonded to the oxime carbon.
        {"InChI=1S/C13H10N2O2/c16-12(11-7-3-1-4-8-11)13(14-17)15-9-5-2-6-10-15/h1-10H/p+1",
         "ON=C(C(=O)c1ccccc1)[n+]1ccccc1"},
        // Perchloric acid as the library writes its charge-separated drawing, with
        // and without fixed hydrogens, and with a doubly charged chlorine: rebuilt
        // with a cationic chlorine that keeps double bonds.
        {"InChI=1S/ClHO4/c2-1(3,4)5/h2H", "OCl(=O)(=O)=O"},
        {"InChI=1/ClHO4/c2-1(3,4)5/h2H", "OCl(=O)(=O)=O"},
        {"InChI=1/ClHO4/c2-1(3,4)5/h(H-2,2,3,4,5)/f/h2H", "OCl(=O)(=O)=O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inchi);
        const auto parsed = core::parseInchi(c.inchi);
        ASSERT_TRUE(parsed.molecule) << parsed.message;

        EXPECT_EQ(RDKit::MolToSmiles(*parsed.molecule), RDKit::MolToSmiles(*fromSmiles(c.smiles)));
        EXPECT_EQ(core::moleculeToInchi(*parsed.molecule).inchi,
                  core::moleculeToInchi(*fromSmiles(c.smiles)).inchi);
    }
}

TEST(InchiBridge, AnOverfullAtomWithNoChargeToMoveStillGivesNoMolecule)
{
    // A carbon with five methyls, which the InChI library writes with a warning
    // and rebuilds; no double bond to move a charge along.
    const auto parsed = core::parseInchi("InChI=1S/C6H15/c1-6(2,3,4)5/h1-5H3");

    EXPECT_FALSE(parsed.molecule);
    EXPECT_EQ(parsed.returnCode, core::kInchiOkay);
    EXPECT_FALSE(parsed.message.empty());
}

// The library rebuilds charges by its own rules, and where it cannot place one
// again it gives another structure with a mere warning (a nitrogen with -3 came
// back with -1 and a radical). A mass below 1 names no isotope at all. Each of
// these, written by the export of random drawings, gives no molecule.
TEST(InchiBridge, InchisTheLibraryRebuildsAsAnotherStructureGiveNoMolecule)
{
    const std::string chargesMoved =
        "The InChI library rebuilt another structure than this InChI describes: Problems/mismatches: Mobile-H( "
        "Charge(s): Do not match)";
    struct Case {
        const char* inchi;
        std::string message;
    };
    const Case cases[] = {
        {"InChI=1S/CH3N/c1-2/h1H3/q-3/i2-13", chargesMoved},
        {"InChI=1S/Cf.Cl2H2S2.H2O/c;1-3-4-2;/h;3-4H;1H2/q-1;-2;/i1-31;1-34;", chargesMoved},
        {"InChI=1S/ClH3P.H2/c1-2;/h1H,2H2;1H/q+2;/i1-64;", chargesMoved},
        {"InChI=1S/ClH.FH/h2*1H/p-1/i;1-19",
         "The InChI gives an atom of F the mass number 0, which no isotope has."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inchi);

        const auto parsed = core::parseInchi(c.inchi);

        EXPECT_FALSE(parsed.molecule);
        EXPECT_EQ(parsed.message, c.message);
    }
}

// A quinoid ring's two sides are alike but for the double bond at its far end, so
// the chemistry library finds neither exocyclic double bond to be stereo; the InChI
// states both. Each pair of sister strings whose signs are both turned names one
// molecule (the ring's two sides swap), which the library writes one way.
TEST(InchiBridge, QuinoidDoubleBondsKeepTheCisTransTheInchiStates)
{
    const std::string imine = "InChI=1S/C15H15N/c1-12(13-6-4-3-5-7-13)14-8-10-15(16-2)11-9-14/h3-11H,1-2H3";
    const std::string dye =
        "InChI=1S/C32H27N3/c1-23-22-26(16-21-31(23)33)32(24-12-17-29(18-13-24)34-27-8-4-2-5-9-27)25-14-19-"
        "30(20-15-25)35-28-10-6-3-7-11-28/h2-22,34H,33H2,1H3";
    struct Case {
        std::string inchi;
        std::string written;  // the library's own spelling of the same molecule
    };
    const Case cases[] = {
        {imine + "/b14-12+,16-15+", imine + "/b14-12-,16-15-"},
        {imine + "/b14-12+,16-15-", imine + "/b14-12-,16-15+"},
        {imine + "/b14-12-,16-15+", imine + "/b14-12-,16-15+"},
        {imine + "/b14-12-,16-15-", imine + "/b14-12-,16-15-"},
        // An aminotriphenylmethane dye of the NCI sample.
        {dye + "/b32-25-,35-30+", dye + "/b32-25-,35-30+"},
        {dye + "/b32-25-,35-30-", dye + "/b32-25-,35-30-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inchi);
        const auto molecule = core::moleculeFromInchi(c.inchi);
        ASSERT_TRUE(molecule);

        EXPECT_EQ(core::moleculeToInchi(*molecule).inchi, c.written);
    }
}

TEST(InchiBridge, DoubleBondStereoThatAromaticityTookOverIsDropped)
{
    // A ring the library calls aromatic once it is built, with a cis bond in it.
    const auto parsed = core::parseInchi("InChI=1S/C10H10/c1-2-4-6-8-10-9-7-5-3-1/h1-10H/b2-1-");
    ASSERT_TRUE(parsed.molecule) << parsed.message;

    for (const auto* bond : parsed.molecule->bonds()) {
        SCOPED_TRACE(bond->getIdx());
        if (bond->getStereo() > RDKit::Bond::STEREOANY) {
            EXPECT_EQ(bond->getBondType(), RDKit::Bond::DOUBLE);
            EXPECT_EQ(bond->getStereoAtoms().size(), 2u);
        }
    }
    EXPECT_EQ(RDKit::MolToSmiles(*parsed.molecule), "c1ccccccccc1");
}

TEST(InchiBridge, MalformedInchiGivesNoMoleculeAndAMessage)
{
    std::string longChain = "InChI=1S/C2000H4002/c1-3";
    for (int atom = 5; atom <= 1999; atom += 2) {
        longChain += "-" + std::to_string(atom);
    }
    for (int atom = 2000; atom >= 2; atom -= 2) {
        longChain += "-" + std::to_string(atom);
    }
    longChain += "/h1-2H3,3-2000H2";
    const std::string texts[] = {
        "InChI=",
        "InChI=1S/",
        "InChI=1S/qwerty$%^&*(){}",
        "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3/t4-/m7/s9/zz",
        "",
        "not an InChI",
        longChain,
        "InChI=1S/2000CH4/h2000*1H4",
        // Each of these makes the library's reader write outside its memory.
        "InChI=1S/C2H4O2/c1-2(3)4;/h1H3,(H,3,4)",
        "InChI=1S/C5H12/c5",
        "InChI=1S/C8H7N/c1-2-4-8-7(3-1)5-6-9-6/h1-6,9H",
        "InChI=1S/C6H8O7.c7-3(8)1-6(13,p5(11)12)2-4(9)10/h13H,1-2H2,(H,7,8)(H,9,10)(H,11,12)",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const auto parsed = core::parseInchi(text);

        EXPECT_FALSE(parsed.molecule);
        EXPECT_FALSE(succeeded(parsed.returnCode));
        EXPECT_FALSE(parsed.message.empty());
        EXPECT_FALSE(core::moleculeFromInchi(text));
    }
}

TEST(InchiBridge, KeyOfTextThatIsNoInchiIsEmpty)
{
    for (const char* text : {"", "InChI=", "not an InChI", "InChI=1S/qwerty$%^&*"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(core::inchiToInchiKey(text), "");
    }
}

TEST(InchiBridge, NonStandardInchiReadsAndKeys)
{
    const std::string inchi = "InChI=1/C2H6O/c1-2-3/h3H,2H2,1H3";

    EXPECT_EQ(core::inchiToInchiKey(inchi), "LFQSCWFLJHTTHZ-UHFFFAOYNA-N");
    const auto molecule = core::moleculeFromInchi(inchi);
    ASSERT_TRUE(molecule);
    EXPECT_EQ(RDKit::MolToSmiles(*molecule), "CCO");
}

TEST(InchiBridge, LibraryWarningsComeWithTheirMessage)
{
    struct Case {
        const char* smiles;
        bool sanitize;
        bool laidOut;
        const char* message;
    };
    const Case cases[] = {
        {"[NH4+].[Cl-]", true, false, "Proton(s) added/removed"},
        {"[O-][N+](=O)c1ccccc1", true, false, "Charges were rearranged"},
        // A drawn centre without a wedge is stereo the drawing leaves open.
        {"CC(N)C(=O)O", true, true, "Omitted undefined stereo"},
        {"[NH4+].C(C)(C)(C)(C)C", false, false, "Accepted unusual valence(s): C(5); Proton(s) added/removed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smiles);
        const std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(c.smiles, 0, c.sanitize));
        ASSERT_TRUE(molecule);
        if (c.laidOut) {
            layOut(*molecule);
        }

        const auto output = core::moleculeToInchi(*molecule);

        EXPECT_EQ(output.returnCode, core::kInchiWarning);
        EXPECT_EQ(output.message, c.message);
        EXPECT_FALSE(output.inchi.empty());
    }
}

TEST(InchiBridge, LargestMoleculeTheLibraryTakesRoundTrips)
{
    const auto output = core::moleculeToInchi(*carbonChain(1023));
    ASSERT_EQ(output.returnCode, core::kInchiOkay) << output.message;

    const auto molecule = core::moleculeFromInchi(output.inchi);
    ASSERT_TRUE(molecule);
    EXPECT_EQ(molecule->getNumAtoms(), 1023u);
}

TEST(InchiBridge, MoleculesTheLibraryCannotTakeGiveAnEmptyInchiWithAMessage)
{
    const RDKit::RWMol empty;
    const auto largeChain = carbonChain(1024);
    const auto dummyAtom = fromSmiles("*C");
    RDKit::RWMol unkekulizable;
    for (int i = 0; i < 5; ++i) {
        auto* atom = new RDKit::Atom(6);
        atom->setIsAromatic(true);
        unkekulizable.addAtom(atom, false, true);
    }
    for (unsigned i = 0; i < 5; ++i) {
        unkekulizable.addBond(i, (i + 1) % 5, RDKit::Bond::AROMATIC);
    }
    struct Case {
        const char* name;
        const RDKit::ROMol& molecule;
    };
    const Case cases[] = {
        {"no atoms", empty},
        {"1024 atoms", *largeChain},
        {"a dummy atom", *dummyAtom},
        {"an aromatic ring without a Kekule form", unkekulizable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto output = core::moleculeToInchi(c.molecule);

        EXPECT_EQ(output.inchi, "");
        EXPECT_FALSE(succeeded(output.returnCode));
        EXPECT_FALSE(output.message.empty());
    }
}

}  // namespace
