/*
 * Recognises, from two bond-layout keys, whether the later layout came from the earlier by one of
 * two edits that leave the ring search's rings as they were, and renumbers remembered rings to
 * match. A key is read as two counts, then three fields per bond, then, for each atom, its degree
 * followed by that many bond indexes; LayoutReader gives views into it. pendantEdit first compares
 * the keys field by field to name the edit (a bond moved to the end of the list, or a new atom and
 * bond appended), then walks the later graph to require that it is connected and that the edit
 * touches only a hanging tree. The returned edit's bondRingsAfter then carries ring bond lists
 * across to the new numbering.
 */
#include "core/perception/shortcuts/pendant_edit.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace core {
namespace {

constexpr std::size_t kHeader = 2;         // atom count, bond count
constexpr std::size_t kFieldsPerBond = 3;  // its ends, whether it is zero-order
// Passed to sideOf as an atom or bond that no real index equals, so nothing is treated as across
// or left out.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// A bond's index after a retype of the bond at `from`, of `bondCount` bonds.
std::uint32_t indexAfterRetype(std::uint32_t bond, std::uint32_t from, std::uint32_t bondCount)
{
    // The retyped bond goes to the end and every later bond shifts down by one: with from 2 of 5
    // bonds, bond 2 becomes 4, bond 3 becomes 2 and bond 1 stays 1.
    if (bond == from) {
        return bondCount - 1;
    }
    return bond > from ? bond - 1 : bond;
}

// A read-only view of one key; it holds no bounds checks of its own, so callers check that the
// header and bond fields fit before using bond().
class LayoutReader {
public:
    explicit LayoutReader(std::span<const std::uint32_t> key) : key(key) {}

    std::uint32_t atomCount() const { return key[0]; }
    std::uint32_t bondCount() const { return key[1]; }
    std::span<const std::uint32_t> bond(std::uint32_t index) const
    {
        // Bond fields start right after the two counts: bond 1 of a key is fields 5, 6 and 7.
        return key.subspan(kHeader + index * kFieldsPerBond, kFieldsPerBond);
    }
    std::size_t firstAtomField() const { return kHeader + std::size_t{bondCount()} * kFieldsPerBond; }
    bool holdsZeroOrderBond() const
    {
        for (std::uint32_t b = 0; b < bondCount(); ++b) {
            if (bond(b)[2] != 0) {
                return true;
            }
        }
        return false;
    }
    // Where each atom's degree stands; empty when the key does not hold every atom.
    std::vector<std::size_t> atomFields() const
    {
        std::vector<std::size_t> fields;
        fields.reserve(atomCount());
        std::size_t at = firstAtomField();
        for (std::uint32_t a = 0; a < atomCount(); ++a) {
            // A degree field that would lie past the end means the atom lists are cut short.
            if (at >= key.size()) {
                return {};
            }
            fields.push_back(at);
            // Skips the degree field and the bond indexes it announces, landing on the next atom's
            // degree.
            at += 1 + key[at];
        }
        // Trailing fields beyond the last atom also make the key unusable.
        return at == key.size() ? fields : std::vector<std::size_t>{};
    }

