// A clean-up with the structure's shortcuts must give exactly what the plain run
// gives: the same positions to the last bit and the same flipped wedges. Random
// drawings with stereocentres (many of them mirrored by the new layout), cis/trans
// double bonds, rings fused and bridged, aromatic rings and several fragments are
// cleaned up both ways and compared; planted differences show the comparison sees
// each kind of output.

#include "bench/drawn_peptide.h"
#include "core/layout/cleanup_layout_job.h"
#include "core/model/structure.h"
#include "core/perception/cip_labels.h"
#include "core/perception/shortcuts/stereo_label_inputs.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace core {
namespace {

using enum BondType;

// Grows random drawings as a user might sketch them: chains and branches at
// random angles, wedges and hashes from branching atoms, double bonds, ring
// closures and whole aromatic rings, in one or more fragments.
class RandomDrawing {
public:
    // The generator is seeded, so a seed grows the same drawing on every run. A seed shown in a
    // failure trace can then be replayed.
    explicit RandomDrawing(unsigned seed) : random_(seed) {}

    // Each fragment aims for atomsWanted / fragments atoms, using integer division, so 13 atoms in
    // 2 fragments aims for 6 each. Each fragment starts 400 units to the right of the last.
    Structure draw(int atomsWanted, int fragments)
    {
        for (int fragment = 0; fragment < fragments; ++fragment) {
            growFragment(atomsWanted / fragments, 400.0 * fragment);
        }
        return std::move(structure_);
    }

private:
    // capacity counts a double bond as two. path includes the atom itself, and closeRing compares
    // two paths to find the tree distance between their atoms.
    struct Placed {
        AtomId id;
        double x;
        double y;
        int capacity;              // bonds still allowed
        std::vector<AtomId> path;  // atoms back to the fragment's first
    };

    // pick draws uniformly from 0 to count - 1, so count must be at least 1.
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // The returned reference points into atoms_, and the next place can reallocate atoms_. So it
    // is used before any other atom is placed.
    Placed& place(const std::string& symbol, double x, double y, int capacity, std::vector<AtomId> path)
    {
        const AtomId id = structure_.addAtom(symbol, x, y);
        path.push_back(id);
        atoms_.push_back({id, x, y, capacity, std::move(path)});
        return atoms_.back();
    }

    // Both ends lose order from their capacity. A double bond spends two.
    void bond(Placed& from, Placed& to, BondType type, int order)
    {
        structure_.addBond(from.id, to.id, type);
        from.capacity -= order;
        to.capacity -= order;
    }

    void growFragment(int size, double offsetX)
    {
        // first marks where this fragment's atoms begin in atoms_. openAtom and closeRing only
        // look from there on, so bonds never join two fragments.
        const std::size_t first = atoms_.size();
        place("C", offsetX, 0.0, 4, {});
        // Bounded: a fragment whose atoms have no bonds left to give stops short.
        for (int attempt = 0; attempt < 20 * size && static_cast<int>(atoms_.size() - first) < size; ++attempt) {
            // About 8% of rolls add an aromatic ring, 12% try a ring closure, and 80% add a
            // branch.
            const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
            if (roll < 0.08) {
                addAromaticRing(first);
            } else if (roll < 0.2) {
                closeRing(first);
            } else {
                addBranch(first);
            }
        }
    }

