#pragma once

#include "core/model/structure_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core {

enum class JournalRecordKind : std::int32_t {
    None = 0,
    PlaceAtom = 1,
    PlaceBond = 2,
    RemoveAtom = 3,
    MoveAtom = 4,
    RelabelAtom = 5,
    ChangeBondType = 6,
    SetAtomProperties = 7,
    Composite = 8,
    Undo = 9,
    Redo = 10,
};

// What a command hands to the recovery journal. Each kind sets only its own
// fields; the others keep their defaults.
struct JournalRecord {
    JournalRecordKind kind = JournalRecordKind::None;
    std::string symbol;
    double x = 0.0;
    double y = 0.0;
    AtomId placedAtomId = 0;
    AtomId bondBegin = 0;
    AtomId bondEnd = 0;
    BondId bondId = 0;
    BondType bondType = BondType::Single;
    AtomId atomId = 0;
    double dx = 0.0;
    double dy = 0.0;
    std::string newSymbol;
    AtomPropertyOverrides overrides;
    std::vector<JournalRecord> children;

    bool operator==(const JournalRecord&) const = default;
};

}  // namespace core
