/*
 * Turns a parsed journal record back into a command bound to the document's structure, so that a
 * journal can be replayed. Each kind maps one to one onto a command built from the record's
 * fields; a composite is built by recursion over its children.
 */
#include "core/document/journal_commands.h"

#include "core/commands/atom_commands.h"
#include "core/commands/bond_commands.h"
#include "core/commands/composite_command.h"
#include "core/document/document.h"

namespace core {

std::unique_ptr<Command> commandFromJournalRecord(const JournalRecord& record, Document& document)
{
    Structure* structure = &document.structure;
    switch (record.kind) {
    case JournalRecordKind::PlaceAtom:
        return std::make_unique<PlaceAtomCommand>(structure, record.symbol, record.x, record.y);
    case JournalRecordKind::PlaceBond:
        return std::make_unique<PlaceBondCommand>(structure, record.bondBegin, record.bondEnd, record.bondType);
    case JournalRecordKind::RemoveAtom:
        return std::make_unique<RemoveAtomCommand>(structure, record.atomId);
    case JournalRecordKind::MoveAtom:
        return std::make_unique<MoveAtomCommand>(structure, record.atomId, record.dx, record.dy);
    case JournalRecordKind::RelabelAtom:
        return std::make_unique<RelabelAtomCommand>(structure, record.atomId, record.newSymbol);
    case JournalRecordKind::ChangeBondType:
        return std::make_unique<ChangeBondTypeCommand>(structure, record.bondId, record.bondType);
    case JournalRecordKind::SetAtomProperties:
        return std::make_unique<SetAtomPropertiesCommand>(structure, record.atomId, record.overrides);
    case JournalRecordKind::Composite: {
        auto composite = std::make_unique<CompositeCommand>(structure);
        // A child that yields no command, such as an undo, redo or empty record, is left out
        // instead of failing the composite; readJournalRecord already refuses undo and redo
        // children.
        for (const JournalRecord& child : record.children) {
            if (auto command = commandFromJournalRecord(child, document))
                composite->add(std::move(command));
        }
        return composite;
    }
    case JournalRecordKind::Undo:
    case JournalRecordKind::Redo:
    case JournalRecordKind::None:
        break;
    }
    // Reached for undo, redo, an empty record or a kind outside the enumeration.
    return nullptr;
}

}  // namespace core
