#pragma once

#include "core/model/structure_types.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

// What a command would add to a document, counted before it runs, against the
// limits a native file and a journal are read with: the editor holds nothing it
// could not write and read back.
namespace core {

class Command;
struct Structure;

enum class DocumentLimit {
    Atoms,             // kMostDocumentAtoms
    Bonds,             // kMostDocumentBonds
    BondsPerAtom,      // kMostBondsPerAtom
    RingsBeyondAtoms,  // more rings than atoms beyond a small cage (BondGraphTally)
};

struct DocumentLimitExcess {
    DocumentLimit limit = DocumentLimit::Atoms;
    // What the document would then hold: its atoms, its bonds, or the bonds of
    // the atom that would carry too many; 0 for too many rings.
    std::uint64_t count = 0;
};

// The first limit the structure would pass if the command ran: every atom and bond
// the command and its children place is counted, none that they remove, so a
// command that places and removes is measured by what it places.
std::optional<DocumentLimitExcess> limitPassedBy(const Structure& structure, const Command& command);

// Raised by Document::execute for a command that would pass a limit, before the
// command has changed anything.
class DocumentLimitError : public std::invalid_argument {
public:
    explicit DocumentLimitError(DocumentLimitExcess excess);

    DocumentLimitExcess excess;
};

}  // namespace core
