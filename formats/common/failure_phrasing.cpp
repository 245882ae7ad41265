/*
 * Turns the chemistry library's sanitisation errors into predicates about named atoms.
 * explainSanitizeFailure tests the exception's type. For a valence error with atom entries given,
 * it names the element and charge through describeElementWithCharge, which builds on elementNameOf
 * and withIndefiniteArticle.
 */
#include "formats/common/failure_phrasing.h"

#include "core/model/element_table.h"

#include <GraphMol/ROMol.h>
#include <GraphMol/SanitException.h>

#include <algorithm>
#include <cctype>

namespace formats_common {

std::vector<AtomSymbolAndCharge> atomSymbolsAndCharges(const RDKit::ROMol& molecule)
{
    std::vector<AtomSymbolAndCharge> atoms;
    atoms.reserve(molecule.getNumAtoms());
    for (const RDKit::Atom* atom : molecule.atoms()) {
        atoms.push_back({atom->getSymbol(), atom->getFormalCharge()});
    }
    return atoms;
}

std::string elementNameOf(const std::string& symbol)
{
    const auto& table = core::elementTable();
    // A linear search over the element table by exact, case-sensitive symbol. An unknown symbol is
    // returned unchanged.
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [&](const core::ElementTableEntry& row) { return row.symbol == symbol; });
    if (entry == table.end()) {
        return symbol;
    }
    std::string name = entry->name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string withIndefiniteArticle(const std::string& word)
{
    if (word.empty()) {
        return word;
    }
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(word.front())));
    // "uranium" and "europium" begin with a vowel letter but a consonant sound; the
    // test is on the word as written, so a capitalised "Uranium" keeps "an".
    const bool vowelSound = std::string_view("aeiou").find(first) != std::string_view::npos &&
                            word.front() != 'u' && !word.starts_with("eu");
    return (vowelSound ? "an " : "a ") + word;
}

std::string describeElementWithCharge(const AtomSymbolAndCharge& atom)
{
    const std::string name = elementNameOf(atom.symbol);
    if (atom.charge == 0) {
        // Always "an", as the next word is "uncharged".
        return "an uncharged " + name;
    }
    // Only positive charges need a sign added, since std::to_string already writes the minus: -1
    // reads "with a charge of -1".
    const std::string sign = atom.charge > 0 ? "+" : "";
    return withIndefiniteArticle(name) + " with a charge of " + sign + std::to_string(atom.charge);
}

std::string explainSanitizeFailure(const std::exception& failure, const AtomNamer& nameAtom,
                                   const std::vector<AtomSymbolAndCharge>* atoms)
{
    // The derived exception kinds are tested before AtomSanitizeException and
    // MolSanitizeException, which they derive from. Tested in the other order, the general wording
    // would match first.
    if (const auto* valence = dynamic_cast<const RDKit::AtomValenceException*>(&failure)) {
        const unsigned int index = valence->getAtomIdx();
        // The index is checked against the entries before use, so a missing or shorter list falls
        // back to the wording without an element.
        if (atoms != nullptr && index < atoms->size()) {
            return "gives " + nameAtom(index) + " more bonds than " + describeElementWithCharge((*atoms)[index]) +
                   " can form";
        }
        return "gives " + nameAtom(index) + " more bonds than its element allows";
    }
    if (const auto* kekulize = dynamic_cast<const RDKit::AtomKekulizeException*>(&failure)) {
        return "marks " + nameAtom(kekulize->getAtomIdx()) +
               " as aromatic, but it is not in a ring that can be aromatic";
    }
    if (dynamic_cast<const RDKit::KekulizeException*>(&failure) != nullptr) {
        return "has an aromatic ring with no alternating single/double form";
    }
    if (const auto* atomFailure = dynamic_cast<const RDKit::AtomSanitizeException*>(&failure)) {
        return "describes " + nameAtom(atomFailure->getAtomIdx()) + " in a way that makes no chemical sense";
    }
    if (dynamic_cast<const RDKit::MolSanitizeException*>(&failure) != nullptr) {
        return "describes bonding that makes no chemical sense";
    }
    // Any other exception, including one not raised by sanitisation, gets the plainest predicate.
    return "could not be read";
}

}  // namespace formats_common
