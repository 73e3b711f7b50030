// Symbol handles and the walk over their definitions.

#include "M3dTestFiles.h"

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dSymbol.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform::m3d;
using namespace m3dtest;

namespace {

// One definition from a walk. The record is a copy of the bytes, so it stays usable after the walk
// has moved on or the handle is released.
struct Walked
{
    int kind;
    QByteArray record;
};

// The length of a record that holds one setting, 0 for the others.
qsizetype settingBytes(int kind)
{
    switch (kind) {
    case SymbolLineWidth:
    case SymbolTextHeight: return 8;
    case SymbolLineColor:
    case SymbolFillColor: return 3;
    case SymbolLineStyle:
    case SymbolHatch: return 1;
    default: return 0;
    }
}

// The walked definitions: settings copied whole, the other records (lines, shapes, texts, fonts)
// by their first `recordBytes`, which the caller knows they hold.
std::vector<Walked> walk(CCWSDKApi& api, int handle, qsizetype recordBytes)
{
    // state carries the position from one call to the next, so the same variable must go through
    // the whole walk. recordBytes may not exceed the shortest record without a fixed setting
    // length, or the copy reads past its end.
    std::vector<Walked> out;
    int state = 0, kind = 0;
    const char* def = nullptr;
    // The loop ends on a null def and not on the result code, since the call after the last
    // definition returns an error and clears the pointer.
    for (int r = api.Mmi_FindFirstSymbolDef(handle, &state, &kind, &def); def;
         r = api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def)) {
        EXPECT_EQ(r, 0);
        const qsizetype setting = settingBytes(kind);
        out.push_back({kind, QByteArray(def, setting ? setting : recordBytes)});
    }
    return out;
}

// Copies the eight bytes out because a position inside a byte array need not be aligned for a
// double. The caller makes sure that at + 8 lies within the array.
double f64At(const QByteArray& b, int at)
{
    double v;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}

// Builds a line chunk in its stored form: two flag bytes, a count, then 17 bytes per point (x, y
// and one more byte). The walked record is laid out differently, with a 16-byte head and 24 bytes
// per point.
QByteArray lins(quint8 closed, quint8 filled, std::vector<std::pair<double, double>> pts)
{
    ByteWriter w;
    w.u8(closed);
    w.u8(filled);
    w.i32(qint32(pts.size()));
    for (auto [x, y] : pts) {
        w.f64(x);
        w.f64(y);
        w.u8(0);
    }
    return chunk("LINS", w.data());
}

class Symbols : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Stores the block under key (-1, 1), where the plan symbol is looked up. Each call uses the
    // same file name, so a test should open the handle before asking for another file.
    QString fileWithSymbol(const QByteArray& block)
    {
        return writeFile(dir, "sym.m3d", writeModelFile(deskModel(), {}, {{{-1, 1}, block}}));
    }
    QTemporaryDir dir;
    CCWSDKApi api;
};

} // namespace

