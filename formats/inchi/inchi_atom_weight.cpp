#include "formats/inchi/inchi_atom_weight.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace formats_inchi {

namespace {

// Counts far beyond any drawable structure are capped here, so that absurd
// numbers cannot overflow a sum or a product.
constexpr std::size_t kCountCap = std::numeric_limits<std::size_t>::max() / 4;

std::size_t cappedSum(std::size_t a, std::size_t b)
{
    return std::min(kCountCap, a + b);
}

std::size_t cappedProduct(std::size_t a, std::size_t b)
{
    return a != 0 && b > kCountCap / a ? kCountCap : a * b;
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number at the front of the text (1 when there is none), consumed.
std::size_t takeNumber(std::string_view& text)
{
    if (text.empty() || !isDigit(text.front()))
        return 1;
    std::size_t value = 0;
    while (!text.empty() && isDigit(text.front())) {
        value = cappedSum(cappedProduct(value, 10), static_cast<std::size_t>(text.front() - '0'));
        text.remove_prefix(1);
    }
    return value;
}

// Calls visit with each piece of the text between separators.
template <typename Visit>
void forEachPiece(std::string_view text, char separator, Visit&& visit)
{
    for (;;) {
        const std::size_t end = text.find(separator);
        visit(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// The library builds hydrogens into the atom that carries them, so only the
// other elements count, except that a component of hydrogen alone is an atom.
std::optional<std::size_t> componentAtoms(std::string_view component)
{
    const std::size_t multiplier = takeNumber(component);
    if (component.empty())
        return std::nullopt;
    std::size_t atoms = 0;
    bool hydrogenOnly = true;
    while (!component.empty()) {
        if (!std::isupper(static_cast<unsigned char>(component.front())))
            return std::nullopt;
        std::size_t symbolLength = 1;
        while (symbolLength < component.size() &&
               std::islower(static_cast<unsigned char>(component[symbolLength])))
            ++symbolLength;
        const bool hydrogen = component.substr(0, symbolLength) == "H";
        component.remove_prefix(symbolLength);
        const std::size_t count = takeNumber(component);
        if (!hydrogen) {
            atoms = cappedSum(atoms, count);
            hydrogenOnly = false;
        }
    }
    return cappedProduct(hydrogenOnly ? 1 : atoms, multiplier);
}

std::optional<std::size_t> formulaAtoms(std::string_view formula)
{
    if (formula.empty())
        return std::nullopt;
    std::optional<std::size_t> atoms = 0;
    forEachPiece(formula, '.', [&](std::string_view piece) {
        const std::optional<std::size_t> component = componentAtoms(piece);
        atoms = atoms && component ? std::optional(cappedSum(*atoms, *component)) : std::nullopt;
    });
    return atoms;
}

// Every proton the layer adds ("+3"); protons taken away build nothing.
std::size_t addedProtons(std::string_view layer)
{
    std::size_t protons = 0;
    for (std::size_t plus = layer.find('+'); plus != std::string_view::npos; plus = layer.find('+')) {
        layer.remove_prefix(plus + 1);
        if (!layer.empty() && isDigit(layer.front()))
            protons = cappedSum(protons, takeNumber(layer));
    }
    return protons;
}

// The isotopic hydrogens of one entry of an isotopic layer: "3D2" (two on atom
// 3), "4-6T" (one on each atom of a range), "D2" (exchangeable ones); a mass
// shift such as "2+1" names none.
std::size_t entryIsotopicHydrogens(std::string_view entry)
{
    std::size_t atoms = 1;
    if (!entry.empty() && isDigit(entry.front())) {
        const std::size_t first = takeNumber(entry);
        if (!entry.empty() && entry.front() == '-') {
            entry.remove_prefix(1);
            const std::size_t last = takeNumber(entry);
            atoms = last >= first ? cappedSum(last - first, 1) : 1;
        }
    }
    std::size_t hydrogens = 0;
    while (!entry.empty()) {
        const char c = entry.front();
        entry.remove_prefix(1);
        if (c == 'D' || c == 'T' || c == 'H')
            hydrogens = cappedSum(hydrogens, cappedProduct(atoms, takeNumber(entry)));
    }
    return hydrogens;
}

// A layer's parts go one to a component, separated by ";"; "3*" before a part
// repeats it for three components.
std::size_t namedIsotopicHydrogens(std::string_view layer)
{
    std::size_t hydrogens = 0;
    forEachPiece(layer, ';', [&](std::string_view part) {
        std::size_t repeat = 1;
        if (const std::size_t star = part.find('*'); star != std::string_view::npos) {
            std::string_view count = part.substr(0, star);
            repeat = takeNumber(count);
            part.remove_prefix(star + 1);
        }
        std::size_t partHydrogens = 0;
        forEachPiece(part, ',', [&](std::string_view entry) {
            partHydrogens = cappedSum(partHydrogens, entryIsotopicHydrogens(entry));
        });
        hydrogens = cappedSum(hydrogens, cappedProduct(repeat, partHydrogens));
    });
    return hydrogens;
}

// The atoms of the structure one run of layers describes: the main layers, or
// the reconnected layer and those after it.
struct DescribedStructure {
    std::size_t formulaAtoms = 0;
    std::size_t protons = 0;
    std::size_t isotopicHydrogens = 0;
    // An "h" layer after "i" holds the exchangeable isotopic hydrogens; the
    // fixed-hydrogen layer ("f") starts layers of its own, isotopic ones again
    // after its own "i".
    bool inIsotopicLayers = false;

    std::size_t atoms() const { return cappedSum(cappedSum(formulaAtoms, protons), isotopicHydrogens); }

    void readLayer(char letter, std::string_view content)
    {
        switch (letter) {
        case 'p':
            protons = cappedSum(protons, addedProtons(content));
            break;
        case 'i':
            inIsotopicLayers = true;
            isotopicHydrogens = cappedSum(isotopicHydrogens, namedIsotopicHydrogens(content));
            break;
        case 'h':
            if (inIsotopicLayers)
                isotopicHydrogens = cappedSum(isotopicHydrogens, namedIsotopicHydrogens(content));
            break;
        case 'f':
            // Its formula restates the main one's atoms with other hydrogens.
            inIsotopicLayers = false;
            break;
        default:
            break;
        }
    }
};

}  // namespace

std::size_t atomsBuiltFromInchi(std::string_view inchi)
{
    const std::size_t versionEnd = inchi.find('/');
    if (versionEnd == std::string_view::npos)
        return 0;
    DescribedStructure main;
    DescribedStructure reconnected;
    DescribedStructure* current = &main;
    bool first = true;
    bool usualShape = true;
    forEachPiece(inchi.substr(versionEnd + 1), '/', [&](std::string_view layer) {
        const bool startsFormula = !layer.empty() && !std::islower(static_cast<unsigned char>(layer.front()));
        // A bare proton ("InChI=1S/p+1") has no formula: its first layer is already
        // the proton layer.
        if (first && startsFormula) {
            const std::optional<std::size_t> atoms = formulaAtoms(layer);
            usualShape = usualShape && atoms;
            main.formulaAtoms = atoms.value_or(0);
        } else if (!layer.empty() && layer.front() == 'r') {
            current = &reconnected;
            const std::optional<std::size_t> atoms = formulaAtoms(layer.substr(1));
            usualShape = usualShape && atoms;
            reconnected.formulaAtoms = atoms.value_or(0);
        } else if (!layer.empty()) {
            current->readLayer(layer.front(), layer.substr(1));
        }
        first = false;
    });
    return usualShape ? std::max(main.atoms(), reconnected.atoms()) : 0;
}

}  // namespace formats_inchi