    // Returns a random index among this fragment's atoms that still have capacityNeeded bonds
    // free. Returns nullopt when none do.
    std::optional<std::size_t> openAtom(std::size_t first, int capacityNeeded)
    {
        std::vector<std::size_t> open;
        for (std::size_t i = first; i < atoms_.size(); ++i) {
            if (atoms_[i].capacity >= capacityNeeded) {
                open.push_back(i);
            }
        }
        if (open.empty()) {
            return std::nullopt;
        }
        return open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))];
    }

    void addBranch(std::size_t first)
    {
        const std::optional<std::size_t> parentIndex = openAtom(first, 1);
        if (!parentIndex) {
            return;
        }
        // Carbon is listed four times, so about 4 in 9 branches are carbon. Each element's number
        // becomes the new atom's capacity.
        static const std::vector<std::pair<std::string, int>> kElements = {
            {"C", 4}, {"C", 4}, {"C", 4}, {"C", 4}, {"N", 3}, {"O", 2}, {"S", 2}, {"Cl", 1}, {"F", 1}};
        const auto& [symbol, valence] =
            kElements[static_cast<std::size_t>(pick(static_cast<int>(kElements.size())))];
        const double angle = std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(random_);
        // The parent is copied, because place below can reallocate atoms_. The bond then goes
        // through atoms_[*parentIndex] so the capacity is spent on the stored record.
        Placed parent = atoms_[*parentIndex];
        // A double bond is chosen 15% of the time, and only when the child's valence and the
        // parent's free capacity both allow two. Otherwise, 30% of single bonds become a wedge or
        // hash, each equally likely.
        const int order = (valence >= 2 && parent.capacity >= 2 && chance(0.15)) ? 2 : 1;
        BondType type = order == 2 ? Double : Single;
        if (order == 1 && chance(0.3)) {
            type = chance(0.5) ? Wedge : Hash;
        }
        // The child sits 70 units from the parent at the random angle and inherits the parent's
        // path.
        Placed& child = place(symbol, parent.x + 70.0 * std::cos(angle), parent.y + 70.0 * std::sin(angle),
                              valence, parent.path);
        bond(atoms_[*parentIndex], child, type, order);
    }

    // A bond between two atoms four to seven bonds apart along the tree.
    void closeRing(std::size_t first)
    {
        const std::optional<std::size_t> from = openAtom(first, 1);
        if (!from) {
            return;
        }
        // Atoms are scanned in order, and the first that fits is taken, so earlier atoms are
        // preferred as ring partners.
        for (std::size_t i = first; i < atoms_.size(); ++i) {
            const Placed& a = atoms_[*from];
            const Placed& b = atoms_[i];
            // The scan skips the atom itself, atoms with no capacity left, and atoms already
            // bonded to it.
            if (i == *from || b.capacity < 1 ||
                structure_.molecule.getBondBetweenAtoms(structure_.atomIndexById.at(a.id),
                                                        structure_.atomIndexById.at(b.id))) {
                continue;
            }
            // shared is the length of the paths' common prefix. For paths [1,2,3,4] and
            // [1,2,5,6,7], shared is 2 and the distance is 4 + 5 - 4 = 5. That is the five bonds
            // 4-3-2-5-6-7, and the closing bond makes a six-membered ring.
            std::size_t shared = 0;
            while (shared < a.path.size() && shared < b.path.size() && a.path[shared] == b.path[shared]) {
                ++shared;
            }
            const std::size_t distance = a.path.size() + b.path.size() - 2 * shared;
            if (distance >= 4 && distance <= 7) {
                // One closure in five is drawn as a hash, which puts a hashed bond inside a ring.
                bond(atoms_[*from], atoms_[i], chance(0.2) ? Hash : Single, 1);
                return;
            }
        }
    }

    void addAromaticRing(std::size_t first)
    {
        const std::optional<std::size_t> parentIndex = openAtom(first, 1);
        if (!parentIndex) {
            return;
        }
        const Placed parent = atoms_[*parentIndex];
        const double angle = std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(random_);
        // The centre is two bond lengths from the parent. With k = 0, ring atom 0 lands at angle +
        // pi from the centre, which is 70 units from the parent, a single bond length.
        const double centreX = parent.x + 140.0 * std::cos(angle);
        const double centreY = parent.y + 140.0 * std::sin(angle);
        const std::size_t ringStart = atoms_.size();
        for (int k = 0; k < 6; ++k) {
            const double a = angle + std::numbers::pi + k * std::numbers::pi / 3.0;
            // The six atoms sit 60 degrees apart on a circle of radius 70, so every side is 70
            // long. Each starts with capacity 1 and the parent's path plus its own id.
            place(k == 3 && chance(0.3) ? "N" : "C", centreX + 70.0 * std::cos(a), centreY + 70.0 * std::sin(a), 1,
                  parent.path);
        }
        for (int k = 0; k < 6; ++k) {
            Placed& a = atoms_[ringStart + static_cast<std::size_t>(k)];
            Placed& b = atoms_[ringStart + static_cast<std::size_t>((k + 1) % 6)];
            // Ring bonds are added directly rather than through bond(), so no capacity is spent.
            // Capacities are set afterwards.
            structure_.addBond(a.id, b.id, Aromatic);
        }
        bond(atoms_[*parentIndex], atoms_[ringStart], Single, 1);
        for (std::size_t i = ringStart; i < ringStart + 6; ++i) {
            // Ring atom 0, now bonded to the parent, is closed. Each other ring atom keeps one
            // free bond half the time, so branches can grow from the ring.
            atoms_[i].capacity = i == ringStart ? 0 : (chance(0.5) ? 1 : 0);
        }
    }

    std::mt19937 random_;
    Structure structure_;
    std::vector<Placed> atoms_;
};

