// The summary's sanitisation, remembered ring system by ring system, must leave a
// molecule as the library's own sanitisation does, as far as the atom counts go. Each sequence below
// goes through one memo state by state, so that systems remembered from an earlier
// state meet a changed neighbour, a changed ring or a molecule that cannot be
// sanitised; every state is held against a fresh sanitisation of it.

#include <gtest/gtest.h>

#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <exception>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/perception/shortcuts/ring_search.h"
#include "core/perception/shortcuts/sanitized_form_memo.h"

namespace core {
namespace {

// As a drawing holds a molecule: aromatic flags as given, nothing worked out.
std::unique_ptr<RDKit::RWMol> unsanitized(const std::string& smiles)
{
    constexpr int kDebug = 0;
    constexpr bool kSanitize = false;
    std::unique_ptr<RDKit::RWMol> molecule(RDKit::SmilesToMol(smiles, kDebug, kSanitize));
    if (molecule == nullptr) {
        throw std::invalid_argument("unreadable test SMILES " + smiles);
    }
    molecule->updatePropertyCache(false);
    return molecule;
}

// Everything the atom counts read, or that the library raised.
std::string outcomeOf(const std::function<void(RDKit::RWMol&)>& sanitize, const RDKit::RWMol& state)
{
    RDKit::RWMol copy(state);
    try {
        sanitize(copy);
    } catch (const std::exception&) {
        return "raises";
    }
    std::ostringstream out;
    for (const RDKit::Atom* atom : copy.atoms()) {
        out << atom->getIdx() << ':' << atom->getTotalNumHs() << ',' << atom->getIsAromatic() << ','
            << atom->getNumRadicalElectrons() << ',' << atom->getFormalCharge() << ' ';
    }
    for (const RDKit::Bond* bond : copy.bonds()) {
        out << 'b' << bond->getIdx() << ':' << bond->getBondType() << ',' << bond->getIsAromatic() << ' ';
    }
    out << "rings " << copy.getRingInfo()->numRings();
    return out.str();
}

struct Sequence {
    const char* what;
    std::vector<std::string> states;
};

TEST(SanitizedFormMemo, GivesWhatTheLibrarysSanitisationGives)
{
    const std::vector<Sequence> sequences{
        {"a neighbour system changes",
         {"c1ccccc1-c1ccncc1", "c1ccccc1-c1cc[nH]c1", "c1ccccc1-c1ccncc1", "c1ccccc1-C1=CC=CCC1",
          "c1ccccc1-c1ccncc1"}},
        {"a ring closes across two systems", {"c1ccc2ccccc2c1-c1ccc2ccccc2c1", "c1ccc2cccc3c2c1-c1ccc2ccccc2c13"}},
        {"exocyclic double bonds and charges",
         {"O=c1cccc[nH]1", "O=c1ccccc1", "[O-]c1cccc[n+]1C", "O=c1cccc[nH]1-c1ccccc1"}},
        {"a system with no Kekulé form beside one with",
         {"c1ccccc1.c1cccc1", "c1ccccc1.c1ccc[cH-]1", "c1ccccc1.c1cccc1", "c1ccccc1.C1=CCC=C1"}},
        {"radicals, isotopes and dummy atoms",
         {"[CH]1C=CC=C1-c1ccccc1", "[13cH]1ccccc1-c1ccccc1", "*1cccc1-c1ccccc1", "[CH]1C=CC=C1-c1ccccc1"}},
        {"spiro, bridged and fused systems",
         {"c1ccc2c(c1)C1(CC2)CCc2ccccc21", "C1CC2CCC1C2-c1ccc2[nH]ccc2c1", "c1ccc2c(c1)C1(CC2)CCc2ccccc21"}},
        {"aromatic atoms outside rings, which the library refuses", {"c1ccccc1-c", "c1ccccc1-C", "c1ccccc1-c"}},
        {"over-valent atoms", {"c1ccccc1C(C)(C)(C)(C)C", "c1ccccc1C(C)(C)C"}},
        {"an atom over-valent only once kekulized, which the library leaves so",
         {"p12(#C)[C]C1=[cH2]:2", "p12(#C)[C]C1=[cH2]:2-c1ccccc1"}},
    };
    const auto plain = [](RDKit::RWMol& molecule) { RDKit::MolOps::sanitizeMol(molecule); };
    for (const Sequence& sequence : sequences) {
        RingSearchMemo ringSearches;
        SanitizedFormMemo sanitizedForms;
        const auto remembered = [&](RDKit::RWMol& molecule) {
            sanitizeForAtomCounts(molecule, ringSearches, sanitizedForms);
        };
        for (std::size_t step = 0; step < sequence.states.size(); ++step) {
            const std::unique_ptr<RDKit::RWMol> state = unsanitized(sequence.states[step]);
            EXPECT_EQ(outcomeOf(remembered, *state), outcomeOf(plain, *state))
                << sequence.what << ", state " << step << ": " << sequence.states[step];
        }
    }
}

}  // namespace
}  // namespace core
