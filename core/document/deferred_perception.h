#pragma once

#include "core/commands/journal_record.h"
#include "core/model/structure_types.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace core {

class Command;
struct Structure;

// Replay runs a journal's records one by one, and every edit but placing and
// moving a single atom ends with a perception run over the fragments it touched. A
// drawing grown atom by atom is one fragment that every new bond touches, so those
// runs would make its restore grow with the square of its size.
//
// While the structure holds nothing perception acts on (no ring, no bond drawn
// aromatic, no perceived entry, no atom past its valence), a run changes nothing.
// An edit that only places atoms, moves them and bonds them without closing a ring
// or passing an atom's valence leaves it so: its run is put off, and its undo step
// keeps what that run would have left it. The runs put off are made up for by one
// run before any other edit and at the end of the replay, which leaves the
// structure as the runs one by one would have left it.
class DeferredPerception {
public:
    explicit DeferredPerception(Structure& structure);

    // Whether the perception run of the record's command can be put off: a new
    // bond, or a composite of placements, moves and new bonds.
    bool mayPutOff(const JournalRecord& record);
    // After the record that mayPutOff allowed ran with perception suspended: the
    // command it became.
    void putOff(Command& command);
    // Before a record whose run is not put off: makes up for the runs put off when
    // the record's command runs perception itself or may change what it acts on.
    void beforeRecord(const JournalRecord& record);
    // Makes up for the runs put off, in one run.
    void catchUp();

private:
    bool structureIsInert();
    bool keepsInert(const JournalRecord& record);
    AtomId fragmentOf(AtomId atom);

    Structure& structure_;
    // Whether the structure was found inert and is known to stay so.
    bool inert_ = false;
    // A structure found not inert for its rings, bonds or valence stays so until an
    // edit that may take them away; a check of every atom before each bond would
    // cost the whole drawing each time.
    bool worthChecking_ = true;
    bool runOwed_ = false;
    // Atoms joined by bonds, each led to one atom of its fragment; atoms not listed
    // are alone.
    std::unordered_map<AtomId, AtomId> leader_;
    // The fragments that the record allowed last joins, by their leaders.
    std::vector<std::pair<AtomId, AtomId>> joins_;
};

}  // namespace core
