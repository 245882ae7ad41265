#include "ui_qt/core_meta_types.h"

#include <type_traits>

namespace ui_qt {

// Streams and journals rely on a bond type being written as a 32-bit integer.
static_assert(std::is_same_v<std::underlying_type_t<core::BondType>, qint32>);

void registerCoreMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<core::AtomId>("core::AtomId");
        qRegisterMetaType<core::BondId>("core::BondId");
        qRegisterMetaType<QList<core::AtomId>>("QList<core::AtomId>");
        qRegisterMetaType<core::BondType>("core::BondType");
        qRegisterMetaType<core::AtomPropertyOverrides>("core::AtomPropertyOverrides");
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace ui_qt
