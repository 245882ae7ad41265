// With the chemistry library taken for a release of another series, every piece
// that copies a rule of the pinned series or calls what it keeps to itself steps
// aside: each gives the library's own answer, or that of the plain trials that ask
// the library, on real molecules. Where that answer must be the pinned series'
// answer too, the two are compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include "core/commands/composite_command.h"
#include "core/document/document.h"
#include "core/document/parsed_structure_commands.h"
#include "core/inchi/inchi_bridge.h"
#include "core/inchi/usual_tautomer.h"
#include "core/layout/bond_count_distances.h"
#include "core/layout/fragmentwise_layout.h"
#include "core/model/chemistry_versions.h"
#include "core/model/kekule_assignment.h"
#include "core/model/ring_systems.h"
#include "core/perception/aromatic_systems.h"
#include "core/perception/cip_labels.h"
#include "core/perception/display_bonds.h"
#include "core/perception/hydrogen_placement.h"
#include "core/perception/hydrogen_search.h"
#include "core/perception/kekule_pairing.h"
#include "core/perception/shortcuts/perception_memory.h"
#include "core/perception/shortcuts/fused_ring_aromaticity.h"
#include "core/perception/shortcuts/local_stereocentres.h"
#include "core/perception/shortcuts/ring_search.h"
#include "core/perception/shortcuts/smallest_ring_set.h"
#include "core/perception/shortcuts/stereo_label_inputs.h"
#include "core/perception/shortcuts/sanitized_form_memo.h"
#include "core/perception/structure_summary.h"
#include "core/perception/valence.h"
#include "tests/test_support/mirrored_library_series.h"
#include "tests/test_support/mobile_hydrogen_cases.h"
#include "tests/test_support/parsed_documents.h"
#include "tests/test_support/perceived_state.h"
#include "tests/test_support/structure_fixtures.h"

namespace core {
namespace {

using test_support::AnotherLibrarySeries;

// Drug-like molecules, heterocycles with tautomers, fused aromatics, charged rings
// and salts.
const std::vector<std::string> kRealMolecules = {
    "Cn1cnc2c1c(=O)n(C)c(=O)n2C",                                   // caffeine
    "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1",  // imatinib
    "CC(=O)Nc1ccc(O)cc1",                                           // paracetamol
    "CN1CCC[C@H]1c1cccnc1",                                         // nicotine
    "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)O",                             // tryptophan
    "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",                              // ibuprofen
    "O=c1cc[nH]c(=O)[nH]1",                                         // uracil
    "Nc1nc2[nH]cnc2c(=O)[nH]1",                                     // guanine
    "O=c1cccc[nH]1",                                                // 2-pyridone
    "Oc1ncccc1",                                                    // 2-hydroxypyridine
    "c1ccc2[nH]ccc2c1",                                             // indole
    "c1ncc2nc[nH]c2n1",                                             // purine
    "c1ccc2cc3ccccc3cc2c1",                                         // anthracene
    "c1cc2ccc3cccc4ccc(c1)c2c34",                                   // pyrene
    "c1ccc2cccc2cc1",                                               // azulene
    "Cc1ccc2ccccc2c1",                                              // 2-methylnaphthalene
    "Cc1cc2ccccc2c2ccccc12",                                        // 9-methylphenanthrene
    "Cc1ccc2ccc3cccc4ccc1c2c34",                                    // 1-methylpyrene
    "C1=CC2=NC1=CC1=CC=C(N1)C=C1N=C(C=C3NC(=C2)C=C3)C=C1",          // porphine
    "c1cc[n+](C)cc1",                                               // N-methylpyridinium
    "C[n+]1cc[nH]c1",                                               // imidazolium
    "[cH-]1cccc1.[Na+]",                                            // sodium cyclopentadienide
    "c1cc[cH+]ccc1",                                                // tropylium
    "[O-][n+]1ccccc1",                                              // pyridine N-oxide
    "c1ccsc1.c1ccoc1",                                              // thiophene beside furan
    "CC(=O)Oc1ccccc1C(=O)[O-].[Na+]",                               // sodium aspirin
    "c1ccc(cc1)-c1ccccc1",                                          // biphenyl
    "OC(=O)/C=C/C(=O)O.CN1CCC[C@H]1c1cccnc1",                       // nicotine fumarate
};

// Aromatic drawings read without sanitising, some without the hydrogens a Kekulé
// form needs and some without any Kekulé form.
const std::vector<std::string> kDrawnAromatics = {
    "n1cccc1",
    "O=c1ccnc(=O)n1",
    "O=c1nccn1",
    "O=c1ncnc2ncnc12",
    "O=c1nc2ccccc2n1",
    "c1cc[c-]c1",
    "c1ccc[c+]cc1",
    "c1ccc2nccc2c1",
    "c1ccncc1",
    "c1nc2cncnc2n1",
    "c1cnc2ccccc2c1",
    "O=c1ccnc(=O)n1.n1cccc1",
    "c1cc2cc3ccc(cc4ccc(cc5ccc(cc1n2)n5)n4)n3",
};

std::unique_ptr<RDKit::RWMol> sanitised(const std::string& smiles)
{
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles));
    EXPECT_TRUE(molecule) << smiles;
    return molecule;
}