TEST_F(Symbols, PlanSymbolBlockWalksAsDefinitions)
{
    ByteWriter width;
    width.f64(2.0);
    ByteWriter font;
    font.i32(4);
    font.bytes("Mono");
    ByteWriter text;
    text.f64(10);
    text.f64(20);
    text.u8(0);
    text.i32(3);
    text.bytes("abc");
    ByteWriter height;
    height.f64(0.03);
    const QByteArray chunks = chunk("PWDH", width.data()) + chunk("PSTL", "\x02") + chunk("PCOL", "\x10\x20\x30")
        + chunk("BCOL", "\x01\x02\x03") + chunk("BSTL", "\x03") + lins(1, 1, {{0, 0}, {100, 0}, {100, 50}})
        + chunk("LINS", QByteArray("\x01\x01", 2)) // a primitive without points
        + chunk("FONT", font.data()) + chunk("CHGT", height.data()) + chunk("CHAR", text.data())
        + chunk("XTRA", "skipped");
    const QString path = fileWithSymbol(symbolBlock(chunks));

    int handle = 0;
    ASSERT_EQ(api.Mmi_GetSymbolBlockHandle(path, &handle), 0);
    // 4 bytes is within every record here; even the line without points has its 16-byte head.
    const auto defs = walk(api, handle, 4);
    ASSERT_EQ(defs.size(), 10u);
    // Eleven chunks give ten definitions in chunk order. The unknown XTRA chunk is passed over
    // without ending the walk or failing the block.
    const int kinds[] = {6, 7, 8, 9, 10, 2, 2, 11, 12, 5};
    for (size_t i = 0; i < defs.size(); ++i)
        EXPECT_EQ(defs[i].kind, kinds[i]) << i;
    EXPECT_EQ(defs[2].record.left(3), "\x10\x20\x30");
    EXPECT_EQ(defs[4].record[0], 3);

    // Records in full: the line with its points from byte 16, the text and the font.
    int state = 0, kind = 0;
    const char* def = nullptr;
    // Starts over and makes six calls, which stops at the first line: five settings come before
    // it.
    for (int i = 0; i < 6; ++i)
        i == 0 ? api.Mmi_FindFirstSymbolDef(handle, &state, &kind, &def)
               : api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def);
    // Points start at 16, 40 and 64, so the second x is read at 40 and the third y at 72.
    const QByteArray line(def, 16 + 3 * 24);
    EXPECT_EQ(line[0], 1);
    EXPECT_EQ(line[1], 1);
    EXPECT_EQ(*reinterpret_cast<const qint32*>(def + 8), 3);
    EXPECT_DOUBLE_EQ(f64At(line, 16 + 24), 100);
    EXPECT_DOUBLE_EQ(f64At(line, 16 + 48 + 8), 50);
    // The line without points still yields a definition, with count 0.
    api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def);
    EXPECT_EQ(*reinterpret_cast<const qint32*>(def + 8), 0);
    api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def);
    // The chunk stores a length and four letters with no NUL; the record adds the terminator,
    // which the string comparison relies on.
    EXPECT_STREQ(def + 8, "Mono");
    api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def);
    EXPECT_DOUBLE_EQ(f64At(QByteArray(def, 8), 0), 0.03);
    api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def);
    EXPECT_DOUBLE_EQ(f64At(QByteArray(def, 16), 8), 20);
    // In the chunk the text length follows the single byte at 16; in the record it sits at 24 and
    // the text at 32.
    EXPECT_EQ(*reinterpret_cast<const qint32*>(def + 24), 3);
    EXPECT_STREQ(def + 32, "abc");
    EXPECT_EQ(api.Mmi_FindNextSymbolDef(handle, &state, &kind, &def), CCWSDKApi::kFailed);
    EXPECT_EQ(def, nullptr);

    EXPECT_EQ(api.Mmi_ReleaseSymbolBlockHandle(handle), 0);
    // A released handle is refused and def is cleared, so a loop such as the one in walk() ends at
    // once. Releasing it again is an error too.
    EXPECT_EQ(api.Mmi_FindFirstSymbolDef(handle, &state, &kind, &def), CCWSDKApi::kFailed);
    EXPECT_EQ(def, nullptr);
    EXPECT_EQ(api.Mmi_ReleaseSymbolBlockHandle(handle), CCWSDKApi::kFailed);
}

TEST_F(Symbols, WizardOutlinesWithOneFlagByte)
{
    // Two points take 1 + 4 + 2 * 17 = 39 bytes, one less than the form lins() writes. Read with
    // two flag bytes, the count would start one byte late.
    ByteWriter w;
    w.u8(1);
    w.u32(2);
    for (double v : {5.0, 6.0})
        w.f64(v), w.f64(v), w.u8(0);
    int handle = 0;
    ASSERT_EQ(api.Mmi_GetSymbolBlockHandle(fileWithSymbol(symbolBlock(chunk("LINS", w.data()))), &handle), 0);
    const auto defs = walk(api, handle, 16 + 48);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(defs[0].record[0], 1);
    // The flag that is not stored comes out as 0.
    EXPECT_EQ(defs[0].record[1], 0);
    EXPECT_DOUBLE_EQ(f64At(defs[0].record, 16 + 24), 6.0);
}

