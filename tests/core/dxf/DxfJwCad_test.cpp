// jw_cad data files: hand-built files after the format's tables read into
// entities, hostile heads and records refused, the mappings, and the writer's
// files read back.
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfJwCad.h"

#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace jwcad;

namespace {

// A jw_cad data file laid out field by field.
struct JwFile
{
    // Picks between the two layouts: the marks in the first head line, and whether the sixteen
    // group scales are four-byte floats or two-byte words.
    bool realScales = false;
    int paperCode = 4, divisor = 297; // a factor of 1
    QByteArray lines, arcs, texts, heap, points;
    // A count set here goes into the head in place of the true one while the records stay as they
    // are, which is how the refusal tests make a head that lies.
    int lineCount = -1, textCount = -1; // -1: as many as the records
    int heapEnd = -1;
    // Indexed by a record's layer byte: the high four bits are the group and the low four the
    // layer in it, so 0x12 is layer 2 of group 1.
    QByteArray names[256];
    double scales[16] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // Copies the float in the machine's own byte order, while Word puts the low byte first; the
    // two agree only on a little-endian machine.
    static void Float(QByteArray& out, double v)
    {
        const float f = float(v);
        out.append(reinterpret_cast<const char*>(&f), 4);
    }
    static void Word(QByteArray& out, int v) { out.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); }
    static void Int(QByteArray& out, qint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); }

    // Four floats, four single bytes and a word make 22 bytes. This must stay equal to
    // kLineRecord, because Bytes() finds the count by dividing the length by it.
    void Line(double x1, double y1, double x2, double y2, int style, int colour, int layer)
    {
        for (double v : {x1, y1, x2, y2})
            Float(lines, v);
        lines.append(char(style)).append(char(colour)).append(char(layer)).append('\0');
        Word(lines, 0);
    }
    void Arc(double cx, double cy, double r, int flattening, double start, double end, double rotation, int layer)
    {
        for (double v : {cx, cy, r})
            Float(arcs, v);
        Word(arcs, flattening);
        // Angles are degrees in 1/65536 steps: 30 degrees is stored as 1966080.
        for (double v : {start, end, rotation})
            Int(arcs, qint32(std::lround(v * 65536)));
        arcs.append('\0').append(char(1)).append(char(layer)).append(3, '\0');
    }
    void Text(double x1, double y1, double x2, double y2, const QString& text, int kind, int layer)
    {
        for (double v : {x1, y1, x2, y2})
            Float(texts, v);
        // The low half is the text's offset in the heap, so it has to be taken before the text is
        // appended. The high half repeats the 656D of the fourth head line. The heap must stay
        // under 65536 bytes, or the offset would run into that half.
        Int(texts, 0x656D0000 | qint32(heap.size()));
        texts.append(char(kind)).append(char(layer));
        Word(texts, 0);
        heap += platform::text::toAnsi(text) + '\0';
    }
    void Point(double x, double y, int layer)
    {
        Float(points, x);
        Float(points, y);
        points.append(char(layer)).append(char(5)).append(2, '\0');
    }

    // Makes a line of exactly 200 bytes: the text, a zero byte, blanks up to 199, then the line
    // feed. The 200 blanks ensure that first(199) has enough bytes even for an empty text.
    static QByteArray HeadLine(const QByteArray& text)
    {
        return (text + '\0' + QByteArray(200, ' ')).first(199) + '\n';
    }

    // The order is fixed: four head lines, the block of tables, lines, arcs, texts, heap, points,
    // then the 256 names. The reader has only the counts and the heap end to find where each part
    // starts.
    QByteArray Bytes() const
    {
        QByteArray out = HeadLine(realScales ? "jw_cad(c)data.......a.f.m" : "jw_cad(c)data.......a...m");
        out += HeadLine(QStringLiteral("%1,%2,%3,%4,0,1,2,1,1,100,0,%5,2,1,5,5,5,10,30,0,0,0,1,2,3,5,5,0,0,0,%6,0")
                            .arg(lineCount >= 0 ? lineCount : lines.size() / kLineRecord)
                            .arg(arcs.size() / kArcRecord)
                            .arg(textCount >= 0 ? textCount : texts.size() / kTextRecord)
                            .arg(points.size() / kPointRecord)
                            .arg(paperCode)
                            .arg(divisor)
                            .toLatin1());
        out += HeadLine("0.5,0.0");
        // The heap end is four hexadecimal digits: a heap holding just "x" and its zero byte gives
        // 0002.
        out += HeadLine(QStringLiteral("656D:0000,656D:%1,0,0").arg(heapEnd >= 0 ? heapEnd : heap.size(), 4, 16, QChar(u'0')).toLatin1());
        QByteArray block(kKindColors, '\0');
        for (int table = 0; table < 4; ++table) {
            // The heights are in tenths: kind 3 gets the word 30, which the reading test expects
            // back as a height of 3.0.
            for (int kind = 0; kind < kKindCount; ++kind)
                Word(block, table == 0 ? kind % 7 : 10 * kind); // colours; heights of kind k: k units
        }
        for (double s : scales)
            realScales ? Float(block, s) : Word(block, int(s));
        // Sixteen floats take 64 bytes and sixteen words 32, so with real scales the records begin
        // 32 bytes later.
        block.append(kRecords + (realScales ? 32 : 0) - block.size(), '\x01');
        out += block + lines + arcs + texts + heap + points;
        // Each name fills eight bytes, a short one padded with zeros and a long one cut, so the
        // names always take 2048 bytes.
        for (const QByteArray& name : names)
            out += (name + QByteArray(8, '\0')).first(8);
        return out;
    }
};