std::unique_ptr<RDKit::RWMol> drawn(const std::string& smiles)
{
    constexpr int kDebug = 0;
    constexpr bool kSanitize = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, kDebug, kSanitize));
    EXPECT_TRUE(molecule) << smiles;
    molecule->updatePropertyCache(false);
    RDKit::MolOps::symmetrizeSSSR(*molecule);
    return molecule;
}

TEST(AnotherLibrarySeries, TheCheckAndTheFailureMessageNameEveryGuardedPiece)
{
    const bool pinned = linkedLibraryIsOfPinnedSeries();
    {
        const AnotherLibrarySeries another;
        EXPECT_FALSE(linkedLibraryIsOfPinnedSeries());
        EXPECT_EQ(chemistryLibraryVersion(), AnotherLibrarySeries::kVersion);
        const ::testing::AssertionResult check = test_support::libraryIsOfTheMirroredSeries();
        ASSERT_FALSE(check);
        const std::string message = check.message();
        EXPECT_NE(message.find(std::string(AnotherLibrarySeries::kVersion)), std::string::npos) << message;
        for (const std::string_view piece : kPiecesOfThePinnedSeries) {
            EXPECT_NE(message.find(std::string(piece)), std::string::npos) << piece;
        }
    }
    EXPECT_EQ(linkedLibraryIsOfPinnedSeries(), pinned);
}

// Every atom and bond field a Kekulé assignment writes, and whether it raised.
struct AssignedState {
    bool raised = false;
    std::vector<std::tuple<int, bool>> bonds;                  // type, aromatic
    std::vector<std::tuple<bool, unsigned, bool, int>> atoms;  // aromatic, Hs, no-implicit, implicit valence
    bool operator==(const AssignedState&) const = default;
};

AssignedState assigned(const RDKit::RWMol& start, const std::function<void(RDKit::RWMol&)>& assign)
{
    RDKit::RWMol molecule(start);
    AssignedState state;
    try {
        assign(molecule);
    } catch (const std::exception&) {
        state.raised = true;
    }
    for (const RDKit::Bond* bond : molecule.bonds()) {
        state.bonds.emplace_back(bond->getBondType(), bond->getIsAromatic());
    }
    for (const RDKit::Atom* atom : molecule.atoms()) {
        state.atoms.emplace_back(atom->getIsAromatic(), atom->getNumExplicitHs(), atom->getNoImplicit(),
                                 atom->getImplicitValence());
    }
    return state;
}

