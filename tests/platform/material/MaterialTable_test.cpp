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
#include <limits>
#include <utility>

using namespace platform::material;

namespace {

// The values all differ, so two fields swapped in writing or reading would show up in the
// comparison.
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
    // A repeated name gives the same path, so a later call replaces the earlier table; read a file
    // before saving the next under its name.
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
    // function returns a path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    return path;
}

// Where the trailer of the sample starts, and its parts.
qsizetype TrailerAt()
{
    // The table follows the picture directly, so the picture's size is the table's offset. This
    // has to be the picture that Table makes by default.
    return material_test::Picture(qRgb(40, 90, 200)).size();
}
qsizetype DescriptorAt(int item)
{
    // A 40-byte head comes first, then 96 bytes for each descriptor. Item 0 is the header record,
    // so descriptor 3, the second reflection, starts 40 + 288 = 328 bytes into the trailer.
    return TrailerAt() + 40 + 96 * item;
}
qsizetype ValuesAt()
{
    // The sample has four descriptors, 0 to 3, so the place of a fifth is where the values begin.
    // An item added to SampleFile moves this.
    return DescriptorAt(4);
}

void PutU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    // Nothing checks the offset: four bytes must exist from there on.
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
    // 0.45 has no exact binary form, so this exact comparison would fail if the record held it in
    // single precision.
    EXPECT_EQ(header.width, expected.width);
    EXPECT_EQ(header.height, expected.height);
    EXPECT_EQ(header.flags, expected.flags);
    EXPECT_EQ(header.secondParameter, expected.secondParameter);
    EXPECT_EQ(header.opacity, expected.opacity);

    // Three items were given but four are counted, since the header record is item 0 and the given
    // ones start at 1.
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
    // One below the first item and one past the last.
    for (int outside : {-1, 4})
        EXPECT_TRUE(table.ItemName(outside).isEmpty() && !table.ItemData(outside)) << outside;

    // A closed table must answer like an empty one, with no count or header left from the file.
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
    // Lengths 0, 4, 31 and 40: empty, short, the longest that fits, and one that is cut.
    for (const QString& name : {QString(), QStringLiteral(u"反射方法"), shelves.left(31), shelves}) {
        const QByteArray descriptor = WriteMaterialDescriptor(2, 4, 0x1234, name);
        ASSERT_EQ(descriptor.size(), 96) << name.size();
        QByteArray expected(96, '\0');
        // Fields stand at bytes 0, 4 and 12; the bytes not written here must be zero in the
        // descriptor too, as the whole 96 are compared.
        for (const auto& [at, value] : {std::pair{0, 2u}, {4, 4u}, {12, 0x1234u}})
            qToLittleEndian<quint32>(value, expected.data() + at);
        // The name starts at byte 32 and has room for 32 units. 31 units end at byte 93, which
        // leaves bytes 94 and 95 as the closing zero.
        for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), 31); ++i)
            qToLittleEndian<quint16>(name[i].unicode(), expected.data() + 32 + 2 * i);
        EXPECT_EQ(descriptor, expected) << name.size();
    }
}

TEST(MaterialTable, DamagedTablesDoNotOpenOrGiveOnlyWhatLiesInsideTheFile)
{
    // damage changes a fresh copy of the sample; opens tells whether the table as a whole is still
    // accepted. check runs on the table in either case, so a case that does not open passes none.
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
             // The header record fills the first 68 value bytes, so item 1's record starts there,
             // with its length 4 bytes in. The length 0xFFFFFFF8 plus 8 is 0 in 32 bits, so a
             // bounds check on 32-bit sums would wrap and accept it.
             EXPECT_FALSE(t.ItemData(1));
             EXPECT_TRUE(t.ItemData(3)) << "the other items stay readable";
         }},
        {"a data record offset past the value area", [](QByteArray& b) { PutU32(b, DescriptorAt(3) + 12, 0xFFFFFFFC); },
         true, [](const MaterialTable& t) { EXPECT_FALSE(t.ItemData(3)); }},
        {"a name without its end",
         [](QByteArray& b) {
             // Fills all 64 name bytes with 32 units of 'A', low byte first, and leaves no zero
             // unit. Reading must stop at 32 units instead of running on into descriptor 3.
             for (qsizetype i = 0; i < 64; i += 2)
                 b[DescriptorAt(2) + 32 + i] = 'A', b[DescriptorAt(2) + 33 + i] = 0;
         },
         true, [](const MaterialTable& t) { EXPECT_EQ(t.ItemName(2), QString(32, u'A')); }},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QByteArray bytes = SampleFile();
        c.damage(bytes);
        // The same bytes go in by file and from memory, and both ways must agree on what opens and
        // what can be read.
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
    // Starts at the bare picture and ends one byte short of the whole file, so even the loss of
    // the last value byte has to be noticed.
    for (qsizetype size = TrailerAt(); size < whole.size(); ++size) {
        MaterialTable table;
        EXPECT_FALSE(table.OpenBytes(whole.left(size))) << size;
    }
    MaterialTable missing;
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("missing.mtb"))));
    EXPECT_FALSE(ReflectionRecord::FromRecord(QByteArray(12, '\0'))) << "a reflection record of 12 bytes";
}

