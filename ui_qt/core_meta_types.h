#pragma once

#include <QList>
#include <QMetaType>

#include "core/model/structure_types.h"

// The core value types that travel in the drawing interface's signals.
//
// core::AtomId and core::BondId are std::uint64_t, which on some platforms is a
// different type from quint64; they are registered under their own names and
// never assumed to be the toolkit's integer type. core::BondType streams as its
// 32-bit integer value through the toolkit's operators for enumerations.
//
// No Q_DECLARE_METATYPE here: moc output of any class that carries these types
// would otherwise depend on whether this header came first in its translation
// unit. The meta-type system knows the types from their C++ definitions; the
// registration below adds their names.

namespace ui_qt {

// Registers the id names, the id list and the two value types with the meta-type
// system. Safe to call any number of times.
void registerCoreMetaTypes();

}  // namespace ui_qt