// The ring search, the aromaticity perception and the stereo shortcuts decline,
// and where the program asks for their answer the library gives it.
TEST(AnotherLibrarySeries, MirrorsDeclineAndTheLibraryAnswers)
{
    std::size_t pinnedRingSearches = 0;
    std::size_t pinnedAromaticities = 0;
    std::size_t pinnedCentres = 0;
    for (const std::string& smiles : kRealMolecules) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> molecule = sanitised(smiles);
        RDKit::RWMol kekulized(*molecule);
        RDKit::MolOps::Kekulize(kekulized, true);
        RDKit::RWMol pinnedAromatic(kekulized);
        pinnedRingSearches += smallestRingSet(*molecule) ? 1 : 0;
        pinnedAromaticities += setAromaticityAsLibrary(pinnedAromatic) ? 1 : 0;
        for (const RDKit::Atom* atom : molecule->atoms()) {
            pinnedCentres += localPossibleTetrahedralCentre(*molecule, atom->getIdx()) ? 1 : 0;
        }

        const AnotherLibrarySeries another;
        EXPECT_FALSE(smallestRingSet(*molecule));
        RDKit::RWMol declined(kekulized);
        EXPECT_FALSE(setAromaticityAsLibrary(declined));
        EXPECT_FALSE(knownLegacyStereoReads());
        for (const RDKit::Atom* atom : molecule->atoms()) {
            EXPECT_FALSE(localPossibleTetrahedralCentre(*molecule, atom->getIdx()));
        }
        RDKit::RWMol prepared(*molecule);
        EXPECT_FALSE(StereoLabelInputs::capture(prepared));

        RDKit::RWMol library(kekulized);
        RDKit::MolOps::setAromaticity(library);
        RDKit::RWMol mirrored(kekulized);
        setAromaticityMirrored(mirrored);
        EXPECT_EQ(assigned(mirrored, [](RDKit::RWMol&) {}), assigned(library, [](RDKit::RWMol&) {}));

        RDKit::RWMol searched(*molecule);
        searched.getRingInfo()->reset();
        RingSearchMemo().findRings(searched, RingSearchKind::Symmetrized);
        RDKit::RWMol librarySearched(*molecule);
        librarySearched.getRingInfo()->reset();
        RDKit::MolOps::symmetrizeSSSR(librarySearched);
        EXPECT_EQ(searched.getRingInfo()->atomRings(), librarySearched.getRingInfo()->atomRings());
    }
    // The checks can see the mirrors: with the pinned series they answer.
    EXPECT_GT(pinnedRingSearches, 0u);
    EXPECT_GT(pinnedAromaticities, 0u);
    EXPECT_GT(pinnedCentres, 0u);
}

// The atoms of a choice and its bonds: those inside it, or every bond at its atoms.
std::pair<boost::dynamic_bitset<>, boost::dynamic_bitset<>>
chosen(const RDKit::ROMol& molecule, const std::vector<unsigned>& choice, bool everyBondAtTheAtoms)
{
    boost::dynamic_bitset<> atoms(molecule.getNumAtoms());
    for (const unsigned atom : choice) {
        atoms.set(atom);
    }
    boost::dynamic_bitset<> bonds(molecule.getNumBonds());
    for (const RDKit::Bond* bond : molecule.bonds()) {
        const bool begin = atoms.test(bond->getBeginAtomIdx());
        const bool end = atoms.test(bond->getEndAtomIdx());
        if (everyBondAtTheAtoms ? begin || end : begin && end) {
            bonds.set(bond->getIdx());
        }
    }
    return {atoms, bonds};
}

// Each ring system alone and all of them at once, with the bonds inside each and
// with every bond at its atoms, marking atoms and bonds or not: the public route
// gives what the library's restricted assignment gives, raising where it raises.
// Where they raise, the public route has written nothing, on its copy, and the
// library's own may have: so the test sees which route ran.
TEST(AnotherLibrarySeries, KekuleAssignmentOfChosenSystemsIsTheLibrarys)
{
    std::vector<std::unique_ptr<RDKit::RWMol>> molecules;
    for (const std::string& smiles : kRealMolecules) {
        molecules.push_back(sanitised(smiles));
    }
    for (const std::string& smiles : kDrawnAromatics) {
        molecules.push_back(drawn(smiles));
    }
    // A chosen wedge from a ring atom moves where the library's walk through the
    // ring starts.
    for (const std::string& smiles : kRealMolecules) {
        std::unique_ptr<RDKit::RWMol> wedged = sanitised(smiles);
        for (RDKit::Bond* bond : wedged->bonds()) {
            if (wedged->getRingInfo()->numBondRings(bond->getIdx()) == 0 &&
                wedged->getRingInfo()->numAtomRings(bond->getBeginAtomIdx()) != 0) {
                bond->setBondDir(RDKit::Bond::BEGINWEDGE);
            }
        }
        molecules.push_back(std::move(wedged));
    }
    std::size_t raised = 0;
    std::size_t writtenOnRefusal = 0;
    std::size_t compared = 0;
    for (const auto& molecule : molecules) {
        SCOPED_TRACE(RDKit::MolToSmiles(*molecule));
        std::vector<std::vector<unsigned>> choices = ringSystems(*molecule);
        std::vector<unsigned> everySystem;
        for (const auto& system : choices) {
            everySystem.insert(everySystem.end(), system.begin(), system.end());
        }
        choices.push_back(everySystem);
        const AssignedState untouched = assigned(*molecule, [](RDKit::RWMol&) {});
        for (const std::vector<unsigned>& choice : choices) {
            for (const bool everyBondAtTheAtoms : {false, true}) {
                const auto [atoms, bonds] = chosen(*molecule, choice, everyBondAtTheAtoms);
                for (const bool mark : {true, false}) {
                    const AssignedState library = assigned(*molecule, [&](RDKit::RWMol& m) {
                        RDKit::MolOps::details::KekulizeFragment(m, atoms, bonds, mark, kDefaultKekuleBackTracks);
                    });
                    const AnotherLibrarySeries another;
                    const AssignedState publicRoute = assigned(*molecule, [&](RDKit::RWMol& m) {
                        kekulizeChosen(m, atoms, bonds, mark, kDefaultKekuleBackTracks);
                    });
                    SCOPED_TRACE(testing::Message() << "mark " << mark << ", every bond " << everyBondAtTheAtoms);
                    EXPECT_EQ(publicRoute.raised, library.raised);
                    if (library.raised) {
                        EXPECT_EQ(publicRoute.bonds, untouched.bonds);
                        EXPECT_EQ(publicRoute.atoms, untouched.atoms);
                        writtenOnRefusal += library.bonds != untouched.bonds ? 1 : 0;
                    } else {
                        EXPECT_EQ(publicRoute, library);
                    }
                    raised += library.raised ? 1 : 0;
                    ++compared;
                }
            }
        }
    }
    // Systems without a Kekulé form are among them, and most have one.
    EXPECT_GT(writtenOnRefusal, 0u);
    EXPECT_GT(compared, 2 * raised);
}