// The header as every reader takes it: the tiled mode's sizes are a tile in millimetres, any
// other mode's repeat counts; what does not fit is an undamaged table's value.
TEST(MaterialTable, TheHeaderAsReadKeepsWhatFitsAndMendsTheRest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The first five values are stored and the last five are expected back. A size that does not
    // fit becomes 1000 in the tiled mode and 1 in any other, and a bad opacity becomes 1. The last
    // row shows that bad sizes leave a good opacity of 0.5 alone.
    const struct {
        std::int32_t mode, kind;
        double width, height, opacity;
        std::int32_t readMode, readKind;
        double readWidth, readHeight, readOpacity;
    } cases[] = {
        {1, 3, 900, 450.5, 0.25, 1, 3, 900, 450.5, 0.25},
        {0, 7, 0.9, 2.5, 1, 0, 0, 0.9, 2.5, 1},  // the tiled kind belongs to the tiled mode
        {2, 4, 3, 4, 0, 0, 4, 3, 4, 0},           // an unknown mode repeats
        {-1, 0, 1e-300, 1e300, -1, 0, 0, 1, 1, 1},
        {0, 0, 0, -1, -5, 0, 0, 1, 1, 1},
        {0, 0, nan, inf, nan, 0, 0, 1, 1, 1},
        {0, 0, 2e5, 1e-6, 1.5, 0, 0, 1, 1, 1},
        {1, 0, 0, -1, -1e300, 1, 0, 1000, 1000, 1},
        {1, 0, nan, -inf, inf, 1, 0, 1000, 1000, 1},
        {1, 0, 0.05, 2e9, 0.5, 1, 0, 1000, 1000, 0.5},
    };
    for (const auto& c : cases) {
        MaterialTableHeader stored;
        stored.tiling = c.mode;
        stored.mappingKind = c.kind;
        stored.width = c.width;
        stored.height = c.height;
        stored.opacity = c.opacity;
        // The values pass through the stored record, so this covers what a reader gets from a
        // file, not just the mending of a struct in memory.
        const MaterialTableHeader read = MaterialTableHeader::Read(stored.ToRecord());
        EXPECT_EQ(read.tiling, c.readMode) << c.mode;
        EXPECT_EQ(read.mappingKind, c.readKind) << c.mode << " " << c.kind;
        EXPECT_EQ(read.width, c.readWidth) << c.width;
        EXPECT_EQ(read.height, c.readHeight) << c.height;
        EXPECT_EQ(read.opacity, c.readOpacity) << c.opacity;
    }
}

TEST(MaterialTable, APlacementTakesTheLastReflectionThatIsANumber)
{
    QTemporaryDir dir;
    const auto placement = ReadMaterialPlacement(Save(dir, SampleFile()), QStringLiteral(u"反射方法"));
    ASSERT_TRUE(placement);
    EXPECT_TRUE(placement->header.IsTileSize());
    EXPECT_EQ(placement->header.width, 0.45);
    ASSERT_TRUE(placement->reflection);
    // Both reflection items carry the name asked for; value 2 belongs to the later one.
    EXPECT_EQ(placement->reflection->value, 2);
    // 12.5 loses its fraction and gives 12.
    EXPECT_EQ(placement->reflection->HighlightSize(), 12);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The table's only reflection has a strength that is no finite number: the reflection is
    // dropped, but the header must still come through.
    for (const float first : {nan, inf, -inf}) {
        const QString path = Save(dir, material_test::Table(SampleHeader(), {material_test::Reflection(1, 30, first, 2)}));
        const auto read = ReadMaterialPlacement(path, QStringLiteral(u"反射方法"));
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->reflection) << first;
    }
    // 3e9 is finite but above 2147483647, the largest int, so it gives 0 just as NaN and the
    // infinities do.
    for (const float second : {nan, inf, -inf, 3e9f, -3e9f})
        EXPECT_EQ((ReflectionRecord{1, 30, 0.5f, second}.HighlightSize()), 0) << second;
    // The fraction is cut toward zero, so -7.9 gives -7 and not -8. The extra parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((ReflectionRecord{1, 30, 0.5f, -7.9f}.HighlightSize()), -7);

    // No table at all gives no placement, unlike a table whose reflection cannot be used.
    EXPECT_FALSE(ReadMaterialPlacement(Save(dir, material_test::Picture(qRgb(1, 2, 3))), QStringLiteral(u"反射方法")));
    EXPECT_FALSE(ReadMaterialPlacement(dir.filePath(QStringLiteral("missing.mtb")), QStringLiteral(u"反射方法")));
}