TEST_F(Symbols, DamagedOrMissingSymbolBlocks)
{
    int handle = 0;
    const QString none = writeFile(dir, "none.m3d", writeModelFile(deskModel()));
    // A file without the block answers kNoSymbol, which keeps it apart from the damaged blocks
    // below, all kFailed.
    EXPECT_EQ(api.Mmi_GetSymbolBlockHandle(none, &handle), CCWSDKApi::kNoSymbol);

    // Bytes 10 to 13 hold the count, after the 8-byte chunk head and two flags. Setting three of
    // them gives 0x00FFFFFF, a positive count of 16,777,215 with one point stored.
    QByteArray hugeCount = lins(1, 0, {{0, 0}});
    hugeCount[10] = char(0xFF);
    hugeCount[11] = char(0xFF);
    hugeCount[12] = char(0xFF);
    // The others: 4 bytes where a width takes 8, a text claiming 0x7FFFFFFF bytes, a font name of
    // 9 with 2 present, and a chunk of 2 bytes cut after the first.
    const QByteArray cases[] = {
        hugeCount,
        chunk("PWDH", "1234"),                 // wrong size
        chunk("CHAR", QByteArray(17, '\0')) + QByteArray("\xff\xff\xff\x7f", 4),
        chunk("FONT", QByteArray("\x09\0\0\0ab", 6)),
        chunk("LINS", "\x01\x01").left(9),     // length past the block
    };
    for (const QByteArray& c : cases)
        EXPECT_EQ(api.Mmi_GetSymbolBlockHandle(fileWithSymbol(symbolBlock(c)), &handle), CCWSDKApi::kFailed)
            << c.toHex().toStdString();
}

TEST_F(Symbols, WireSymbolFromTheModel)
{
    const QString path = writeFile(dir, "desk.m3d", writeModelFile(deskModel()));
    int handle = 0;
    ASSERT_EQ(api.Mmi_GetLimitedWireSymbolHandle(path, &handle, 3, 1000), 0);
    // An outline has four corners, so the records can be read to 16 + 4 * 24 = 112 bytes.
    const auto defs = walk(api, handle, 16 + 4 * 24);
    ASSERT_EQ(defs.size(), 2u); // one outline per node with meshes
    EXPECT_EQ(defs[0].kind, SymbolLine);
    EXPECT_EQ(defs[0].record[0], 1);
    EXPECT_DOUBLE_EQ(f64At(defs[0].record, 16 + 24), 120); // second corner x
    EXPECT_DOUBLE_EQ(f64At(defs[0].record, 16 + 48 + 8), 70);

    // A model that carries its own symbol hands that out instead.
    M3dModel own = deskModel();
    own.symbols = {symbolText(1, 2, "D")};
    const QString ownPath = writeFile(dir, "own.m3d", writeModelFile(own));
    ASSERT_EQ(api.Mmi_GetLimitedWireSymbolHandle(ownPath, &handle, 2, -1), 0);
    // 34 bytes cover the 32-byte head, the letter and its NUL. A generated outline would have
    // given two line records instead.
    const auto ownDefs = walk(api, handle, 34);
    ASSERT_EQ(ownDefs.size(), 1u);
    EXPECT_EQ(ownDefs[0].kind, SymbolText);
    EXPECT_EQ(ownDefs[0].record.mid(32, 2), QByteArray("D\0", 2));

    // The loaded model's plan symbol block.
    const QString withBlock = writeFile(dir, "blk.m3d",
                                        writeModelFile(deskModel(), {}, {{{-1, 1}, symbolBlock(lins(0, 0, {{1, 1}}))}}));
    const int parts = api.Mmi_LoadFile(-1, withBlock, nullptr, 0, nullptr);
    ASSERT_GE(parts, 0);
    ASSERT_EQ(api.Mmi_GetSymbolBlockHandleEx2(parts, &handle), 0);
    // 16 bytes is just the head of the line, which is enough for counting definitions.
    EXPECT_EQ(walk(api, handle, 16).size(), 1u);
    EXPECT_EQ(api.Mmi_GetSymbolBlockHandleEx2(4711, &handle), CCWSDKApi::kFailed);
}