// Gives null both for an index past the end and for an entity of another class, so one check
// against null covers both. The file keeps the entity.
template <class T>
const T* At(const CDxfFile& file, std::size_t index)
{
    return index < file.GetEntities().size() ? dynamic_cast<const T*>(file.GetEntities()[index].get()) : nullptr;
}

} // namespace

TEST(DxfJwCad, Mappings)
{
    // The last pair shows that case counts: "dashed" is not taken for DASHED and falls back to
    // style 1.
    const std::pair<const char*, int> styles[] = {{"CONTINUOUS", 1}, {"SOLID", 1}, {"DOT", 2}, {"DASHED", 4},
                                                  {"HIDDEN", 4}, {"DIVIDE", 7}, {"BORDER", 7}, {"PHANTOM", 7},
                                                  {"DASHDOTDOT", 7}, {"DASHDOT", 5}, {"CENTER", 5}, {"dashed", 1}};
    for (const auto& [name, style] : styles)
        EXPECT_EQ(DxfLineTypeToJwStyle(QString::fromLatin1(name)), style) << name;
    // Many of the numbers sit on the edges of ranges, such as 39 and 40, 149 and 150, 209 and 210,
    // so a limit moved by one shows up.
    const std::pair<int, int> colours[] = {{0, 2}, {1, 0}, {2, 4}, {3, 3}, {4, 1}, {5, 6}, {6, 5}, {7, 2},
                                           {9, 2}, {10, 0}, {39, 0}, {40, 4}, {70, 3}, {100, 6}, {130, 1},
                                           {149, 1}, {150, 6}, {180, 5}, {209, 5}, {210, 2}, {255, 2}, {256, 2}};
    for (const auto& [number, colour] : colours)
        EXPECT_EQ(DxfColorToJwColor(number), colour) << number;
    // A height found in the list gives its index plus 2, and 5.04 still counts as 5.0. A height
    // that is not there, such as 3.0, gives kind 1.
    EXPECT_EQ(FindJwTextKind({2.5, 5.0}, 5.04), 3);
    EXPECT_EQ(FindJwTextKind({2.5, 5.0}, 2.5), 2);
    EXPECT_EQ(FindJwTextKind({2.5, 5.0}, 3.0), 1);
}

