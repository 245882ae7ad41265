#pragma once

// core/model: the editable structure (atoms and bonds with stable ids over an RDKit
// molecule) and its value types, the element table, scene units, text fields,
// errors, cancellation and the chemistry library's versions: what every other core
// folder builds on.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <GraphMol/RWMol.h>

#include "core/model/structure_types.h"
#include "core/perception/cip_labels.h"
#include "core/perception/kekule_form_memo.h"
#include "core/perception/perception_delta.h"
#include "core/perception/ring_search.h"
#include "core/perception/ring_system_memo.h"
#include "core/perception/sanitized_form_memo.h"

namespace core {

struct NativeFileContent;

// The editable structure behind a tab: an RDKit molecule kept in step with atom and
// bond records addressed by stable ids. Library indexes shift on removal; ids never
// do. Mutators never run aromaticity perception; queries that need the library work
// on a copy of the molecule, so a query never changes the structure.
//
// A plain value type: commands, the native loader and the queries in other files
// read the members directly. Invariants that every mutator keeps:
//  - `atoms`/`atomIndexById` hold the same ids, likewise `bonds`/`bondIndexById`;
//    the indexes are exactly 0 .. count-1 and match the library's.
//  - No bond joins an atom to itself; no two bonds join the same pair.
//  - Records hold canvas positions (y down); the conformer holds (x, -y, 0).
struct Structure {
    Structure();

    RDKit::RWMol molecule;
    std::unordered_map<AtomId, AtomRecord> atoms;
    std::unordered_map<AtomId, std::uint32_t> atomIndexById;
    std::uint64_t nextAtomId = 1;
    std::unordered_map<BondId, BondRecord> bonds;
    std::unordered_map<BondId, std::uint32_t> bondIndexById;
    std::uint64_t nextBondId = 1;
    KekuleTypeMap kekuleTypes;
    HydrogenCountMap automaticHydrogens;
    HydrogenCountMap overriddenAutomaticHydrogens;
    std::int32_t batchDepth = 0;
    // Ways to the same results with less work or memory: ring searches remembered
    // between the queries of one state, across edits that keep the bonds and for the
    // bond layout before (undo), and a new layout searched by the library's steps done
    // in linear bookkeeping; perception results, the drawn
    // Kekulé form and the summary's sanitisation remembered per ring system, that
    // sanitisation without the steps it never reads, Kekulé trials of all ring
    // systems in one call, undo steps that keep only the perception entries
    // their edit changed, and the question whether any atom gets a CIP label
    // answered before the labelling where no atom keeps a chiral tag. Tests
    // switch them off to compare every result with the plain algorithm's; the
    // program always uses them.
    bool shortcuts = true;
    mutable RingSearchMemo ringSearches;
    // Perception's results per ring system, so an edit perceives only the systems
    // it touched.
    RingSystemMemo perceivedRingSystems;
    // The drawn bond types' Kekulé form per ring system, so a rebuild asks the
    // library only about the systems an edit touched.
    mutable KekuleFormMemo drawnKekuleForms;
    // The summary's sanitisation per ring system, for the same reason.
    mutable SanitizedFormMemo sanitizedForms;

    // --- Mutators (raise std::invalid_argument on misuse; nothing changes then) ---

    AtomId addAtom(const std::string& symbol, double x, double y);
    void insertAtomWithId(AtomId id, const std::string& symbol, double x, double y);
    void reinsertAtom(AtomId id, const std::string& symbol, double x, double y);
    BondId addBond(AtomId a, AtomId b, BondType type);
    void checkNewBond(AtomId a, AtomId b) const;
    void addBondWithId(BondId id, AtomId a, AtomId b, BondType type);
    void insertBondWithId(BondId id, AtomId a, AtomId b, BondType type);
    void removeAtom(AtomId id);
    void removeBond(BondId id);
    void moveAtom(AtomId id, double x, double y);
    // Returns the previous symbol.
    std::string relabelAtom(AtomId id, const std::string& symbol);
    // Returns the previous overrides.
    AtomPropertyOverrides applyAtomPropertyOverrides(AtomId id, const AtomPropertyOverrides& overrides);
    void raiseIdCounters(std::uint64_t atomFloor, std::uint64_t bondFloor);
    // Puts validated native content into an empty structure, raises the id counters
    // above the loaded ids and runs perception once. False, with nothing changed,
    // when the structure is not empty. The flag tells whether perception changed
    // the type of a loaded bond (native_file.cpp).
    bool loadContent(const NativeFileContent& content, bool* perceptionChangedBondTypes = nullptr);