    std::span<const std::uint32_t> key;
};

// Whether every atom's bonds in `after` are those in `before` renumbered by the
// retype, the retyped bond last at both its ends.
bool adjacencyFollowsRetype(const LayoutReader& before, const LayoutReader& after, std::uint32_t from)
{
    // Both keys are walked atom by atom in step; the degrees must match, since a retype changes no
    // atom's bond count.
    const std::uint32_t bonds = after.bondCount();
    std::size_t b = before.firstAtomField();
    std::size_t a = after.firstAtomField();
    std::vector<std::uint32_t> expected;
    for (std::uint32_t atom = 0; atom < after.atomCount(); ++atom) {
        if (b >= before.key.size() || a >= after.key.size() || before.key[b] != after.key[a]) {
            return false;
        }
        const std::uint32_t degree = before.key[b];
        if (b + 1 + degree > before.key.size() || a + 1 + degree > after.key.size()) {
            return false;
        }
        expected.clear();
        bool holdsMoved = false;
        // The before list minus the moved bond, renumbered, keeps its order; the moved bond, if
        // the atom holds it, must then appear last under its new index.
        for (const std::uint32_t bond : before.key.subspan(b + 1, degree)) {
            if (bond == from) {
                holdsMoved = true;
            } else {
                expected.push_back(indexAfterRetype(bond, from, bonds));
            }
        }
        if (holdsMoved) {
            expected.push_back(bonds - 1);
        }
        if (!std::ranges::equal(expected, after.key.subspan(a + 1, degree))) {
            return false;
        }
        b += 1 + degree;
        a += 1 + degree;
    }
    // Fields left over in the later key after its last atom also reject the match.
    return a == after.key.size();
}

struct Side {
    std::uint32_t atoms = 0;
    std::uint64_t degreeSum = 0;
};

// The atoms reached from `start` without crossing the bond `leftOut` and the sum
// of their degrees, that bond left out; nothing when `across` is reached (the
// bond lies in a ring). kNone for either leaves nothing out.
std::optional<Side> sideOf(const LayoutReader& layout, const std::vector<std::size_t>& atomFields,
                           std::uint32_t start, std::uint32_t across, std::uint32_t leftOut)
{
    // Depth-first walk with an explicit stack; each atom is pushed once, so atoms counts distinct
    // atoms reached.
    std::vector<bool> seen(layout.atomCount(), false);
    std::vector<std::uint32_t> pending{start};
    seen[start] = true;
    Side side;
    while (!pending.empty()) {
        const std::uint32_t atom = pending.back();
        pending.pop_back();
        ++side.atoms;
        const std::size_t field = atomFields[atom];
        for (const std::uint32_t bond : layout.key.subspan(field + 1, layout.key[field])) {
            if (bond == leftOut) {
                continue;
            }
            // Every bond is counted from both its ends, so degreeSum is twice the number of bonds
            // on this side.
            ++side.degreeSum;
            const std::span<const std::uint32_t> ends = layout.bond(bond);
            const std::uint32_t other = ends[0] == atom ? ends[1] : ends[0];
            // Reaching the bond's far end without crossing the bond means a second path joins
            // them, a cycle through it.
            if (other == across) {
                return std::nullopt;
            }
            if (!seen[other]) {
                seen[other] = true;
                pending.push_back(other);
            }
        }
    }
    return side;
}

bool isTree(const Side& side)
{
    // A connected side is a tree when its bonds number one less than its atoms: a three-atom chain
    // gives degreeSum 4, so 4 / 2 + 1 = 3.
    return side.degreeSum / 2 + 1 == side.atoms;
}

// Compares the first count bond triples, ends and zero-order flag alike.
bool sameBonds(const LayoutReader& before, const LayoutReader& after, std::uint32_t count)
{
    for (std::uint32_t b = 0; b < count; ++b) {
        if (!std::ranges::equal(before.bond(b), after.bond(b))) {
            return false;
        }
    }
    return true;
}

// The bond retyped, when `after` is `before` with one bond moved to the end of the
// bond list; its atoms keep their bonds, renumbered, the retyped one last.
std::optional<std::uint32_t> retypedBond(const LayoutReader& before, const LayoutReader& after)
{
    if (before.key.size() != after.key.size() || before.atomCount() != after.atomCount() ||
        before.bondCount() != after.bondCount() || after.bondCount() == 0) {
        return std::nullopt;
    }
    const std::uint32_t bonds = after.bondCount();
    std::uint32_t from = 0;
    // The first bond that differs marks where the moved bond was taken out: before bonds A B C D
    // against after A C D B give from 1.
    while (from < bonds && std::ranges::equal(before.bond(from), after.bond(from))) {
        ++from;
    }
    // No difference at all is not a retype, and the bond taken out must reappear as the last one.
    if (from == bonds || !std::ranges::equal(before.bond(from), after.bond(bonds - 1))) {
        return std::nullopt;
    }
    // Every bond after the gap must sit one place earlier in the later key.
    for (std::uint32_t b = from; b + 1 < bonds; ++b) {
        if (!std::ranges::equal(before.bond(b + 1), after.bond(b))) {
            return std::nullopt;
        }
    }
    // The bond lists alone may match by chance, so each atom's own bond list is checked against
    // the renumbering as well.
    return adjacencyFollowsRetype(before, after, from) ? std::optional(from) : std::nullopt;
}

// Whether `after` is `before` with one atom added last and bonded, by a bond added
// last, to an atom that was there.
bool addsBondedAtom(const LayoutReader& before, const LayoutReader& after)
{
    const std::uint32_t atoms = before.atomCount();
    const std::uint32_t bonds = before.bondCount();
    // The later key gains one bond triple plus three fields: the anchor's new bond index, and the
    // new atom's degree of 1 with its one bond index.
    if (after.atomCount() != atoms + 1 || after.bondCount() != bonds + 1 ||
        after.key.size() != before.key.size() + kFieldsPerBond + 3 || !sameBonds(before, after, bonds)) {
        return false;
    }
    const std::span<const std::uint32_t> added = after.bond(bonds);
    // The new atom has index atoms; its bond's other end is the anchor, which must be an atom that
    // was already there, so a bond from the new atom to itself is refused.
    const std::uint32_t anchor = added[0] == atoms ? added[1] : added[0];
    if ((added[0] != atoms && added[1] != atoms) || anchor >= atoms) {
        return false;
    }
    std::size_t b = before.firstAtomField();
    std::size_t a = after.firstAtomField();
    for (std::uint32_t atom = 0; atom < atoms; ++atom) {
        if (b >= before.key.size() || a >= after.key.size()) {
            return false;
        }
        const std::uint32_t degree = before.key[b];
        // Only the anchor's list grows, by the new bond's index bonds, appended after its old
        // bonds.
        const std::uint32_t grown = atom == anchor ? 1 : 0;
        if (after.key[a] != degree + grown || b + 1 + degree > before.key.size() ||
            a + 1 + degree + grown > after.key.size() ||
            !std::ranges::equal(before.key.subspan(b + 1, degree), after.key.subspan(a + 1, degree)) ||
            (grown != 0 && after.key[a + 1 + degree] != bonds)) {
            return false;
        }
        b += 1 + degree;
        a += 1 + degree + grown;
    }
    // What remains must be exactly the new atom's entry: degree 1 and the new bond.
    return a + 2 == after.key.size() && after.key[a] == 1 && after.key[a + 1] == bonds;
}

}  // namespace