// The trial sets a search asked the library about, in order, and its answer.
struct SearchRecord {
    std::vector<std::vector<unsigned>> asked;
    std::vector<unsigned> answer;
};

std::vector<SearchRecord> recordedSearches(const RDKit::RWMol& molecule, bool shortcuts,
                                           const HydrogenSearch& search)
{
    std::vector<SearchRecord> records;
    const HydrogenSearch recording = [&](const HydrogenSearchInput& input) {
        SearchRecord& record = records.emplace_back();
        const HydrogenTrial asked = [&](std::span<const unsigned> atoms) {
            record.asked.emplace_back(atoms.begin(), atoms.end());
            return input.trial(atoms);
        };
        record.answer = search({input.base, input.selection, input.candidates, asked});
        return record.answer;
    };
    findHydrogenPlacements(molecule, {}, {}, {}, shortcuts, recording);
    return records;
}

// With another series the hydrogen search keeps no model of its own: it asks the
// library about every set in the plain trials' order, and finds what the pinned
// series' search finds.
TEST(AnotherLibrarySeries, HydrogenSearchAsksTheLibraryAboutEverySetInTrialOrder)
{
    std::size_t setsTheModelPassedOver = 0;
    for (const std::string& smiles : kDrawnAromatics) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> molecule = drawn(smiles);
        for (const bool shortcuts : {true, false}) {
            SCOPED_TRACE(shortcuts ? "shortcuts" : "plain");
            const std::vector<SearchRecord> pinned = recordedSearches(*molecule, shortcuts, fewestHydrogens);
            const AnotherLibrarySeries another;
            const std::vector<SearchRecord> searched = recordedSearches(*molecule, shortcuts, fewestHydrogens);
            const std::vector<SearchRecord> trials =
                recordedSearches(*molecule, shortcuts, fewestHydrogensByTrials);
            ASSERT_EQ(searched.size(), trials.size());
            ASSERT_EQ(searched.size(), pinned.size());
            for (std::size_t s = 0; s < searched.size(); ++s) {
                EXPECT_EQ(searched[s].asked, trials[s].asked);
                EXPECT_EQ(searched[s].answer, trials[s].answer);
                EXPECT_EQ(searched[s].answer, pinned[s].answer);
                setsTheModelPassedOver +=
                    trials[s].asked.size() - std::min(trials[s].asked.size(), pinned[s].asked.size());
            }
        }
    }
    // The comparison can see the model: on the pinned series it passes sets over.
    EXPECT_GT(setsTheModelPassedOver, 0u);
}

