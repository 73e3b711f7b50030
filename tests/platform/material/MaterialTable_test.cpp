// Material tables of .mtb pictures: a table written here reads back through the library's
// calls, and damaged tables either do not open or give only what lies inside the file.
#include "SampleTable.h"

#include "platform/material/MaterialTable.h"
#include "platform/material/MaterialTableWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <utility>

using namespace platform::material;

namespace {

MaterialTableHeader SampleHeader()
{
    MaterialTableHeader header;
    header.mappingKind = 3;
    header.mappingParameter = -4;
    header.tiling = 1;
    header.width = 0.45;
    header.height = 1.25;
    header.flags = 6;
    header.secondParameter = 9;
    header.opacity = 0.75;
    return header;
}

// The sample: the header record, two reflection items (the later one counts for its users), another item.
QByteArray SampleFile()
{
    return material_test::Table(SampleHeader(), {material_test::Reflection(1, 30, 0.5f, 4.75f),
                                                 {QStringLiteral(u"名称"), QByteArray("desk")},
                                                 material_test::Reflection(2, 60, 0.25f, 12.5f)});
}

QString Save(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("table.mtb"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    return path;
}

// Where the trailer of the sample starts, and its parts.
qsizetype TrailerAt()
{
    return material_test::Picture(qRgb(40, 90, 200)).size();
}
qsizetype DescriptorAt(int item)
{
    return TrailerAt() + 40 + 96 * item;
}
qsizetype ValuesAt()
{
    return DescriptorAt(4);
}

void PutU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

} // namespace

TEST(MaterialTable, AWrittenTableReadsBackItsHeaderAndItemsAndStaysAPicture)
{
    QTemporaryDir dir;
    const QString path = Save(dir, SampleFile());
    // The engine makes the texture from the same file.
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(0, 0), qRgb(40, 90, 200));

    MaterialTable table;
    ASSERT_TRUE(table.Open(path));
    const auto record = table.ReadHeader();
    ASSERT_TRUE(record);
    const MaterialTableHeader header = MaterialTableHeader::FromRecord(*record);
    const MaterialTableHeader expected = SampleHeader();
    EXPECT_EQ(header.mappingKind, expected.mappingKind);
    EXPECT_EQ(header.mappingParameter, expected.mappingParameter);
    EXPECT_EQ(header.tiling, expected.tiling);
    EXPECT_EQ(header.width, expected.width);
    EXPECT_EQ(header.height, expected.height);
    EXPECT_EQ(header.flags, expected.flags);
    EXPECT_EQ(header.secondParameter, expected.secondParameter);
    EXPECT_EQ(header.opacity, expected.opacity);

    ASSERT_EQ(table.ItemCount(), 4);
    EXPECT_EQ(table.ItemName(0), QStringLiteral(u"貼付方法"));
    EXPECT_EQ(table.ItemName(1), QStringLiteral(u"反射方法"));
    EXPECT_EQ(table.ItemName(2), QStringLiteral(u"名称"));
    EXPECT_EQ(table.ItemData(2), QByteArray("desk"));
    const auto reflection = ReflectionRecord::FromRecord(table.ItemData(3).value_or(QByteArray()));
    ASSERT_TRUE(reflection);
    EXPECT_EQ(reflection->value, 2);
    EXPECT_EQ(reflection->percent, 60);
    EXPECT_EQ(reflection->first, 0.25f);
    EXPECT_EQ(reflection->second, 12.5f);
    for (int outside : {-1, 4})
        EXPECT_TRUE(table.ItemName(outside).isEmpty() && !table.ItemData(outside)) << outside;

    table.Close();
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_FALSE(table.ReadHeader());
}

