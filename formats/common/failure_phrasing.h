#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace RDKit {
class ROMol;
}

// The shared pieces of the sentences that tell a chemist why the chemistry library
// rejected a molecule ("gives atom 3 more bonds than an uncharged carbon can form").
// Each plug-in puts its own subject in front and its own ending after.
namespace formats_common {

struct AtomSymbolAndCharge {
    std::string symbol;
    int charge = 0;
};

// A plug-in's words for the atom at a library index ("atom 3", "the atom with
// serial number 12"). Never empty.
using AtomNamer = std::function<std::string(unsigned int atomIndex)>;

std::vector<AtomSymbolAndCharge> atomSymbolsAndCharges(const RDKit::ROMol& molecule);

// The lower-case element name, or the symbol itself when no element has it.
std::string elementNameOf(const std::string& symbol);

// "a carbon", "an oxygen", "a uranium", "a europium".
std::string withIndefiniteArticle(const std::string& word);

// "an uncharged carbon", "a nitrogen with a charge of +1".
std::string describeElementWithCharge(const AtomSymbolAndCharge& atom);

// Why sanitisation failed, as a predicate that starts with a verb and has no final
// full stop. The atom entries may be absent (null).
std::string explainSanitizeFailure(const std::exception& failure, const AtomNamer& nameAtom,
                                   const std::vector<AtomSymbolAndCharge>* atoms = nullptr);

}  // namespace formats_common