    // --- Read-only queries ---

    const AtomRecord* findAtom(AtomId id) const;
    const BondRecord* findBond(BondId id) const;
    AtomPropertyOverrides atomPropertyOverrides(AtomId id) const;
    // Entry i is the id of the library atom (bond) at index i.
    std::vector<AtomId> atomIdsByIndex() const;
    std::vector<BondId> bondIdsByIndex() const;
    std::unordered_map<BondId, BondType> bondTypesById() const;
    // Ascending ids of the atom's connected fragment, the atom included.
    std::vector<AtomId> fragmentAtomIds(AtomId id) const;
    // The hydrogen count the atom would have without its implicitHCount override.
    std::optional<std::int32_t> automaticHydrogenCount(AtomId id) const;
    std::unordered_map<AtomId, std::int32_t> automaticHydrogenCounts(const std::vector<AtomId>& ids) const;
    // Atoms whose implicitHCount override differs from their automatic count.
    std::vector<AtomId> pinnedHydrogenAtoms() const;

    // --- Aromaticity perception and automatic hydrogens (structure_perception.cpp) ---

    // Never raises; an invalid delta means nothing changed.
    PerceptionDelta perceiveAromaticity();
    void applyPerceptionDelta(const PerceptionDelta& delta);
    // Brings the molecule's hydrogen settings from the current automaticHydrogens to
    // newHydrogens; the caller assigns the map itself.
    void applyAutomaticHydrogens(const HydrogenCountMap& newHydrogens);

    // --- Library work on copies of the molecule, shortcuts applied (ring_search.cpp) ---

    // Gives a copy of the molecule the ring information of the library's search.
    void findRings(RDKit::ROMol& copy, RingSearchKind kind) const;
    // The ring information of that search of a copy of the molecule; with shortcuts
    // a remembered search is answered without copying it onto the copy.
    const RDKit::RingInfo& ringsOf(RDKit::ROMol& copy, RingSearchKind kind) const;
    // The library's full sanitisation of a copy of the molecule, as far as the
    // atoms' elements, isotopes, charges and hydrogen counts go: with shortcuts,
    // bond conjugation, hybridisation and chiral tags are not worked out.
    void sanitizeCopyForAtomCounts(RDKit::RWMol& copy) const;

    // --- Display, stereo and valence queries (in their own source files) ---

    // The type to draw for every bond: aromatic bonds as a Kekulé pattern that
    // follows the given drawn types where they exist (display_bonds.cpp).
    std::unordered_map<BondId, BondType> displayBondTypes(const KekuleTypeMap& kekule) const;
    // R/S and E/Z labels implied by the drawn wedges, hashes and coordinates
    // (cip_labels.cpp). Empty on any library failure.
    CipLabels cipLabels() const;
    // Whether cipLabels gives at least one atom a label, without collecting them;
    // with shortcuts, a drawing that leaves no atom a tetrahedral tag is answered
    // before the library's perception and labeller run.
    bool labelsAnyAtom() const;
    // The library's strict valence test of one atom: true when it is over-valent,
    // absent for an unknown id or another library failure (valence.cpp).
    std::optional<bool> checkAtomValence(AtomId id) const;
    // The same test for several atoms on one shared copy; an unknown id or another
    // library failure leaves the atom out.
    std::unordered_map<AtomId, bool> checkAtomValences(const std::vector<AtomId>& ids) const;
};

// The library bond's type, aromatic flag and direction for a drawn bond type.
RDKit::Bond::BondType libraryBondType(BondType type);
void setLibraryBondType(RDKit::Bond& bond, BondType type);
// The drawn type for a library bond type, directions aside. A type the editor
// cannot draw (dative, zero-order, quadruple and the like) comes back Single.
BondType bondTypeFromLibrary(RDKit::Bond::BondType type);

}  // namespace core