// A system whose atoms cannot all be paired is given to the library all the same,
// which refuses it and leaves the molecule as it was.
TEST(AnotherLibrarySeries, KekulePairingLeavesEverySystemToTheLibrary)
{
    for (const std::string smiles : {"n1cccc1", "O=c1ccnc(=O)n1", "c1cc[c-]c1"}) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> molecule = drawn(smiles);
        const AromaticSystems aromatic = aromaticSystemsOf(*molecule);
        ASSERT_EQ(aromatic.selections.size(), 1u);
        const SystemSelection& selection = aromatic.selections.front();
        RDKit::RWMol pinnedCopy(*molecule);
        EXPECT_TRUE(lacksKekuleForm(pinnedCopy, selection));
        const AnotherLibrarySeries another;
        RDKit::RWMol copy(*molecule);
        EXPECT_FALSE(lacksKekuleForm(copy, selection));
        const AssignedState before = assigned(*molecule, [](RDKit::RWMol&) {});
        EXPECT_EQ(assigned(*molecule, [&](RDKit::RWMol& m) { EXPECT_FALSE(tryKekulizeInPlace(m, selection)); }),
                  before);
    }
}

// The sanitisation for atom counts is the library's full sanitisation, its last
// steps (hybridisation among them, which the pinned series' copy leaves out)
// included, and raises where that does.
TEST(AnotherLibrarySeries, SanitisationForAtomCountsIsTheLibrarys)
{
    const AnotherLibrarySeries another;
    std::vector<std::string> molecules = kRealMolecules;
    molecules.insert(molecules.end(), kDrawnAromatics.begin(), kDrawnAromatics.end());
    for (const std::string& smiles : molecules) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> library = drawn(smiles);
        const std::unique_ptr<RDKit::RWMol> counted = drawn(smiles);
        RingSearchMemo ringSearches;
        SanitizedFormMemo sanitizedForms;
        bool libraryRaised = false;
        try {
            RDKit::MolOps::sanitizeMol(*library);
        } catch (const std::exception&) {
            libraryRaised = true;
        }
        bool countedRaised = false;
        try {
            sanitizeForAtomCounts(*counted, ringSearches, sanitizedForms);
        } catch (const std::exception&) {
            countedRaised = true;
        }
        ASSERT_EQ(countedRaised, libraryRaised);
        if (libraryRaised) {
            continue;
        }
        for (const RDKit::Atom* atom : library->atoms()) {
            const RDKit::Atom* other = counted->getAtomWithIdx(atom->getIdx());
            EXPECT_EQ(other->getTotalNumHs(), atom->getTotalNumHs());
            EXPECT_EQ(other->getIsAromatic(), atom->getIsAromatic());
            EXPECT_EQ(other->getHybridization(), atom->getHybridization());
        }
    }
}

// What a user sees of a structure: perceived state, bonds as drawn, formula and
// masses, R/S and E/Z labels and valence marks.
struct SeenStructure {
    test_support::PerceivedState perceived;
    std::unordered_map<BondId, BondType> displayBonds;
    StructureSummary summary;
    CipLabels labels;
    std::unordered_set<AtomId> valenceProblems;
};

SeenStructure seen(const Structure& structure)
{
    return {test_support::stateOf(structure), displayBondTypes(structure, structure.kekuleTypes),
            summarizeMolecule(structure), cipLabels(structure), atomsWithValenceProblems(structure)};
}

void expectSameSight(const SeenStructure& actual, const SeenStructure& expected)
{
    EXPECT_EQ(actual.perceived, expected.perceived);
    EXPECT_EQ(actual.displayBonds, expected.displayBonds);
    EXPECT_EQ(actual.summary.formula, expected.summary.formula);
    EXPECT_EQ(actual.summary.exactMass, expected.summary.exactMass);
    EXPECT_EQ(actual.summary.averageMolecularWeight, expected.summary.averageMolecularWeight);
    EXPECT_EQ(actual.labels.atomLabels, expected.labels.atomLabels);
    EXPECT_EQ(actual.labels.bondLabels, expected.labels.bondLabels);
    EXPECT_EQ(actual.valenceProblems, expected.valenceProblems);
}

SeenStructure seenAsPasted(const std::string& smiles, bool shortcuts)
{
    const ParsedStructure parsed = test_support::smilesAsPasted(smiles);
    Document document;
    document.structure.memory->shortcuts = shortcuts;
    auto composite = std::make_unique<CompositeCommand>(&document.structure);
    addParsedStructureCommands(parsed, {}, *composite);
    document.execute(std::move(composite));
    return seen(document.structure);
}