CleanupLayoutResult cleanUp(const Structure& structure, bool shortcuts)
{
    std::optional<CleanupLayoutJob> job = makeCleanupLayoutJob(structure);
    if (!job) {
        ADD_FAILURE() << "no clean-up job";
        return {};
    }
    // The shortcuts flag is the only thing that differs between the two runs.
    job->shortcuts = shortcuts;
    return runCleanupLayoutJob(std::move(*job), makeCancellationFlag());
}

// The first difference between two results, empty when there is none.
std::string firstDifference(const CleanupLayoutResult& fast, const CleanupLayoutResult& plain)
{
    std::ostringstream out;
    // Seventeen significant digits are enough to print any two different doubles differently.
    out.precision(17);
    if (fast.positions.size() != plain.positions.size()) {
        out << "position count " << fast.positions.size() << " vs " << plain.positions.size();
        return out.str();
    }
    for (std::size_t i = 0; i < fast.positions.size(); ++i) {
        const AtomPosition& a = fast.positions[i];
        const AtomPosition& b = plain.positions[i];
        // Ids and both coordinates are compared as bit patterns, so even a one-ulp change or a
        // sign flip on zero is reported.
        if (a.id != b.id || std::bit_cast<std::uint64_t>(a.x) != std::bit_cast<std::uint64_t>(b.x) ||
            std::bit_cast<std::uint64_t>(a.y) != std::bit_cast<std::uint64_t>(b.y)) {
            out << "position " << i << ": atom " << a.id << " at " << a.x << ',' << a.y << " vs atom " << b.id
                << " at " << b.x << ',' << b.y;
            return out.str();
        }
    }
    if (fast.bondTypes != plain.bondTypes) {
        out << "flipped wedges:";
        // Both lists of bond changes are printed as id=type, so the failure message shows which
        // side has the extra, missing or different flip.
        for (const auto* changes : {&fast.bondTypes, &plain.bondTypes}) {
            out << " [";
            for (const BondTypeChange& change : *changes) {
                out << ' ' << change.id << '=' << static_cast<int>(change.type);
            }
            out << " ]";
        }
    }
    return out.str();
}

// Whether the shortcut can stand in for the after-layout labelling of this drawing:
// its label inputs after a bare layout equal the drawing's.
bool labelInputsSurviveLayout(const Structure& structure)
{
    // Stereo is prepared on the drawing as drawn and on a copy re-laid out by compute2DCoords.
    // This only feeds the tally; it does not decide anything in the clean-up being tested.
    RDKit::RWMol drawn(structure.molecule);
    prepareStereoFromDrawing(drawn, kDefaultConformerId);
    RDKit::RWMol laidOut(structure.molecule);
    RDDepict::compute2DCoords(laidOut);
    prepareStereoFromDrawing(laidOut, kDefaultConformerId);
    const auto before = StereoLabelInputs::capture(drawn);
    // The shortcut counts as usable only when the drawn capture exists and equals the laid-out
    // one.
    return before && before == StereoLabelInputs::capture(laidOut);
}

// Counts how many drawings reached each branch, so the lower and upper bounds in the tests catch
// drawings that no longer cover one.
struct Tally {
    int drawings = 0;
    int withFlips = 0;
    int shortcutTaken = 0;
    int withRings = 0;
    int withStereoBonds = 0;
};