TEST(DxfJwCad, AHandBuiltFileReadsIntoEntities)
{
    for (const bool realScales : {false, true}) {
        JwFile jw;
        jw.realScales = realScales;
        jw.names[0x12] = platform::text::toAnsi(QStringLiteral("壁 A")) + "   ";
        jw.names[0] = "ABCDEFGH";                              // the eighth byte is no part of the name
        jw.names[1] = platform::text::toAnsi(QStringLiteral("ABCDEF机")); // it is: a double-byte character
        jw.Line(1, 2, 3, 4, 4, 1, 0x12);                       // group 1 has the scale 2
        // The rotation is added to both ends: 30 and 90 turned by 10 are read as 40 and 100.
        jw.Arc(10, 10, 5, kCircular, 30, 90, 10, 0);
        jw.Arc(0, 0, 2, kCircular, 0, 0, 0, 1);                // a circle
        jw.Arc(0, 0, 4, kCircular / 2, 0, 0, 90, 0);           // an ellipse standing on its end
        jw.Text(5, 5, 4, 4, QStringLiteral("会議室"), 3, 0x23); // down to the left: -135 degrees, no name
        jw.Point(7, 8, 0);
        CDxfFile file;
        // The result is 2 for a file read, 1 for contents refused and 0 for a file that cannot be
        // opened.
        ASSERT_EQ(file.ReadJwBytes(jw.Bytes()), 2) << file.GetError().toStdString();
        ASSERT_EQ(file.GetEntities().size(), 6u);
        const auto* line = At<CDxfLine>(file, 0);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_start, (DxfVector{2, 4, 0, 1}));
        EXPECT_EQ(line->m_end, (DxfVector{6, 8, 0, 1}));
        EXPECT_EQ(line->GetLayer(), QStringLiteral("壁 A"));
        EXPECT_EQ(line->GetLineType(), QStringLiteral("DASHED"));
        EXPECT_EQ(line->GetColor(), 4);
        const auto* arc = At<CDxfArc>(file, 1);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->m_startAngle, 40.0);
        EXPECT_EQ(arc->m_endAngle, 100.0);
        EXPECT_EQ(arc->GetLayer(), QStringLiteral("ABCDEFG"));
        ASSERT_NE(At<CDxfCircle>(file, 2), nullptr);
        EXPECT_EQ(At<CDxfCircle>(file, 2)->m_radius, 2.0);
        EXPECT_EQ(At<CDxfCircle>(file, 2)->GetLayer(), QStringLiteral("ABCDEF机"));
        const auto* ellipse = At<CDxfPolyline>(file, 3);
        ASSERT_NE(ellipse, nullptr);
        double maxX = 0, maxY = 0;
        for (const auto& v : ellipse->m_vertices)
            maxX = std::max(maxX, std::abs(v->m_position.x)), maxY = std::max(maxY, std::abs(v->m_position.y));
        EXPECT_NEAR(maxX, 2.0, 1e-9); // flattened to half, then turned a quarter
        EXPECT_NEAR(maxY, 4.0, 1e-9);
        const auto* text = At<CDxfText>(file, 4);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_text, QStringLiteral("会議室"));
        // Layer byte 0x23 has an empty name, so the layer is called after its group and number.
        EXPECT_EQ(text->GetLayer(), QStringLiteral("2-3"));
        EXPECT_NEAR(text->m_rotation, -135.0, 1e-9);
        // The height comes from the table of kinds, not from the distance between the text's two
        // points, which is about 1.41.
        EXPECT_NEAR(text->m_height, 3.0, 1e-9);
        EXPECT_EQ(text->GetColor(), 11); // kind 3's colour 3
        EXPECT_EQ(text->m_insertion, (DxfVector{5, 5, 0, 1}));
        ASSERT_NE(At<CDxfPoint>(file, 5), nullptr);
        EXPECT_EQ(At<CDxfPoint>(file, 5)->m_position, (DxfVector{7, 8, 0, 1}));
    }
}

