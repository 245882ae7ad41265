/*
 * Counts the atoms other than hydrogen that an InChI's formula layer names, straight from the
 * text. formulaHeavyAtomCount takes the text between the first and second "/", splits it at ".",
 * and adds up componentHeavyAtomCount for each piece. Each piece is read as a leading multiplier
 * followed by element symbols, each with an optional count. One piece of unexpected shape makes
 * the whole result empty, and the sums saturate at kCountCap.
 */
#include "formats/inchi/inchi_formula.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace formats_inchi {

namespace {

// Counts far beyond any drawable structure are capped here, so that a formula of
// absurd numbers cannot overflow the sum.
constexpr std::size_t kCountCap = std::numeric_limits<std::size_t>::max() / 4;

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
        value = std::min(kCountCap, value * 10 + static_cast<std::size_t>(text.front() - '0'));
        text.remove_prefix(1);
    }
    return value;
}

std::optional<std::size_t> componentHeavyAtomCount(std::string_view component)
{
    // A missing multiplier counts as 1; a component that is only digits, such as "2", is refused.
    const std::size_t multiplier = takeNumber(component);
    if (component.empty())
        return std::nullopt;
    std::size_t atoms = 0;
    while (!component.empty()) {
        if (!std::isupper(static_cast<unsigned char>(component.front())))
            return std::nullopt;
        std::size_t symbolLength = 1;
        while (symbolLength < component.size() &&
               std::islower(static_cast<unsigned char>(component[symbolLength])))
            ++symbolLength;
        // Only a bare "H" is skipped; "Hg" and "He" are read as whole symbols and counted. For
        // "2C2H4O2", C2 and O2 give 4 atoms and the multiplier makes 8.
        const bool hydrogen = component.substr(0, symbolLength) == "H";
        component.remove_prefix(symbolLength);
        const std::size_t count = takeNumber(component);
        if (!hydrogen)
            atoms = std::min(kCountCap, atoms + count);
    }
    // The product saturates at kCountCap instead of overflowing; a multiplier of 0 gives 0.
    if (multiplier != 0 && atoms > kCountCap / multiplier)
        return kCountCap;
    return atoms * multiplier;
}

}  // namespace

std::optional<std::size_t> formulaHeavyAtomCount(std::string_view inchi)
{
    const std::size_t versionEnd = inchi.find('/');
    if (versionEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view formula = inchi.substr(versionEnd + 1);
    formula = formula.substr(0, formula.find('/'));
    // "InChI=1S//c" or a text ending in "/" leaves no formula, so the count is empty.
    if (formula.empty())
        return std::nullopt;
    std::size_t atoms = 0;
    while (true) {
        const std::size_t dot = formula.find('.');
        const std::optional<std::size_t> component = componentHeavyAtomCount(formula.substr(0, dot));
        // A single bad component, as in "C2.x", voids the whole count instead of giving a partial
        // sum.
        if (!component)
            return std::nullopt;
        atoms = std::min(kCountCap, atoms + *component);
        if (dot == std::string_view::npos)
            return atoms;
        formula.remove_prefix(dot + 1);
    }
}

}  // namespace formats_inchi
