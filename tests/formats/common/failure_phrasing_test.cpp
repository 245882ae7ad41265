/*
 * Checks the wording of import failure messages: the indefinite article chosen for a word, element
 * names looked up from symbols, an element described with its charge, and the phrase
 * explainSanitizeFailure gives for each kind of RDKit sanitization exception, naming atoms through
 * a namer the caller passes in.
 */
#include "formats/common/failure_phrasing.h"

#include <GraphMol/SanitException.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using formats_common::AtomSymbolAndCharge;

// Numbers atoms from 1, as MOL files do, so index 2 becomes "atom 3".
std::string molNamer(unsigned int index)
{
    return "atom " + std::to_string(index + 1);
}

TEST(FailurePhrasing, ElementNamesAndArticles)
{
    struct Case {
        std::string word;
        std::string expected;
    };
    // Words starting with a vowel take "an", except lowercase uranium and europium; the exception
    // matches case, so "Uranium" gets "an", and an empty word gives an empty string.
    const Case cases[] = {
        {"oxygen", "an oxygen"},
        {"iodine", "an iodine"},
        {"uranium", "a uranium"},
        {"europium", "a europium"},
        {"carbon", "a carbon"},
        {"Uranium", "an Uranium"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(formats_common::withIndefiniteArticle(c.word), c.expected);
    }
    EXPECT_EQ(formats_common::elementNameOf("Fe"), "iron");
    EXPECT_EQ(formats_common::elementNameOf("fe"), "fe");
    EXPECT_EQ(formats_common::elementNameOf("Xx"), "Xx");
}

TEST(FailurePhrasing, ElementWithCharge)
{
    EXPECT_EQ(formats_common::describeElementWithCharge({"N", 2}), "a nitrogen with a charge of +2");
    EXPECT_EQ(formats_common::describeElementWithCharge({"O", -1}), "an oxygen with a charge of -1");
    EXPECT_EQ(formats_common::describeElementWithCharge({"Fe", 0}), "an uncharged iron");
    EXPECT_EQ(formats_common::describeElementWithCharge({"C", 0}), "an uncharged carbon");
}

TEST(FailurePhrasing, EachKindOfSanitizeFailure)
{
    const std::vector<AtomSymbolAndCharge> atoms = {{"O", 0}, {"N", 1}, {"C", 0}};
    const RDKit::AtomValenceException valence("valence", 2);
    // Index 7 lies past the three listed atoms, so the phrase falls back to the wording without an
    // element, as it does when no atom list is given.
    const RDKit::AtomValenceException valencePastEnd("valence", 7);
    const RDKit::AtomKekulizeException aromaticAtom("kekulize", 1);
    const RDKit::KekulizeException ring("ring", {0, 1, 2});
    const RDKit::AtomSanitizeException otherAtom("atom", 0);
    const RDKit::MolSanitizeException otherMolecule("molecule");
    const std::runtime_error unrelated("boom");

    struct Case {
        const std::exception* failure;
        const std::vector<AtomSymbolAndCharge>* atoms;
        std::string phrase;
    };
    // Indexes count from 0 and pass through molNamer, so valence index 2 names atom 3 and takes
    // its element from atoms[2], an uncharged carbon.
    const Case cases[] = {
        {&valence, &atoms, "gives atom 3 more bonds than an uncharged carbon can form"},
        {&valence, nullptr, "gives atom 3 more bonds than its element allows"},
        {&valencePastEnd, &atoms, "gives atom 8 more bonds than its element allows"},
        {&aromaticAtom, &atoms, "marks atom 2 as aromatic, but it is not in a ring that can be aromatic"},
        {&ring, &atoms, "has an aromatic ring with no alternating single/double form"},
        {&otherAtom, &atoms, "describes atom 1 in a way that makes no chemical sense"},
        {&otherMolecule, &atoms, "describes bonding that makes no chemical sense"},
        {&unrelated, &atoms, "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        EXPECT_EQ(formats_common::explainSanitizeFailure(*c.failure, molNamer, c.atoms), c.phrase);
    }
}

}  // namespace