TEST(DxfJwCad, HostileFilesAreRefusedWholeWithAMessage)
{
    JwFile base;
    base.Line(0, 0, 1, 1, 1, 1, 0);
    base.Text(0, 0, 1, 0, QStringLiteral("x"), 1, 0);
    JwFile tooManyLines = base;
    // At 22 bytes a record this asks for 44,000,000,000 bytes; a product worked out in 32 bits
    // would wrap and might seem to fit.
    tooManyLines.lineCount = 2000000000;
    JwFile tooManyTexts = base;
    // Four texts too many are only 96 bytes, fewer than the names that follow, so a check for
    // reading past the end alone would not notice them.
    tooManyTexts.textCount = 5;
    JwFile heapTooLong = base;
    heapTooLong.heapEnd = 0xFFFF;
    JwFile outsideHeap = base;
    outsideHeap.heapEnd = 0; // the text points past an empty heap
    JwFile notFinite = base;
    notFinite.Point(std::numeric_limits<double>::infinity(), 0, 0);
    JwFile notJw = base;
    const struct
    {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {tooManyLines.Bytes(), "合いません"},
        {tooManyTexts.Bytes(), "合いません"},
        {heapTooLong.Bytes(), "合いません"},
        {outsideHeap.Bytes(), "文字領域の外"},
        {notFinite.Bytes(), "数値でない"},
        {"jw_cad(c)data", "ではありません"},
        {QByteArray(900, 'x'), "ではありません"},
        {base.Bytes().replace(200, 1, "x"), "ではありません"}, // the counts line is no numbers
    };
    // A refusal must leave no entities, even where good records stand before the bad one.
    for (const auto& c : cases) {
        CDxfFile file;
        EXPECT_EQ(file.ReadJwBytes(c.bytes), 1) << c.message;
        EXPECT_TRUE(file.GetError().contains(QString::fromUtf8(c.message))) << file.GetError().toStdString();
        EXPECT_TRUE(file.GetEntities().empty());
    }
    // Cut anywhere, the file is refused or read whole, never read past its end.
    const QByteArray whole = base.Bytes();
    // Each cut takes at least one byte off the names at the end, so every one of them must be
    // refused.
    for (qsizetype cut = 0; cut < whole.size(); cut += 7) {
        CDxfFile file;
        EXPECT_EQ(file.ReadJwBytes(whole.first(cut)), 1);
    }
    CDxfFile missing;
    EXPECT_EQ(missing.ReadJwData(QStringLiteral("/nonexistent/file.jwc")), 0);
}

