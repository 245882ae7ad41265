#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The records through which the CML reader hands each molecule it collected over to
// the building, and the names molecules and atoms go by in its sentences.
namespace formats_cml {

// Ends a CML import with one finished sentence for the user; caught at the plug-in's
// boundary, with no details.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& sentence) : std::runtime_error(sentence) {}
};

// One atom as read. Every value is the file's text, untrimmed; it becomes a number
// only when the molecule is built.
struct CmlAtom {
    std::string id;
    std::string elementType;
    std::optional<std::string> x2;
    std::optional<std::string> y2;
    std::optional<std::string> x3;
    std::optional<std::string> y3;
    std::optional<std::string> z3;
    std::optional<std::string> formalCharge;
    std::optional<std::string> hydrogenCount;
    std::optional<std::string> isotopeNumber;
    std::optional<std::string> isotope;
    std::optional<std::string> spinMultiplicity;
};

// An optional atom attribute and where an atom keeps it; the atom array's columns
// and the "atom" elements read the same list.
struct CmlAtomAttribute {
    std::string_view name;
    std::optional<std::string> CmlAtom::*field;
};

inline constexpr std::array<CmlAtomAttribute, 10> kOptionalAtomAttributes{{
    {"x2", &CmlAtom::x2},
    {"y2", &CmlAtom::y2},
    {"x3", &CmlAtom::x3},
    {"y3", &CmlAtom::y3},
    {"z3", &CmlAtom::z3},
    {"formalCharge", &CmlAtom::formalCharge},
    {"hydrogenCount", &CmlAtom::hydrogenCount},
    {"isotopeNumber", &CmlAtom::isotopeNumber},
    {"isotope", &CmlAtom::isotope},
    {"spinMultiplicity", &CmlAtom::spinMultiplicity},
}};

struct CmlBond {
    std::string firstAtomId;
    std::string secondAtomId;
    // Empty when the file gives none.
    std::string order;
    // The trimmed text of the bond's "bondStereo" child; empty without one.
    std::string stereo;
    // The "atomRefs2" of that child: which atom the wedge starts at.
    std::optional<std::string> stereoAtomPair;
};

// One "atomParity" element.
struct CmlAtomParity {
    std::string atomId;
    std::string atomRefs4;
    // The element's text content, untrimmed.
    std::string parity;
};

struct CmlMolecule {
    std::vector<CmlAtom> atoms;
    std::vector<CmlBond> bonds;
    std::vector<CmlAtomParity> parities;
    // The molecule's own "spinMultiplicity".
    std::optional<std::string> spinMultiplicity;
};

// "This file" when it holds one molecule, else "Molecule 2 of this file".
std::string describeMolecule(std::size_t index, std::size_t moleculeCount);

// "atom \"a3\"" by its id, or "atom 3" by its place when it has none.
std::string describeAtom(const CmlAtom& atom, std::size_t index);

}  // namespace formats_cml