std::optional<PendantEdit> pendantEdit(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after)
{
    const LayoutReader old(before);
    const LayoutReader now(after);
    // These checks make every bond() read below fall inside the keys.
    if (old.key.size() < kHeader || now.key.size() < kHeader || old.firstAtomField() > old.key.size() ||
        now.firstAtomField() > now.key.size()) {
        return std::nullopt;
    }
    // Which edit it is, if any, first: most layouts asked about differ otherwise,
    // in their counts, and are told apart without a walk over the graph.
    const bool addedAtom = addsBondedAtom(old, now);
    const std::optional<std::uint32_t> retyped = addedAtom ? std::nullopt : retypedBond(old, now);
    // Neither edit recognised, or a zero-order bond in the later layout, leaves the question to
    // the full search.
    if ((!addedAtom && !retyped) || now.holdsZeroOrderBond()) {
        return std::nullopt;
    }
    const std::vector<std::size_t> atomFields = now.atomFields();
    if (atomFields.empty()) {
        return std::nullopt;
    }
    if (addedAtom) {
        // Walking from atom 0 with nothing left out must reach every atom, so the graph is one
        // connected piece.
        const std::optional<Side> graph = sideOf(now, atomFields, 0, kNone, kNone);
        if (!graph || graph->atoms != now.atomCount()) {
            return std::nullopt;
        }
        return PendantEdit{PendantEdit::Kind::AddedAtom};
    }
    const std::uint32_t last = now.bondCount() - 1;
    const std::span<const std::uint32_t> ends = now.bond(last);
    // With the retyped bond left out, its end must not reach its other end, or the bond lies in a
    // ring.
    const std::optional<Side> first = sideOf(now, atomFields, ends[0], ends[1], last);
    if (!first) {
        return std::nullopt;
    }
    const std::optional<Side> second = sideOf(now, atomFields, ends[1], ends[0], last);
    // Both sides together must cover all atoms (one connected graph), and at least one must be a
    // tree, the part the retyped bond holds.
    if (!second || first->atoms + second->atoms != now.atomCount() || !(isTree(*first) || isTree(*second))) {
        return std::nullopt;
    }
    return PendantEdit{PendantEdit::Kind::RetypedBond, *retyped};
}

std::vector<std::vector<int>> PendantEdit::bondRingsAfter(const std::vector<std::vector<int>>& bondRings,
                                                          std::uint32_t bondCount) const
{
    std::vector<std::vector<int>> after = bondRings;
    // An added atom and bond come last and leave every earlier bond index as it was, so only a
    // retype renumbers; bondCount must be the count the retype was read with.
    if (kind == Kind::RetypedBond) {
        for (std::vector<int>& ring : after) {
            for (int& bond : ring) {
                bond =
                    static_cast<int>(indexAfterRetype(static_cast<std::uint32_t>(bond), retypedBond, bondCount));
            }
        }
    }
    return after;
}

}  // namespace core
