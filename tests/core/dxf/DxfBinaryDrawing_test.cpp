// The binary drawing file: its header, layer, colour and font records, the
// records of lines, outlines, solids and texts with their lengths, insertions
// expanded and a drawing over the expansion budget refused.
#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfEntities.h"

#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Record
{
    QByteArray tag;
    QByteArray body;
};

// The records of a file, or nothing when a length runs past the end.
std::vector<Record> Records(const QByteArray& bytes)
{
    std::vector<Record> out;
    qsizetype at = 0;
    while (bytes.size() - at >= 8) {
        qint32 length = 0;
        std::memcpy(&length, bytes.constData() + at + 4, 4);
        if (length < 0 || bytes.size() - at - 8 < length)
            return {};
        out.push_back({bytes.mid(at, 4), bytes.mid(at + 8, length)});
        at += 8 + length;
    }
    return at == bytes.size() ? out : std::vector<Record>{};
}

double RealAt(const QByteArray& body, qsizetype at)
{
    double v;
    std::memcpy(&v, body.constData() + at, 8);
    return v;
}

CDxfLine* Line(const char* layer, int colour, double x1, double y1, double x2, double y2)
{
    auto* line = new CDxfLine;
    line->SetLayer(QString::fromUtf8(layer));
    line->SetColor(colour);
    line->SetStartPoint(DxfVector{x1, y1, 0, 1});
    line->SetEndPoint(DxfVector{x2, y2, 0, 1});
    return line;
}

// Block K, a line on layer 壁 in colour 1, inserted once with the given groups.
QByteArray Blocked(const char* insertGroups)
{
    return QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nK\n0\nLINE\n8\n") + platform::text::toAnsi(QStringLiteral("壁"))
           + "\n62\n1\n11\n1\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nK\n" + insertGroups
           + "0\nENDSEC\n0\nEOF\n";
}

} // namespace

TEST(DxfBinaryDrawing, AnEmptyDrawingHasItsHeaderAndFont)
{
    CDxfFile file;
    const std::vector<Record> records = Records(file.WriteBinaryDrawing(QStringLiteral("0123456789"), 7, 2.5));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tag, QByteArray("QBX\0", 4));
    EXPECT_EQ(records[0].body.size(), 77); // 67 and the name's ten bytes
    EXPECT_EQ(records[0].body.mid(5, 10), QByteArray("0123456789"));
    EXPECT_EQ(quint8(records[0].body[15]), 7);
    EXPECT_EQ(RealAt(records[0].body, 16), 2.5);
    EXPECT_EQ(records[1].tag, QByteArray("FONT"));
    EXPECT_EQ(records[1].body.mid(5), platform::text::toAnsi(QStringLiteral("ＭＳ ゴシック")));
}

TEST(DxfBinaryDrawing, ShapesWriteTheirRecords)
{
    // A block of one line placed in two cells: its records at both.
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(Blocked("  70\n2\n  44\n100\n")));
    file.AddEntity(Line("壁", 1, 0, 0, 10, 20));
    file.AddEntity(Line("壁", 1, 5, 5, 6, 6)); // the same layer and colour: no second record of either
    auto* solid = new CDxfSolid;
    solid->SetLayer(QStringLiteral("B"));
    solid->SetColor(3);
    for (int i = 0; i < 3; ++i)
        solid->SetCorner(i, DxfVector{double(i), double(i * i), 0, 1});
    solid->SetCorner(3, solid->m_corners[2]);
    file.AddEntity(solid);
    auto* text = new CDxfText;
    text->SetLayer(QStringLiteral("B"));
    text->SetColor(3);
    text->SetText(QStringLiteral("abc"));
    text->SetHeight(10);
    text->SetRotation(30);
    text->SetInsertionPoint(DxfVector{100, 50, 0, 1});
    file.AddEntity(text);
    const std::vector<Record> records = Records(file.WriteBinaryDrawing(QStringLiteral("x"), 0, 0.0));
    std::vector<QByteArray> tags;
    for (const Record& r : records)
        tags.push_back(r.tag);
    const QByteArray lay("LAY\0", 4), col("COL\0", 4);
    EXPECT_EQ(tags, (std::vector<QByteArray>{QByteArray("QBX\0", 4), lay, lay, col, col, "FONT", "LINE", "LINE",
                                             "LINE", "LINE", "LINS", "CHAR"}));
    EXPECT_EQ(records[1].body.mid(5, 2), platform::text::toAnsi(QStringLiteral("壁")));
    EXPECT_EQ(records[2].body.mid(5, 1), "B");
    EXPECT_EQ(quint8(records[4].body[0]), 1); // the second colour
    const platform::gdi::COLORREF green = DxfColorToRgb(3);
    EXPECT_EQ(quint8(records[4].body[2]), platform::gdi::GetGValue(green));
    EXPECT_EQ(RealAt(records[7].body, 13), 100.0); // the second cell
    const Record& line = records[8];
    EXPECT_EQ(line.body.size(), 45);
    EXPECT_EQ(line.body[1], 0x30);
    EXPECT_EQ(RealAt(line.body, 13 + 16), 10.0);
    EXPECT_EQ(RealAt(line.body, 13 + 24), 20.0);
    const Record& triangle = records[10];
    EXPECT_EQ(triangle.body.size(), 70); // three corners
    EXPECT_EQ(quint8(triangle.body[2]), 1);
    EXPECT_EQ(quint8(triangle.body[12]), 1); // colour index of B's solid
    EXPECT_EQ(triangle.body[13], 1);          // closed
    EXPECT_EQ(triangle.body[14], 1);          // filled
    const Record& chars = records[11];
    EXPECT_EQ(chars.body.size(), 48); // 45 and three characters
    EXPECT_EQ(RealAt(chars.body, 3), 10.0);
    EXPECT_EQ(RealAt(chars.body, 21), 100.0);
    EXPECT_EQ(RealAt(chars.body, 29), 60.0); // raised by the height
    qint32 angle = 0;
    std::memcpy(&angle, chars.body.constData() + 37, 4);
    EXPECT_EQ(angle, 300);
    EXPECT_EQ(chars.body.mid(45), "abc");
}

TEST(DxfBinaryDrawing, ADrawingOverTheBudgetIsRefused)
{
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(Blocked("  70\n100000\n  71\n100000\n")));
    EXPECT_TRUE(file.WriteBinaryDrawing(QStringLiteral("x"), 0, 0.0).isEmpty());
    EXPECT_FALSE(file.GetError().isEmpty());
}