void expectSameCleanUp(const Structure& structure, Tally& tally)
{
    const CleanupLayoutResult fast = cleanUp(structure, true);
    const CleanupLayoutResult plain = cleanUp(structure, false);
    // Comparing against an empty string puts the first difference into the failure message.
    EXPECT_EQ(firstDifference(fast, plain), "");
    EXPECT_FALSE(plain.positions.empty());
    ++tally.drawings;
    tally.withFlips += plain.bondTypes.empty() ? 0 : 1;
    tally.shortcutTaken += labelInputsSurviveLayout(structure) ? 1 : 0;
    // Rings are found on a copy, so the structure's molecule is not touched.
    RDKit::RWMol rings(structure.molecule);
    RDKit::MolOps::fastFindRings(rings);
    tally.withRings += rings.getRingInfo()->numRings() > 0 ? 1 : 0;
    tally.withStereoBonds += cipLabels(structure).bondLabels.empty() ? 0 : 1;
}

TEST(CleanupShortcutIdentity, RandomSmallDrawingsGiveTheSameResultBothWays)
{
    Tally tally;
    for (unsigned seed = 1; seed <= 160; ++seed) {
        SCOPED_TRACE(seed);
        RandomDrawing drawing(seed);
        // Seeds 1 to 160 give 6 to 35 atoms in 1 to 3 fragments. Seed 7, for example, asks for 13
        // atoms in 2 fragments.
        const int atoms = 6 + static_cast<int>(seed % 30);
        expectSameCleanUp(drawing.draw(atoms, 1 + static_cast<int>(seed % 3)), tally);
    }
    // The drawings reach every branch: flips, both outcomes of the shortcut, rings
    // and cis/trans bonds.
    EXPECT_GT(tally.withFlips, 10);
    EXPECT_GT(tally.shortcutTaken, 10);
    // The bound works both ways: more than 10 drawings must take the shortcut and more than 10
    // must not.
    EXPECT_LT(tally.shortcutTaken, tally.drawings - 10);
    EXPECT_GT(tally.withRings, 40);
    EXPECT_GT(tally.withStereoBonds, 5);
}

TEST(CleanupShortcutIdentity, LargeDrawingsGiveTheSameResultBothWays)
{
    Tally tally;
    for (unsigned seed = 1001; seed <= 1003; ++seed) {
        SCOPED_TRACE(seed);
        RandomDrawing drawing(seed);
        expectSameCleanUp(drawing.draw(240, 2), tally);
    }
    // Three peptide drawings follow the random ones, one for each of the three values of
    // drawnPeptide's first argument.
    for (const int mirrorEvery : {1, 4, 0}) {
        SCOPED_TRACE(mirrorEvery);
        expectSameCleanUp(bench::drawnPeptide(mirrorEvery, 40), tally);
    }
    EXPECT_GE(tally.withFlips, 2);
    EXPECT_GE(tally.shortcutTaken, 1);
}

TEST(CleanupShortcutIdentity, PlantedDifferencesAreSeen)
{
    const CleanupLayoutResult reference = cleanUp(bench::drawnPeptide(2, 8), false);
    // The reference needs at least one flip so the flip plants have something to change. It must
    // also compare equal to itself.
    ASSERT_FALSE(reference.bondTypes.empty());
    ASSERT_EQ(firstDifference(reference, reference), "");
    // Each plant changes one thing. nextafter moves an x by one ulp towards 1e9, the smallest
    // change a double can take.
    const std::vector<std::pair<std::string, std::function<void(CleanupLayoutResult&)>>> plants = {
        {"last bit of an x", [](auto& r) { r.positions[3].x = std::nextafter(r.positions[3].x, 1e9); }},
        {"sign of a y", [](auto& r) { r.positions[0].y = -r.positions[0].y; }},
        {"atom id", [](auto& r) { ++r.positions[2].id; }},
        {"missing position", [](auto& r) { r.positions.pop_back(); }},
        {"flipped type", [](auto& r) { r.bondTypes[0].type = r.bondTypes[0].type == Wedge ? Hash : Wedge; }},
        {"extra flip", [](auto& r) { r.bondTypes.push_back(r.bondTypes[0]); }},
        {"missing flip", [](auto& r) { r.bondTypes.pop_back(); }},
    };
    for (const auto& [name, plant] : plants) {
        SCOPED_TRACE(name);
        // Each plant starts from a fresh copy of the reference, so only one change is ever
        // present.
        CleanupLayoutResult planted = reference;
        plant(planted);
        EXPECT_NE(firstDifference(planted, reference), "");
    }
}

}  // namespace
}  // namespace core