// The descriptor layout the table writers share (Carvelle's files too): names keep their first
// 31 UTF-16 units and always end in a zero unit.
TEST(MaterialTable, ADescriptorHoldsItsFieldsAndAtMost31UnitsOfItsName)
{
    const QString shelves(40, QChar(u'棚'));
    for (const QString& name : {QString(), QStringLiteral(u"反射方法"), shelves.left(31), shelves}) {
        const QByteArray descriptor = WriteMaterialDescriptor(2, 4, 0x1234, name);
        ASSERT_EQ(descriptor.size(), 96) << name.size();
        QByteArray expected(96, '\0');
        for (const auto& [at, value] : {std::pair{0, 2u}, {4, 4u}, {12, 0x1234u}})
            qToLittleEndian<quint32>(value, expected.data() + at);
        for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), 31); ++i)
            qToLittleEndian<quint16>(name[i].unicode(), expected.data() + 32 + 2 * i);
        EXPECT_EQ(descriptor, expected) << name.size();
    }
}

TEST(MaterialTable, DamagedTablesDoNotOpenOrGiveOnlyWhatLiesInsideTheFile)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        bool opens;
        std::function<void(const MaterialTable&)> check;
    };
    const auto none = [](const MaterialTable&) {};
    const std::vector<Case> cases = {
        {"a picture without a table", [](QByteArray& b) { b.truncate(TrailerAt()); }, false, none},
        {"no BMP", [](QByteArray& b) { b[0] = 'X'; }, false, none},
        {"a picture size past the end", [](QByteArray& b) { PutU32(b, 2, quint32(b.size() + 1)); }, false, none},
        {"no signature", [](QByteArray& b) { b[TrailerAt()] = 'N'; }, false, none},
        {"a count past the end", [](QByteArray& b) { PutU32(b, TrailerAt() + 28, 0xFFFFFFFF); }, false, none},
        {"a table offset past the end", [](QByteArray& b) { PutU32(b, TrailerAt() + 12, 0xFFFFFFF0); }, false, none},
        {"a value area past the end", [](QByteArray& b) { PutU32(b, TrailerAt() + 32, 0x7FFFFFFF); }, false, none},
        {"a header record past the value area", [](QByteArray& b) { PutU32(b, DescriptorAt(0) + 12, 100); }, true,
         [](const MaterialTable& t) { EXPECT_FALSE(t.ReadHeader()); }},
        {"a data record whose length runs past the value area",
         [](QByteArray& b) { PutU32(b, ValuesAt() + 68 + 4, 0xFFFFFFF8); }, true,
         [](const MaterialTable& t) {
             EXPECT_FALSE(t.ItemData(1));
             EXPECT_TRUE(t.ItemData(3)) << "the other items stay readable";
         }},
        {"a data record offset past the value area", [](QByteArray& b) { PutU32(b, DescriptorAt(3) + 12, 0xFFFFFFFC); },
         true, [](const MaterialTable& t) { EXPECT_FALSE(t.ItemData(3)); }},
        {"a name without its end",
         [](QByteArray& b) {
             for (qsizetype i = 0; i < 64; i += 2)
                 b[DescriptorAt(2) + 32 + i] = 'A', b[DescriptorAt(2) + 33 + i] = 0;
         },
         true, [](const MaterialTable& t) { EXPECT_EQ(t.ItemName(2), QString(32, u'A')); }},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QByteArray bytes = SampleFile();
        c.damage(bytes);
        MaterialTable fromFile, fromBytes;
        EXPECT_EQ(fromFile.Open(Save(dir, bytes)), c.opens) << c.what;
        EXPECT_EQ(fromBytes.OpenBytes(bytes), c.opens) << c.what;
        c.check(fromFile);
        c.check(fromBytes);
        if (!c.opens)
            EXPECT_EQ(fromFile.ItemCount(), 0) << c.what;
    }
    // Cut anywhere in the table, the file does not open.
    const QByteArray whole = SampleFile();
    for (qsizetype size = TrailerAt(); size < whole.size(); ++size) {
        MaterialTable table;
        EXPECT_FALSE(table.OpenBytes(whole.left(size))) << size;
    }
    MaterialTable missing;
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("missing.mtb"))));
    EXPECT_FALSE(ReflectionRecord::FromRecord(QByteArray(12, '\0'))) << "a reflection record of 12 bytes";
}
