/*
 * Tests that registerCoreMetaTypes makes the core id, bond type and override types known to Qt's
 * meta-type system by name. BondType is expected to stream through QDataStream both inside a
 * QVariant and as a bare 32-bit integer. Variants holding BondType must compare and order, and a
 * default-built overrides value must be empty.
 */
#include "ui_qt/core_meta_types.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

TEST(CoreMetaTypes, IdsAreKnownUnderTheirOwnNames)
{
    ui_qt::registerCoreMetaTypes();
    for (const char* name : {"core::AtomId", "core::BondId"}) {
        SCOPED_TRACE(name);
        // Both names are expected to resolve to the AtomId meta type, so the BondId name maps to
        // the same registered type.
        EXPECT_EQ(QMetaType::fromName(name), QMetaType::fromType<core::AtomId>());
    }
    EXPECT_EQ(QMetaType::fromName("QList<core::AtomId>"), QMetaType::fromType<QList<core::AtomId>>());
    EXPECT_EQ(QMetaType::fromName("core::BondType"), QMetaType::fromType<core::BondType>());
    EXPECT_EQ(QMetaType::fromName("core::AtomPropertyOverrides"),
              QMetaType::fromType<core::AtomPropertyOverrides>());
}

TEST(CoreMetaTypes, BondTypeStreamsAsItsIntegerValue)
{
    ui_qt::registerCoreMetaTypes();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(core::BondType::Hash);
    }
    QDataStream in(bytes);
    QVariant read;
    in >> read;
    EXPECT_EQ(read.value<core::BondType>(), core::BondType::Hash);

    QByteArray raw;
    {
        QDataStream out(&raw, QIODevice::WriteOnly);
        out << core::BondType::Wedge;
    }
    QDataStream rawIn(raw);
    qint32 value = 0;
    // Reading a qint32 back checks the bare form: the enum is written as its integer, expected
    // here to be 4.
    rawIn >> value;
    EXPECT_EQ(value, 4);
}

TEST(CoreMetaTypes, BondTypesCompareThroughTheMetaTypeSystem)
{
    const QVariant single = QVariant::fromValue(core::BondType::Single);
    const QVariant triple = QVariant::fromValue(core::BondType::Triple);
    EXPECT_EQ(single, QVariant::fromValue(core::BondType::Single));
    EXPECT_NE(single, triple);
    // Ordering through QVariant needs the meta type to carry a comparison; Single is expected to
    // sort below Triple.
    EXPECT_EQ(QVariant::compare(single, triple), QPartialOrdering::Less);
}

TEST(CoreMetaTypes, DefaultOverridesAreAllAbsent)
{
    const QMetaType type = QMetaType::fromType<core::AtomPropertyOverrides>();
    // A QVariant built from a bare QMetaType holds a default-constructed value.
    const QVariant value(type);
    EXPECT_EQ(value.value<core::AtomPropertyOverrides>(), core::AtomPropertyOverrides{});
}

}  // namespace