SeenStructure seenAsDrawn(const std::function<test_support::DrawnRing()>& draw, bool shortcuts)
{
    test_support::DrawnRing ring = draw();
    ring.structure.memory->shortcuts = shortcuts;
    perceiveAromaticity(ring.structure);
    return seen(ring.structure);
}

// Pasted and laid out, drawn without hydrogens, with shortcuts and without: the
// library's answers with another series are the pinned series' answers.
TEST(AnotherLibrarySeries, RealMoleculesLookAsWithThePinnedSeries)
{
    using enum BondType;
    const std::vector<std::pair<std::string, std::function<test_support::DrawnRing()>>> drawings = {
        {"pyrrole without its hydrogen", test_support::pyrroleWithoutHydrogen},
        {"uracil drawn aromatic without hydrogens",
         [] {
             return test_support::ringWithCarbonyls({"N", "C", "N", "C", "C", "C"},
                                                    std::vector<BondType>(6, Aromatic), {1, 3});
         }},
        {"imidazolone drawn aromatic without hydrogens",
         [] {
             return test_support::ringWithCarbonyls({"C", "N", "C", "C", "N"}, std::vector<BondType>(5, Aromatic),
                                                    {0});
         }},
        {"cyclopentadienyl drawn aromatic", [] {
             test_support::DrawnRing ring =
                 test_support::drawRing({"C", "C", "C", "C", "C"}, std::vector<BondType>(5, Aromatic));
             AtomPropertyOverrides overrides;
             overrides.charge = -1;
             ring.structure.applyAtomPropertyOverrides(ring.atoms.front(), overrides);
             return ring;
         }}};
    for (const bool shortcuts : {true, false}) {
        SCOPED_TRACE(shortcuts ? "shortcuts" : "plain");
        for (const std::string& smiles : kRealMolecules) {
            SCOPED_TRACE(smiles);
            const SeenStructure pinned = seenAsPasted(smiles, shortcuts);
            const AnotherLibrarySeries another;
            expectSameSight(seenAsPasted(smiles, shortcuts), pinned);
        }
        for (const auto& [name, draw] : drawings) {
            SCOPED_TRACE(name);
            const SeenStructure pinned = seenAsDrawn(draw, shortcuts);
            const AnotherLibrarySeries another;
            expectSameSight(seenAsDrawn(draw, shortcuts), pinned);
        }
    }
}

// All of the library's tautomer rules find the tautomer the hydrogen shifts alone
// find, since the others give tautomers of another InChI.
TEST(AnotherLibrarySeries, UsualTautomerIsThePinnedSeriesOne)
{
    for (const auto& c : test_support::kMobileHydrogenCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<RDKit::RWMol> pinned = usualTautomer(moleculeFromInchi(c.inchi), c.inchi);
        const AnotherLibrarySeries another;
        const std::unique_ptr<RDKit::RWMol> tautomer = usualTautomer(moleculeFromInchi(c.inchi), c.inchi);
        ASSERT_TRUE(pinned && tautomer);
        EXPECT_EQ(RDKit::MolToSmiles(*tautomer), RDKit::MolToSmiles(*pinned));
    }
}

// Several fragments are laid out by the library's own call on the whole molecule,
// which works out its own bond-count distances, bit for bit.
TEST(AnotherLibrarySeries, LayoutIsTheLibrarysOwnOfTheWholeMolecule)
{
    const AnotherLibrarySeries another;
    for (const std::string& smiles : kRealMolecules) {
        SCOPED_TRACE(smiles);
        const std::unique_ptr<RDKit::RWMol> library = sanitised(smiles);
        const std::unique_ptr<RDKit::RWMol> laidOut = sanitised(smiles);
        RDDepict::compute2DCoords(*library);
        rememberBondCountDistances(*laidOut);
        EXPECT_FALSE(laidOut->hasProp("DistanceMatrix"));
        layOutFragmentwise(*laidOut);
        const RDKit::Conformer& expected = library->getConformer();
        const RDKit::Conformer& actual = laidOut->getConformer();
        for (unsigned atom = 0; atom < library->getNumAtoms(); ++atom) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.getAtomPos(atom).x),
                      std::bit_cast<std::uint64_t>(expected.getAtomPos(atom).x));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.getAtomPos(atom).y),
                      std::bit_cast<std::uint64_t>(expected.getAtomPos(atom).y));
        }
    }
}

}  // namespace
}  // namespace core
