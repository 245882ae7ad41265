/*
 * Decides whether one bond layout key differs from another only by a single bond taken out of the
 * bond list and appended at its end, where that bond joins a tree to the rest of a connected
 * graph, and renumbers bond-indexed rings for such a move. A key holds the atom count, the bond
 * count, each bond's fields (two end atoms, plus a zero-order flag when flags are present), then
 * for each atom its degree followed by that many bond indexes. LayoutReader reads both keys.
 * movedPendantBond checks the bond tables first, then adjacencyFollowsMove checks the atom lists,
 * then sideOf walks the graph from each end of the moved bond with that bond left out.
 */
#include "core/moved_pendant_bond.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace core {
namespace {

constexpr std::size_t kHeader = 2;  // atom count, bond count

class LayoutReader {
public:
    // Each bond takes three fields with zero-order flags (two ends, then the flag) and two
    // without; the reader only views the key, whose storage must outlive it.
    explicit LayoutReader(const BondLayout& layout)
        : key(layout.key), fieldsPerBond(layout.withZeroOrderFlags ? 3 : 2)
    {}

    std::uint32_t atomCount() const { return key[0]; }
    std::uint32_t bondCount() const { return key[1]; }
    std::span<const std::uint32_t> bond(std::uint32_t index) const
    {
        // Bond fields start right after the header: with flags, bond 2 starts at 2 + 2 * 3 = 8 and
        // spans fields 8 to 10.
        return key.subspan(kHeader + index * fieldsPerBond, fieldsPerBond);
    }
    // Atom blocks start after the last bond's fields; e.g. 4 bonds of 2 fields put the first
    // atom's degree at 2 + 8 = 10.
    std::size_t firstAtomField() const { return kHeader + std::size_t{bondCount()} * fieldsPerBond; }
    bool holdsZeroOrderBond() const
    {
        // Without the flag field no bond can be zero-order.
        if (fieldsPerBond < 3) {
            return false;
        }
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
            if (at >= key.size()) {
                return {};
            }
            fields.push_back(at);
            // Skips the degree field and its bond indexes: an atom of degree 3 at field 10 puts
            // the next atom at 14.
            at += 1 + key[at];
        }
        // Fields left over after the last atom also make the key unreadable, so keys that are too
        // short and too long both give an empty list.
        return at == key.size() ? fields : std::vector<std::size_t>{};
    }

    std::span<const std::uint32_t> key;
    std::size_t fieldsPerBond;
};

// Whether every atom's bonds in `after` are those in `before` renumbered by the
// move, the moved bond last at both its ends.
bool adjacencyFollowsMove(const LayoutReader& before, const LayoutReader& after, std::uint32_t from)
{
    const std::uint32_t bonds = after.bondCount();
    std::size_t b = before.firstAtomField();
    std::size_t a = after.firstAtomField();
    std::vector<std::uint32_t> expected;
    for (std::uint32_t atom = 0; atom < after.atomCount(); ++atom) {
        // Both keys have equal size and equal-length bond tables, so their atom blocks start at
        // the same field; each atom's degree must be unchanged.
        if (b >= before.key.size() || a >= after.key.size() || before.key[b] != after.key[a]) {
            return false;
        }
        const std::uint32_t degree = before.key[b];
        // Keeps the subspans below inside both keys.
        if (b + 1 + degree > before.key.size() || a + 1 + degree > after.key.size()) {
            return false;
        }
        expected.clear();
        bool holdsMoved = false;
        for (const std::uint32_t bond : before.key.subspan(b + 1, degree)) {
            if (bond == from) {
                holdsMoved = true;
            } else {
                // The other bonds keep their relative order; those past `from` drop by one index.
                expected.push_back(indexAfterMove(bond, from, bonds));
            }
        }
        if (holdsMoved) {
            // The moved bond, now last in the bond list, must also be last in each of its atoms'
            // lists.
            expected.push_back(bonds - 1);
        }
        if (!std::ranges::equal(expected, after.key.subspan(a + 1, degree))) {
            return false;
        }
        b += 1 + degree;
        a += 1 + degree;
    }
    // No fields may follow the last atom.
    return a == after.key.size();
}

// The atoms on one side of a bond and the sum of their degrees, the bond left out;
// nothing when the other end is reached (the bond lies in a ring).
struct Side {
    std::uint32_t atoms = 0;
    std::uint64_t degreeSum = 0;
};

