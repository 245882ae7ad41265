#pragma once

// core/perception/shortcuts: ways to perception's results with less work, each
// held against the plain path by the differential tests: ring searches remembered
// and mirrored, results remembered per ring system, valence answers per kind of
// atom and the inputs of stereo labelling; and the memory a structure owns that
// holds them, with the switch that turns them all off. Builds on model/ alone;
// perception/ uses it, never the reverse.

#include "core/perception/shortcuts/kekule_form_memo.h"
#include "core/perception/shortcuts/ring_search.h"
#include "core/perception/shortcuts/ring_system_memo.h"
#include "core/perception/shortcuts/sanitized_form_memo.h"

namespace RDKit {
class ROMol;
class RWMol;
class RingInfo;
}  // namespace RDKit

namespace core {

struct Structure;

// Ways to the same results with less work or memory, one per structure: ring
// searches remembered between the queries of one state, across edits that keep the
// bonds and for the bond layout before (undo), and a new layout searched by the
// library's steps done in linear bookkeeping; perception results, the drawn Kekulé
// form and the summary's sanitisation remembered per ring system, that sanitisation
// without the steps it never reads, Kekulé trials of all ring systems in one call,
// undo steps that keep only the perception entries their edit changed, and the
// question whether any atom gets a CIP label answered before the labelling where no
// atom keeps a chiral tag, and otherwise by labelling one centre at a time. Tests switch them off to compare every result with the
// plain algorithm's; the program always uses them.
struct PerceptionMemory {
    bool shortcuts = true;
    RingSearchMemo ringSearches;
    // Perception's results per ring system, so an edit perceives only the systems
    // it touched.
    RingSystemMemo perceivedRingSystems;
    // The drawn bond types' Kekulé form per ring system, so a rebuild asks the
    // library only about the systems an edit touched.
    KekuleFormMemo drawnKekuleForms;
    // The summary's sanitisation per ring system, for the same reason.
    SanitizedFormMemo sanitizedForms;
};

// --- Library work on copies of a structure's molecule, its memory applied ---

// Gives a copy of the molecule the ring information of the library's search.
void findRings(const Structure& structure, RDKit::ROMol& copy, RingSearchKind kind);
// The ring information of that search of a copy of the molecule; with shortcuts a
// remembered search is answered without copying it onto the copy.
const RDKit::RingInfo& ringsOf(const Structure& structure, RDKit::ROMol& copy, RingSearchKind kind);
// The library's full sanitisation of a copy of the molecule, as far as the atoms'
// elements, isotopes, charges and hydrogen counts go: with shortcuts, bond
// conjugation, hybridisation and chiral tags are not worked out.
void sanitizeCopyForAtomCounts(const Structure& structure, RDKit::RWMol& copy);

}  // namespace core
