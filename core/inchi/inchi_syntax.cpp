#include "core/inchi/inchi_syntax.h"

#include "core/model/element_table.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

// Far above the library's atom limit, low enough that sums cannot overflow.
constexpr unsigned long kMaxCount = 1000000;
// The library keeps room for this many bonds at each atom.
constexpr std::size_t kMaxBondsPerAtom = 20;

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A cursor over one part of a layer.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[position_]; }

    bool accept(char c)
    {
        if (peek() != c) {
            return false;
        }
        ++position_;
        return true;
    }

    bool acceptAnyOf(std::string_view characters)
    {
        if (atEnd() || characters.find(peek()) == std::string_view::npos) {
            return false;
        }
        ++position_;
        return true;
    }

    // A number without leading zeros; none when there is none here or it is
    // absurdly large.
    std::optional<unsigned long> number()
    {
        if (!isDigit(peek()) || (peek() == '0' && position_ + 1 < text_.size() && isDigit(text_[position_ + 1]))) {
            return std::nullopt;
        }
        unsigned long value = 0;
        while (isDigit(peek())) {
            value = value * 10 + static_cast<unsigned long>(text_[position_] - '0');
            if (value > kMaxCount) {
                return std::nullopt;
            }
            ++position_;
        }
        return value;
    }

    // An atom number of a component of `atoms` atoms.
    std::optional<unsigned long> atom(unsigned long atoms)
    {
        const auto value = number();
        return value && *value >= 1 && *value <= atoms ? value : std::nullopt;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// One component of a formula: its atoms other than hydrogen, as a count and as
// the formula with hydrogen left out, which the fixed-hydrogen layer must repeat.
struct Component {
    unsigned long heavyAtoms = 0;
    std::string heavyFormula;

    bool operator==(const Component& other) const { return heavyFormula == other.heavyFormula; }
};

// A formula such as "2C2H4O2.Na", multipliers expanded: every component is an
// optional multiplier followed by known elements, each with an optional count. A
// component of hydrogen alone counts as one atom.
std::optional<std::vector<Component>> parseFormula(std::string_view formula)
{
    std::vector<Component> components;
    unsigned long totalAtoms = 0;
    for (const auto text : split(formula, '.')) {
        Reader reader(text);
        unsigned long multiplier = 1;
        if (isDigit(reader.peek())) {
            const auto count = reader.number();
            if (!count || *count == 0) {
                return std::nullopt;
            }
            multiplier = *count;
        }
        Component component;
        do {
            std::string symbol(1, reader.peek());
            if (!std::isupper(static_cast<unsigned char>(symbol.front()))) {
                return std::nullopt;
            }
            reader.accept(symbol.front());
            while (std::islower(static_cast<unsigned char>(reader.peek()))) {
                symbol += reader.peek();
                reader.accept(reader.peek());
            }
            if (!isKnownElementSymbol(symbol)) {
                return std::nullopt;
            }
            unsigned long count = 1;
            if (isDigit(reader.peek())) {
                const auto read = reader.number();
                if (!read || *read < 2) {
                    return std::nullopt;
                }
                count = *read;
            }
            if (symbol != "H") {
                component.heavyAtoms += count;
                component.heavyFormula += symbol + std::to_string(count);
            }
        } while (!reader.atEnd());
        component.heavyAtoms = std::max(component.heavyAtoms, 1ul);
        if (component.heavyAtoms > kMaxInchiAtoms ||
            multiplier > (kMaxInchiAtoms - totalAtoms) / component.heavyAtoms) {
            return std::nullopt;
        }
        totalAtoms += multiplier * component.heavyAtoms;
        components.insert(components.end(), multiplier, component);
    }
    return components;
}

// A layer's parts go one to a component, separated by ";"; "3*" before a part
// repeats it for three components, and "3m" stands for three parts "m". None when
// the layer names more components than there are.
std::optional<std::vector<std::string_view>> layerParts(std::string_view body, std::size_t components)
{
    std::vector<std::string_view> parts;
    for (auto part : split(body, ';')) {
        std::size_t repeat = 1;
        if (const auto star = part.find('*'); star != std::string_view::npos) {
            Reader reader(part.substr(0, star));
            const auto count = reader.number();
            if (!count || !reader.atEnd() || *count == 0) {
                return std::nullopt;
            }
            repeat = *count;
            part.remove_prefix(star + 1);
        } else if (part.size() > 1 && part.back() == 'm') {
            Reader reader(part.substr(0, part.size() - 1));
            const auto count = reader.number();
            if (!count || !reader.atEnd() || *count == 0) {
                return std::nullopt;
            }
            repeat = *count;
            part.remove_prefix(part.size() - 1);
        }
        if (repeat > components - parts.size()) {
            return std::nullopt;
        }
        parts.insert(parts.end(), repeat, part);
    }
    return parts;
}

// A connection table such as "1-2(3)4": an atom after "-" is bonded to the one
// before, "(" opens branches from the atom before it, "," starts its next branch
// and ")" goes back to it, so that the next atom is bonded to it too. The table
// must name every atom, bond none to itself or twice to another, and give none
// more bonds than the library has room for; a lone atom has no table.
bool isValidConnections(std::string_view table, unsigned long atoms)
{
    if (atoms == 1) {
        return table.empty();
    }
    std::vector<std::vector<unsigned long>> neighbours(atoms + 1);  // by atom number
    std::vector<unsigned long> branchOrigins;
    Reader reader(table);
    unsigned long previous = 0;
    for (;;) {
        const auto atom = reader.atom(atoms);
        if (!atom) {
            return false;
        }
        if (previous != 0) {
            auto& bonded = neighbours[previous];
            if (*atom == previous || std::find(bonded.begin(), bonded.end(), *atom) != bonded.end() ||
                bonded.size() == kMaxBondsPerAtom || neighbours[*atom].size() == kMaxBondsPerAtom) {
                return false;
            }
            bonded.push_back(*atom);
            neighbours[*atom].push_back(previous);
        }
        previous = *atom;
        // After an atom, and after each branch closes, comes what joins the next.
        for (;;) {
            if (reader.atEnd()) {
                return branchOrigins.empty() && std::all_of(neighbours.begin() + 1, neighbours.end(),
                                                            [](const auto& bonded) { return !bonded.empty(); });
            }
            if (reader.accept('(')) {
                branchOrigins.push_back(previous);
                break;
            }
            if (reader.accept('-')) {
                break;
            }
            if (branchOrigins.empty()) {
                return false;
            }
            previous = branchOrigins.back();
            if (reader.accept(',')) {
                break;
            }
            if (!reader.accept(')')) {
                return false;
            }
            branchOrigins.pop_back();
            if (isDigit(reader.peek())) {
                break;
            }
        }
    }
}

// A hydrogen part such as "2,4H2,1H3,(H,5,6)(H2,7,8,9)": atoms and ranges of
// atoms followed by H (or D, T, or h in the fixed-hydrogen layer) and a count,
// and mobile groups of at least two atoms sharing hydrogens.
bool isValidHydrogens(std::string_view part, unsigned long atoms)
{
    Reader reader(part);
    while (!reader.atEnd()) {
        if (reader.accept('(')) {
            if (!reader.accept('H') || (isDigit(reader.peek()) && !reader.number())) {
                return false;
            }
            // A group may carry negative charges, one ("H-") or a count of them ("H-2").
            if (reader.accept('-') && isDigit(reader.peek()) && !reader.number()) {
                return false;
            }
            int members = 0;
            for (; reader.accept(','); ++members) {
                if (!reader.atom(atoms)) {
                    return false;
                }
            }
            if (members < 2 || !reader.accept(')')) {
                return false;
            }
        } else {
            while (isDigit(reader.peek())) {
                if (!reader.atom(atoms) || (reader.accept('-') && !reader.atom(atoms))) {
                    return false;
                }
                if (!reader.accept(',')) {
                    break;
                }
                if (!isDigit(reader.peek())) {
                    return false;
                }
            }
            if (!reader.acceptAnyOf("HDTh") || (isDigit(reader.peek()) && !reader.number())) {
                return false;
            }
        }
        if (reader.atEnd() || reader.peek() == '(') {
            continue;
        }
        if (!reader.accept(',') || reader.atEnd()) {
            return false;
        }
    }
    return true;
}

// A charge part: nothing, "m" (the same as the main layer) or a signed number.
bool isValidCharge(std::string_view part)
{
    Reader reader(part);
    if (reader.atEnd() || reader.accept('m')) {
        return reader.atEnd();
    }
    const auto value = reader.acceptAnyOf("+-") ? reader.number() : std::nullopt;
    return value && *value > 0 && reader.atEnd();
}

// A stereo part: comma-separated centres ("2-", "14+") or, for double bonds,
// pairs of atoms ("4-3+"), each with its parity.
bool isValidStereo(std::string_view part, unsigned long atoms, bool ofBonds)
{
    Reader reader(part);
    while (!reader.atEnd()) {
        if (!reader.atom(atoms) || (ofBonds && (!reader.accept('-') || !reader.atom(atoms))) ||
            !reader.acceptAnyOf("-+?u")) {
            return false;
        }
        if (!reader.atEnd() && (!reader.accept(',') || reader.atEnd())) {
            return false;
        }
    }
    return true;
}

bool isValidPart(char letter, std::string_view part, unsigned long atoms)
{
    switch (letter) {
    case 'c':
        return isValidConnections(part, atoms);
    case 'h':
        return isValidHydrogens(part, atoms);
    case 'q':
        return isValidCharge(part);
    case 'b':
        return isValidStereo(part, atoms, true);
    case 't':
        return isValidStereo(part, atoms, false);
    default:
        return true;
    }
}

bool usesOnly(std::string_view body, std::string_view allowed)
{
    return std::all_of(body.begin(), body.end(),
                       [&](char c) { return isDigit(c) || allowed.find(c) != std::string_view::npos; });
}

// The characters besides digits that each layer may hold; none for a letter
// that starts no layer. The fixed-hydrogen layer also writes "h" in its
// hydrogen parts and "m" in its charge parts.
std::optional<std::string_view> layerCharacters(char letter)
{
    switch (letter) {
    case 'c':
        return "-(),;*";
    case 'h':
        return "HDTh-(),;*";
    case 'q':
        return "+-;*m";
    case 'p':
        return "+-";
    case 'b':
    case 't':
        return "-+,;*?u";
    case 'm':
        return ".";
    case 's':
        return "";
    case 'i':
        return "+-,;*HDT";
    case 'o':
        return "(),";
    default:
        return std::nullopt;
    }
}

bool hasPartPerComponent(char letter)
{
    return std::string_view("chqbti").find(letter) != std::string_view::npos;
}

// The layers of one structure in the order the library writes them, each at most
// once, in groups: the main layers, the isotopic ones (opened by "i"), the
// fixed-hydrogen ones (opened by "f") with their own isotopic ones, and the
// transposition. The reconnected layer "r" starts the order over, once. The
// library's reader trusts this order: a layer given twice makes it write past its
// buffers.
struct LayerSlot {
    char letter;
    int group;
};
constexpr int kFixedHydrogenGroup = 2;
constexpr int kFixedHydrogenIsotopicGroup = 3;
constexpr LayerSlot kLayerOrder[] = {
    {'c', 0}, {'h', 0}, {'q', 0}, {'p', 0}, {'b', 0}, {'t', 0}, {'m', 0}, {'s', 0}, {'i', 1}, {'h', 1},
    {'b', 1}, {'t', 1}, {'m', 1}, {'s', 1}, {'f', 2}, {'h', 2}, {'q', 2}, {'b', 2}, {'t', 2}, {'m', 2},
    {'s', 2}, {'i', 3}, {'h', 3}, {'b', 3}, {'t', 3}, {'m', 3}, {'s', 3}, {'o', 4},
};

class LayerSequence {
public:
    // True when a layer of this letter may come next; moves past it.
    bool advance(char letter)
    {
        if (letter == 'r') {
            const bool first = !reconnected_;
            *this = LayerSequence();
            reconnected_ = true;
            return first;
        }
        for (std::size_t slot = next_; slot < std::size(kLayerOrder); ++slot) {
            const LayerSlot& candidate = kLayerOrder[slot];
            if (candidate.letter == letter && (candidate.group == group_ || opensGroup(slot))) {
                group_ = candidate.group;
                next_ = slot + 1;
                return true;
            }
        }
        return false;
    }

private:
    // The first layer of a later group opens it; the fixed-hydrogen isotopic group
    // opens only inside the fixed-hydrogen one.
    bool opensGroup(std::size_t slot) const
    {
        const int group = kLayerOrder[slot].group;
        return kLayerOrder[slot - 1].group != group &&
               (group != kFixedHydrogenIsotopicGroup || group_ == kFixedHydrogenGroup);
    }

    std::size_t next_ = 0;
    int group_ = 0;
    bool reconnected_ = false;
};

}  // namespace

