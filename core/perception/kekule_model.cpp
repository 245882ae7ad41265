/*
 * Builds, from one ring system, a small graph of its aromatic atoms and aromatic bonds, then
 * answers from it alone which sets of candidate hydrogens still leave a perfect pairing of the
 * atoms that need a double bond, and whether each ring then counts 4n+2 electrons. KekuleModel::of
 * reads every need and electron count once, briefly putting a hydrogen on each candidate and
 * restoring it. Every later query works only on the stored vectors. forEachPairedSet walks sets by
 * size through visitFrom, which prunes each choice with completable and, once only aromatic sets
 * are wanted, with decidedRingsCountRight. Throughout, a candidate position is an index into the
 * input's candidate list.
 */
#include "core/perception/kekule_model.h"

#include <algorithm>

#include <GraphMol/Atom.h>
#include <GraphMol/MolOps.h>

#include "core/perception/general_matching.h"
#include "core/perception/hydrogen_settings.h"
#include "core/perception/kekule_pairing.h"
#include "core/perception/shortcuts/electron_donor_type.h"

namespace core {
namespace {

// Systems of at most this many rings with aromatic bonds ask the library about
// every set that has a pairing; larger ones only about the sets the electron count
// calls aromatic, as each of those asks costs a search through combinations of rings.
constexpr std::size_t kMostRingsAskedEverySet = 4;

// The electrons an atom without a double bond in its ring system gives to the
// aromaticity perception of that system, as the library's default model counts
// them; -1 where the atom keeps the ring from being aromatic. Read from the atom's
// property cache. In such a Kekulé form the only multiple bond the atom may have
// leaves the system.
int donatedElectrons(const RDKit::ROMol& molecule, const RDKit::Atom& atom, const SystemSelection& selection)
{
    // The loop stops at the first bond outside the system whose contribution to this atom's
    // valence is two or more. Bonds inside the system are skipped, because the count assumes the
    // atom has no double bond there.
    DonorBonds bonds;
    for (const RDKit::Bond* bond : molecule.atomBonds(&atom)) {
        if (!selection.bonds.test(bond->getIdx()) && bond->getValenceContrib(&atom) >= 2.0) {
            bonds.exocyclicPartner = bond->getOtherAtom(&atom);
            bonds.multipleBond = true;
            break;
        }
    }
    // countAtomElec reads the atom's current cache, which is why of() refreshes the cache before
    // asking with a hydrogen in.
    const ElectronDonorType type = getAtomDonorTypeArom(atom, RDKit::MolOps::countAtomElec(&atom), bonds);
    return type == ElectronDonorType::NoDonor ? -1 : electronsOf(type);
}

// Atoms whose electrons the count below gives as the library's model does: neutral
// carbon, nitrogen, oxygen and sulfur with at most three neighbours and hydrogens
// and no radical. Boron, ring ions and hypervalent atoms are left to the library.
bool isCountable(const RDKit::Atom& atom)
{
    // Degree plus hydrogens of at most three rules out, for example, a carbon with four neighbours
    // and hydrogens. A charged atom fails too, and a single failing atom makes the whole system
    // uncountable.
    const int element = atom.getAtomicNum();
    return (element == 6 || element == 7 || element == 8 || element == 16) && atom.getFormalCharge() == 0 &&
           atom.getNumRadicalElectrons() == 0 && atom.getDegree() + atom.getTotalNumHs() <= 3;
}

}  // namespace

std::optional<KekuleModel> KekuleModel::of(const HydrogenSearchInput& input)
{
    KekuleModel model;
    RDKit::RWMol& base = input.base;
    // Vertices are numbered in order of library index within the selection. A non-aromatic atom of
    // the system gets no vertex, so it never takes part in a pairing or a ring count.
    std::vector<std::size_t> vertexOfAtom(base.getNumAtoms(), kNoVertex);
    for (auto index = input.selection.atoms.find_first(); index != boost::dynamic_bitset<>::npos;
         index = input.selection.atoms.find_next(index)) {
        const RDKit::Atom& atom = *base.getAtomWithIdx(static_cast<unsigned>(index));
        if (!atom.getIsAromatic()) {
            continue;
        }
        // One undescribed atom refuses the whole model rather than being skipped, since a missing
        // vertex would change which pairings exist.
        if (!isPaired(atom)) {
            return std::nullopt;
        }
        const DoubleBondNeed need = doubleBondNeed(base, atom);
        if (need == DoubleBondNeed::Optional) {
            return std::nullopt;
        }
        // One uncountable atom turns the electron count off for the whole system, so counts() then
        // returns false.
        model.countable &= isCountable(atom);
        vertexOfAtom[index] = model.atoms.size();
        model.atoms.push_back(static_cast<unsigned>(index));
        model.neededWithout.push_back(need == DoubleBondNeed::Needed);
        model.electronsWithout.push_back(donatedElectrons(base, atom, input.selection));
    }
    // The vectors are copied so that vertices which are not candidates answer the same with or
    // without a hydrogen. Only candidate entries are overwritten below.
    model.neededWith = model.neededWithout;
    model.electronsWith = model.electronsWithout;
    model.candidateVertex.reserve(input.candidates.size());
    // candidateVertex keeps the input order, so the positions given to a visit, to agrees or to
    // predictsAromatic index input.candidates.
    for (const unsigned candidate : input.candidates) {
        const std::size_t vertex = vertexOfAtom[candidate];
        // A candidate that is not an aromatic atom of the system has no vertex, and it refuses the
        // model.
        if (vertex == kNoVertex) {
            return std::nullopt;
        }
        model.candidateVertex.push_back(vertex);
        // The need with the hydrogen in, put back afterwards.
        RDKit::Atom& atom = *base.getAtomWithIdx(candidate);
        // Both cache refreshes are needed: doubleBondNeed and donatedElectrons read hydrogen
        // counts and implicit valence from the cache, and the next candidate and the caller expect
        // the base molecule's cache to be current again.
        const unsigned explicitHydrogens = atom.getNumExplicitHs();
        const bool noImplicit = atom.getNoImplicit();
        giveOneHydrogen(atom);
        atom.updatePropertyCache(false);
        const DoubleBondNeed need = doubleBondNeed(base, atom);
        model.electronsWith[vertex] = donatedElectrons(base, atom, input.selection);
        atom.setNumExplicitHs(explicitHydrogens);
        atom.setNoImplicit(noImplicit);
        atom.updatePropertyCache(false);
        // A hydrogen that makes an atom need a double bond (a thiophene sulfur
        // raised to four bonds) is not described.
        if (need == DoubleBondNeed::Optional || (need == DoubleBondNeed::Needed && !model.neededWithout[vertex])) {
            return std::nullopt;
        }
        // After the check above, neededWith is true only where neededWithout is. completable
        // relies on this when it treats an open candidate whose need changes as one that may be
        // left unpaired.
        model.neededWith[vertex] = need == DoubleBondNeed::Needed;
    }
    model.bonds.reserve(input.selection.bonds.count());
    for (const RDKit::Bond* bond : base.bonds()) {
        // Edges are the system's aromatic bonds between two vertices. A bond to an atom without a
        // vertex can carry no needed double bond in the model.
        if (!input.selection.bonds.test(bond->getIdx()) || !bond->getIsAromatic()) {
            continue;
        }
        const std::size_t a = vertexOfAtom[bond->getBeginAtomIdx()];
        const std::size_t b = vertexOfAtom[bond->getEndAtomIdx()];
        if (a != kNoVertex && b != kNoVertex) {
            model.bonds.emplace_back(a, b);
        }
    }
    model.aromaticRings = aromaticRingsOf(base, input.selection, vertexOfAtom);
    return model;
}

bool KekuleModel::counts() const
{
    return countable && aromaticRings.size() > kMostRingsAskedEverySet;
}

void KekuleModel::forEachPairedSet(const PairedSetVisit& visit, bool onlyAromatic) const
{
    // visitFrom puts every position it passes back to Open, so the vector is all open again at the
    // start of each size.
    std::vector<Decision> decisions(candidateCount(), Decision::Open);
    std::vector<std::size_t> chosen;
    // Sizes start at one, so the empty set is never visited here. A size with no completable set
    // is skipped without recursing. onlyAromatic is a local copy passed by reference into
    // visitFrom, so after one OnlyAromatic answer the restriction holds for every later size of
    // this call.
    for (std::size_t size = 1; size <= candidateCount(); ++size) {
        if (completable(decisions, size) && !visitFrom(0, size, decisions, chosen, visit, onlyAromatic)) {
            return;
        }
    }
}

bool KekuleModel::hasPairing(const std::vector<std::size_t>& positions) const
{
    // Every candidate outside positions is fixed to NoHydrogen, so completable has no open
    // candidate and checks exactly this set. A repeated position marks one candidate twice, which
    // leaves fewer hydrogens than positions.size(), so the answer is false.
    std::vector<Decision> decisions(candidateCount(), Decision::NoHydrogen);
    for (const std::size_t position : positions) {
        decisions[position] = Decision::Hydrogen;
    }
    return completable(decisions, positions.size());
}

bool KekuleModel::agrees(const boost::dynamic_bitset<>& doubleBonded,
                         const std::vector<std::size_t>& positions) const
{
    // The check starts from the needs without hydrogens and swaps in the need with a hydrogen for
    // each chosen candidate. doubleBonded is indexed by library atom index, hence atoms[v]. Double
    // bonds on atoms without a vertex are not compared.
    std::vector<bool> needed = neededWithout;
    for (const std::size_t position : positions) {
        needed[candidateVertex[position]] = neededWith[candidateVertex[position]];
    }
    for (std::size_t v = 0; v < atoms.size(); ++v) {
        if (needed[v] != doubleBonded.test(atoms[v])) {
            return false;
        }
    }
    return true;
}

bool KekuleModel::predictsAromatic(const std::vector<std::size_t>& positions) const
{
    if (aromaticRings.empty()) {
        return false;
    }
    std::vector<bool> withHydrogen(atoms.size(), false);
    for (const std::size_t position : positions) {
        withHydrogen[candidateVertex[position]] = true;
    }
    // A vertex that needs a double bond shares one electron with its ring, and one that does not
    // gives its donated count. For example, four needing vertices and one donating two count 4 + 2
    // = 6, and 6 % 4 == 2 passes. Five needing vertices count 5 and fail.
    for (const std::vector<std::size_t>& ring : aromaticRings) {
        int electrons = 0;
        for (const std::size_t v : ring) {
            const bool needed = withHydrogen[v] ? neededWith[v] : neededWithout[v];
            const int donated = withHydrogen[v] ? electronsWith[v] : electronsWithout[v];
            if (!needed && donated < 0) {
                return false;
            }
            electrons += needed ? 1 : donated;
        }
        if (electrons % 4 != 2) {
            return false;
        }
    }
    return true;
}

std::vector<std::vector<std::size_t>> KekuleModel::aromaticRingsOf(const RDKit::ROMol& molecule,
                                                                   const SystemSelection& selection,
                                                                   const std::vector<std::size_t>& vertexOfAtom)
{
    // The molecule is const, so when its ring information is not yet computed the rings are found
    // on a copy. withRings lives until the return, which keeps the rings pointer valid.
    std::optional<RDKit::RWMol> withRings;
    const RDKit::RingInfo* rings = molecule.getRingInfo();
    if (!rings->isInitialized()) {
        withRings.emplace(molecule);
        RDKit::MolOps::symmetrizeSSSR(*withRings);
        rings = withRings->getRingInfo();
    }
    std::vector<bool> aromaticBond(molecule.getNumBonds(), false);
    for (const RDKit::Bond* bond : molecule.bonds()) {
        aromaticBond[bond->getIdx()] = selection.bonds.test(bond->getIdx()) && bond->getIsAromatic();
    }
    std::vector<std::vector<std::size_t>> found;
    // A ring is taken if any one of its bonds is an aromatic bond of the system. It is dropped if
    // any of its atoms has no vertex, so a ring with a non-aromatic atom or an atom outside the
    // system is never counted.
    for (std::size_t r = 0; r < rings->atomRings().size(); ++r) {
        const std::vector<int>& ringBonds = rings->bondRings()[r];
        if (std::none_of(ringBonds.begin(), ringBonds.end(),
                         [&](int bond) { return aromaticBond[static_cast<std::size_t>(bond)]; })) {
            continue;
        }
        std::vector<std::size_t> ring;
        for (const int atom : rings->atomRings()[r]) {
            const std::size_t vertex = vertexOfAtom[static_cast<std::size_t>(atom)];
            if (vertex == kNoVertex) {
                ring.clear();
                break;
            }
            ring.push_back(vertex);
        }
        if (!ring.empty()) {
            found.push_back(std::move(ring));
        }
    }
    return found;
}

bool KekuleModel::visitFrom(std::size_t position, std::size_t size, std::vector<Decision>& decisions,
                            std::vector<std::size_t>& chosen, const PairedSetVisit& visit,
                            bool& onlyAromatic) const
{
    // A full set goes to the visit. An OnlyAromatic answer sticks through the shared flag, and
    // only Stop ends the walk.
    if (chosen.size() == size) {
        const NextVisits next = visit(chosen);
        onlyAromatic |= next == NextVisits::OnlyAromatic;
        return next != NextVisits::Stop;
    }
    // A set with this candidate comes before every set without it.
    for (const Decision decision : {Decision::Hydrogen, Decision::NoHydrogen}) {
        decisions[position] = decision;
        // A choice is followed only if completable finds some set of this size that keeps every
        // decision so far. Past the last candidate every decision is fixed, so the recursion runs
        // off the end only with a full set. While only aromatic sets are wanted, decided rings
        // must also count 4n+2, and the third argument is how many hydrogens remain after this
        // choice.
        if ((!onlyAromatic ||
             decidedRingsCountRight(decisions, position + 1,
                                    size - chosen.size() - (decision == Decision::Hydrogen ? 1 : 0))) &&
            completable(decisions, size)) {
            if (decision == Decision::Hydrogen) {
                chosen.push_back(position);
            }
            const bool goOn = visitFrom(position + 1, size, decisions, chosen, visit, onlyAromatic);
            if (decision == Decision::Hydrogen) {
                chosen.pop_back();
            }
            // On Stop this level resets its own decision and returns false, and every level above
            // does the same.
            if (!goOn) {
                decisions[position] = Decision::Open;
                return false;
            }
        }
    }
    // The reset matters because completable reads later positions as open. A stale Hydrogen left
    // here would make a sibling branch test the wrong sets.
    decisions[position] = Decision::Open;
    return true;
}

bool KekuleModel::decidedRingsCountRight(const std::vector<Decision>& decisions, std::size_t firstOpen,
                                         std::size_t stillToChoose) const
{
    std::vector<int> state(atoms.size(), 0);  // 0 fixed, 1 hydrogen, 2 open
    for (std::size_t position = 0; position < candidateCount(); ++position) {
        // Once no hydrogens remain, the positions from firstOpen on can only go without one, so
        // they count as fixed. Before that they are open, and a ring holding one is skipped.
        // Vertices that are not candidates stay 0 and use their values without a hydrogen.
        const bool open = position >= firstOpen && stillToChoose > 0;
        state[candidateVertex[position]] = open ? 2 : decisions[position] == Decision::Hydrogen ? 1 : 0;
    }
    for (const std::vector<std::size_t>& ring : aromaticRings) {
        int electrons = 0;
        bool decided = true;
        for (const std::size_t v : ring) {
            if (state[v] == 2) {
                decided = false;
                break;
            }
            const bool needed = state[v] == 1 ? neededWith[v] : neededWithout[v];
            const int donated = state[v] == 1 ? electronsWith[v] : electronsWithout[v];
            // A fixed vertex that refuses to donate fails the branch at once, since no later
            // choice can change it.
            if (!needed && donated < 0) {
                return false;
            }
            electrons += needed ? 1 : donated;
        }
        if (decided && electrons % 4 != 2) {
            return false;
        }
    }
    return true;
}

bool KekuleModel::completable(const std::vector<Decision>& decisions, std::size_t size) const
{
    std::vector<bool> present(atoms.size());
    for (std::size_t v = 0; v < atoms.size(); ++v) {
        present[v] = neededWithout[v];
    }
    std::vector<bool> optional(atoms.size(), false);
    std::size_t withHydrogen = 0;
    std::size_t free = 0;
    for (std::size_t position = 0; position < candidateCount(); ++position) {
        const std::size_t v = candidateVertex[position];
        const bool changes = neededWith[v] != neededWithout[v];
        switch (decisions[position]) {
        // present marks the vertices that must be paired. A chosen candidate drops out when its
        // hydrogen takes its need away.
        case Decision::Hydrogen:
            ++withHydrogen;
            present[v] = neededWith[v];
            break;
        case Decision::NoHydrogen:
            break;
        // An open candidate whose need a hydrogen would remove becomes optional: it stays in the
        // graph but may be matched to an extra vertex, which stands for giving it the hydrogen. An
        // open candidate whose need does not change adds nothing to the graph and only counts as
        // free.
        case Decision::Open:
            if (changes) {
                present[v] = false;
                optional[v] = true;
            } else {
                ++free;
            }
            break;
        }
    }
    std::vector<std::size_t> vertexOf(atoms.size(), kNoVertex);
    std::size_t vertexCount = 0;
    std::size_t optionalCount = 0;
    for (std::size_t v = 0; v < atoms.size(); ++v) {
        if (present[v] || optional[v]) {
            vertexOf[v] = vertexCount++;
            optionalCount += optional[v] ? 1 : 0;
        }
    }
    // joining is how many free candidates fill the set, and the rest of the size, unpaired, must
    // come from optional candidates left unpaired. For example, size 3 with one decided hydrogen
    // and two free candidates tries joining 0, 1 and 2, leaving 2, 1 and 0 unpaired. A size below
    // the decided hydrogens runs no round and gives false.
    for (std::size_t joining = 0; joining <= free && withHydrogen + joining <= size; ++joining) {
        const std::size_t unpaired = size - withHydrogen - joining;
        // A perfect matching needs an even number of vertices, and no more candidates can be left
        // unpaired than are optional.
        if (unpaired > optionalCount || (vertexCount + unpaired) % 2 != 0) {
            continue;
        }
        GeneralMatching matching(vertexCount + unpaired);
        for (const auto& [a, b] : bonds) {
            if (vertexOf[a] != kNoVertex && vertexOf[b] != kNoVertex) {
                matching.addEdge(vertexOf[a], vertexOf[b]);
            }
        }
        // Each extra vertex may take any optional vertex, so a perfect matching leaves exactly
        // unpaired of them without a partner among the atoms.
        for (std::size_t extra = 0; extra < unpaired; ++extra) {
            for (std::size_t v = 0; v < atoms.size(); ++v) {
                if (optional[v]) {
                    matching.addEdge(vertexCount + extra, vertexOf[v]);
                }
            }
        }
        if (matching.hasPerfectMatching()) {
            return true;
        }
    }
    return false;
}

}  // namespace core