TEST(DxfJwCad, WrittenFilesReadBack)
{
    // About 57.34 drawing units to one unit on paper.
    const double factor = 297.0 / 518.0 * 100.0; // paper A4 over 518, group scale 100
    CDxfFile drawing;
    auto add = [&drawing](CDxfPrimitive* e, const char* layer) {
        e->SetLayer(QString::fromUtf8(layer));
        drawing.AddEntity(e);
    };
    auto* line = new CDxfLine;
    line->SetStartPoint(DxfVector{100, 200, 0, 1});
    line->SetEndPoint(DxfVector{-300, 400.5, 0, 1});
    line->SetLineType(QStringLiteral("DASHED"));
    line->SetColor(3);
    add(line, "壁");
    auto* square = new CDxfPolyline;
    square->SetFlags(CDxfPolyline::FlagClosed);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}})
        square->AddVertex(new CDxfVertex), square->m_vertices.back()->SetPosition(DxfVector{x, y, 0, 1});
    // The name takes twelve bytes in the file's encoding and only eight fit, which leaves its
    // first four characters.
    add(square, "机と椅子の層");
    for (const auto& [height, words] : {std::pair{500.0, "会議室"}, {300.0, "A"}, {300.0, "B"}}) {
        auto* text = new CDxfText;
        text->SetInsertionPoint(DxfVector{50, 60, 0, 1});
        text->SetHeight(height);
        text->SetRotation(200);
        text->SetText(QString::fromUtf8(words));
        add(text, "文字");
    }
    add(new CDxfText, "文字"); // empty: no record
    drawing.SetJwScale(factor);
    const QByteArray bytes = drawing.WriteJwData();
    ASSERT_FALSE(bytes.isEmpty()) << drawing.GetError().toStdString();
    EXPECT_EQ(bytes.indexOf('\n'), kHeadLineBytes - 1);
    // The fourth head line starts at byte 600. The heap is 6 + 1 + 1 bytes of text and three zero
    // bytes, 11 or 000B; the empty text adds nothing.
    EXPECT_EQ(bytes.mid(600, 20), QByteArray("656D:0000,656D:000B,")); // 6 + 2 bytes of text, 3 ends

    CDxfFile back;
    ASSERT_EQ(back.ReadJwBytes(bytes), 2) << back.GetError().toStdString();
    ASSERT_EQ(back.GetEntities().size(), 7u); // a line, three sides, three texts
    const auto* readLine = At<CDxfLine>(back, 0);
    EXPECT_NEAR(readLine->m_end.x, -300, 1e-3);
    EXPECT_NEAR(readLine->m_end.y, 400.5, 1e-3);
    EXPECT_EQ(readLine->GetLineType(), QStringLiteral("DASHED"));
    EXPECT_EQ(readLine->GetLayer(), QStringLiteral("壁"));
    const auto* closing = At<CDxfLine>(back, 3);
    EXPECT_NEAR(closing->m_start.x, 1000, 1e-3);
    EXPECT_NEAR(closing->m_end.y, 0, 1e-3);
    EXPECT_EQ(closing->GetLayer(), QStringLiteral("机と椅子")); // eight bytes, no half character
    for (int i = 0; i < 3; ++i) {
        const auto* text = At<CDxfText>(back, 4 + i);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_text, QString::fromUtf8(i == 0 ? "会議室" : i == 1 ? "A" : "B"));
        // 500 / 57.34 is 8.72 on paper, stored as 87 tenths and read back as about 498.8, so a
        // tenth times the factor is the tolerance needed.
        EXPECT_NEAR(text->m_height, i == 0 ? 500 : 300, 0.1 * factor) << i; // tenths of the paper's millimetres
        // The file holds two points and no angle, so 200 degrees comes back as the same direction,
        // 200 - 360 = -160.
        EXPECT_NEAR(text->m_rotation, -160, 1e-3);
        EXPECT_NEAR(text->m_insertion.x, 50, 1e-3);
        EXPECT_EQ(text->GetLayer(), QStringLiteral("文字"));
    }
    // The tables belong to each write: the same drawing gives the same bytes again.
    EXPECT_EQ(drawing.WriteJwData(), bytes);
}

TEST(DxfJwCad, WhatTheFormatCannotHoldIsRefused)
{
    CDxfFile unscaled;
    unscaled.SetJwScale(0.0);
    EXPECT_TRUE(unscaled.WriteJwData().isEmpty());
    EXPECT_FALSE(unscaled.GetError().isEmpty());
    CDxfFile many;
    // 700 texts of 100 characters and a zero byte need 70,700 bytes, more than the 65,536 that a
    // four-digit hexadecimal offset can reach.
    for (int i = 0; i < 700; ++i) {
        auto* text = new CDxfText;
        text->SetText(QString(100, u'x'));
        many.AddEntity(text);
    }
    EXPECT_TRUE(many.WriteJwData().isEmpty());
    EXPECT_TRUE(many.GetError().contains(QStringLiteral("文字が多すぎて")));
}