bool isWellFormedInchi(std::string_view text)
{
    std::string_view body;
    for (const std::string_view prefix : {"InChI=1S/", "InChI=1/"}) {
        if (text.substr(0, prefix.size()) == prefix) {
            body = text.substr(prefix.size());
        }
    }
    if (body.empty() || !std::all_of(body.begin(), body.end(), [](char c) { return c > ' ' && c <= '~'; })) {
        return false;
    }
    const auto layers = split(body, '/');
    if (layers.front().empty()) {
        return false;
    }
    // A bare proton has no formula: its first layer is already the proton layer.
    const bool hasFormula = !std::islower(static_cast<unsigned char>(layers.front().front()));
    auto components =
        hasFormula ? parseFormula(layers.front()) : std::optional<std::vector<Component>>(std::in_place);
    if (!components) {
        return false;
    }
    LayerSequence sequence;
    for (std::size_t i = hasFormula ? 1 : 0; i < layers.size(); ++i) {
        const auto layer = layers[i];
        if (layer.empty() || !sequence.advance(layer.front())) {
            return false;
        }
        const char letter = layer.front();
        const auto content = layer.substr(1);
        // The fixed-hydrogen layer repeats the formula with other hydrogen counts
        // (or leaves it out), its components in an order of its own that its
        // layers follow; the reconnected layer starts over with a formula of its
        // own.
        if (letter == 'f' || letter == 'r') {
            if (letter == 'f' && content.empty()) {
                continue;
            }
            auto restated = parseFormula(content);
            if (!restated) {
                return false;
            }
            if (letter == 'f' &&
                !std::is_permutation(restated->begin(), restated->end(), components->begin(), components->end())) {
                return false;
            }
            components = std::move(restated);
            continue;
        }
        const auto allowed = layerCharacters(letter);
        // The isotopic layer may be empty when only its sublayers say something.
        if (!allowed || (content.empty() && letter != 'i') || !usesOnly(content, *allowed)) {
            return false;
        }
        if (!hasPartPerComponent(letter)) {
            continue;
        }
        const auto parts = layerParts(content, components->size());
        if (!parts) {
            return false;
        }
        for (std::size_t component = 0; component < parts->size(); ++component) {
            if (!isValidPart(letter, (*parts)[component], (*components)[component].heavyAtoms)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace core