std::optional<Side> sideOf(const LayoutReader& layout, const std::vector<std::size_t>& atomFields,
                           std::uint32_t start, std::uint32_t across, std::uint32_t leftOut)
{
    // Iterative depth-first walk; atoms are marked when pushed, so none is counted twice.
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
            // Counts every bond end met; each bond the walk follows has both ends inside the side,
            // so it adds two in all.
            ++side.degreeSum;
            const std::span<const std::uint32_t> ends = layout.bond(bond);
            const std::uint32_t other = ends[0] == atom ? ends[1] : ends[0];
            // Reaching the far end by any other bond means the left-out bond closes a cycle.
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
    // A connected side is a tree when it has one bond fewer than atoms: a lone hydrogen gives 0 /
    // 2 + 1 = 1 atom, a methyl with three hydrogens gives 6 / 2 + 1 = 4.
    return side.degreeSum / 2 + 1 == side.atoms;
}

}  // namespace

std::optional<std::uint32_t> movedPendantBond(const BondLayout& before, const BondLayout& after)
{
    const LayoutReader old(before);
    const LayoutReader now(after);
    // Both keys must share shape and counts, the bond table must fit in the key so every bond()
    // stays in range, and no bond may be zero-order; checking `now` covers `before` too, since its
    // bond table must match up to order.
    if (old.key.size() != now.key.size() || now.key.size() < kHeader || old.fieldsPerBond != now.fieldsPerBond ||
        old.atomCount() != now.atomCount() || old.bondCount() != now.bondCount() || now.bondCount() == 0 ||
        now.firstAtomField() > now.key.size() || now.holdsZeroOrderBond()) {
        return std::nullopt;
    }
    const std::uint32_t bonds = now.bondCount();
    std::uint32_t from = 0;
    // `from` becomes the first bond whose fields differ; identical tables, which includes moving
    // the bond that was already last, give nothing.
    while (from < bonds && std::ranges::equal(old.bond(from), now.bond(from))) {
        ++from;
    }
    // The bond that left index `from` must be the last one after.
    if (from == bonds || !std::ranges::equal(old.bond(from), now.bond(bonds - 1))) {
        return std::nullopt;
    }
    // Every later bond must sit one index lower: with 5 bonds and from = 1, before [A,B,C,D,E]
    // must become [A,C,D,E,B].
    for (std::uint32_t b = from; b + 1 < bonds; ++b) {
        if (!std::ranges::equal(old.bond(b + 1), now.bond(b))) {
            return std::nullopt;
        }
    }
    if (!adjacencyFollowsMove(old, now, from)) {
        return std::nullopt;
    }

    const std::vector<std::size_t> atomFields = now.atomFields();
    const std::span<const std::uint32_t> moved = now.bond(bonds - 1);
    // Both ends of the moved bond index `seen` and atomFields in sideOf, so they must be valid
    // atoms.
    if (atomFields.empty() || moved[0] >= now.atomCount() || moved[1] >= now.atomCount()) {
        return std::nullopt;
    }
    const std::optional<Side> first = sideOf(now, atomFields, moved[0], moved[1], bonds - 1);
    if (!first) {
        return std::nullopt;
    }
    const std::optional<Side> second = sideOf(now, atomFields, moved[1], moved[0], bonds - 1);
    // The two sides must cover every atom, which makes the graph connected, and at least one of
    // them must be a tree.
    if (!second || first->atoms + second->atoms != now.atomCount() || !(isTree(*first) || isTree(*second))) {
        return std::nullopt;
    }
    return from;
}

std::vector<std::vector<int>> bondRingsAfterMove(const std::vector<std::vector<int>>& bondRings,
                                                 std::uint32_t from, std::uint32_t bondCount)
{
    // Renumbers a copy with indexAfterMove; with from = 1 of 5 bonds, ring [1,2,4] becomes
    // [4,1,3].
    std::vector<std::vector<int>> moved = bondRings;
    for (std::vector<int>& ring : moved) {
        for (int& bond : ring) {
            bond = static_cast<int>(indexAfterMove(static_cast<std::uint32_t>(bond), from, bondCount));
        }
    }
    return moved;
}

}  // namespace core
