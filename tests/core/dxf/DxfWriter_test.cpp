// Writing DXF files: the group codes of each entity, the header and tables,
// names and texts DXF and CP932 cannot hold as they stand, a round trip
// through the reader, and ezdxf reading what was written.
#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each call starts a fresh writer, so the string holds the groups of this one entity and nothing
// of a header, a table or an earlier call.
QString Written(const CDxfPrimitive& entity)
{
    DxfWriter w;
    entity.WriteDxf(w);
    return w.Str();
}

// A drawing with every kind the export makes and some it reads.
void FillSample(CDxfFile& file)
{
    // The order of the entities is part of the sample. The round trip picks the line at index 0,
    // the polyline at 1 and the text at 2, and the layer names are expected in order of first use.
    // Nothing here deletes the entities, because the file holds them once they are added.
    auto* line = new CDxfLine;
    line->SetLayer(QStringLiteral("壁・外"));
    line->SetEndPoint({10, 20, 0, 1});
    line->SetColor(1);
    line->SetLineType(QStringLiteral("DASHED"));
    file.AddEntity(line);
    auto* polyline = new CDxfPolyline;
    // The slash cannot stay in a DXF layer name, so the tests expect this layer to come out as
    // a_b.
    polyline->SetLayer(QStringLiteral("a/b"));
    polyline->SetFlags(CDxfPolyline::FlagClosed);
    for (const DxfVector& p : {DxfVector{0, 0, 0, 1}, DxfVector{100, 0, 0, 1}, DxfVector{100, 50, 0, 1}}) {
        auto* vertex = new CDxfVertex;
        vertex->SetPosition(p);
        polyline->AddVertex(vertex);
    }
    file.AddEntity(polyline);
    auto* text = new CDxfText;
    text->SetLayer(QStringLiteral("文字 層"));
    // CP932 can hold the kanji, the circled digit and the omega, but not the emoji. The emoji also
    // lies beyond the BMP, so one string covers both plain bytes and escapes.
    text->SetText(QStringLiteral("会議室 ① 😀 Ω"));
    text->SetInsertionPoint({5, 6, 0, 1});
    text->SetAlignPoint({5, 6, 0, 1});
    text->SetHeight(12.5);
    text->SetRotation(30);
    text->SetVAlign(3);
    file.AddEntity(text);
    auto* arc = new CDxfArc;
    arc->SetCenter({50, 50, 0, 1});
    arc->SetRadius(20);
    arc->SetStartAngle(0);
    arc->SetEndAngle(90);
    file.AddEntity(arc);
    auto* point = new CDxfPoint;
    // The only coordinates below zero in the sample. They decide the lower corner of the extents
    // that the header test looks for.
    point->SetPosition({-5, -5, 0, 1});
    file.AddEntity(point);
}

// Runs the probe script on the written file and parses the JSON it prints. After a failure the
// result is an empty object, so callers read the error counts with a default of -1 to tell a
// missing answer from zero errors.
QJsonObject Probe(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TESSARO_TEST_DATA "/dxf/ezdxf_probe.py"), QStringLiteral("read"), path});
    // A script that does not start, runs longer than 60 seconds or exits with an error lands here.
    // ADD_FAILURE only records the failure, since a fatal assertion cannot be used in a function
    // that returns a value; the test goes on with the empty object.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

TEST(DxfWriter, CommonGroupsOnlyWhereTheyDifferFromTheDefaults)
{
    // An untouched line gives just its two points: no layer, handle, colour or line type group
    // appears.
    CDxfLine plain;
    plain.SetEndPoint({10, 20, 0, 1});
    EXPECT_EQ(Written(plain), QStringLiteral("  0\r\nLINE\r\n 10\r\n0.000000\r\n 20\r\n0.000000\r\n"
                                             " 30\r\n0.000000\r\n 11\r\n10.000000\r\n 21\r\n20.000000\r\n"
                                             " 31\r\n0.000000\r\n"));
    // Layer 0 is written once it has been set by name. The group is left out for a layer that was
    // not set, not for one that happens to be 0.
    plain.SetLayer(QStringLiteral("0"));
    EXPECT_TRUE(Written(plain).startsWith(QStringLiteral("  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n")));
    CDxfLine full;
    // The angle brackets are each replaced by an underscore, so the name keeps its length.
    full.SetLayer(QStringLiteral("W<1>"));
    full.SetHandle(255);
    full.SetLineType(QStringLiteral("ByLayer"));
    full.SetLineTypeScale(2);
    full.SetColor(3);
    full.SetPaperSpace(1);
    // Off the default z of 1 by 0.00002, just above the tolerance, so the extrusion is written.
    // The value 1.000005 further down is off by 0.000005 and must leave no trace.
    full.SetExtrusion({0, 0, 1.00002, 1});
    const QString text = Written(full);
    // Handle, colour and paper space as bare decimal digits.
    for (const char* expected : {"  8\r\nW_1_\r\n", "  5\r\n255\r\n", "  6\r\nByLayer\r\n", " 48\r\n2.000000\r\n",
                                 " 62\r\n3\r\n", " 67\r\n1\r\n", "230\r\n1.000020\r\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Zero is a handle like others here and is written. The plain line above shows that group 5 is
    // missing only when no handle was set.
    full.SetHandle(0);
    EXPECT_TRUE(Written(full).contains(QStringLiteral("  5\r\n0\r\n")));
    // Both special colours mean that the entity has no colour of its own, so neither may produce a
    // group 62.
    for (const int byLayerOrBlock : {kDxfColorByBlock, kDxfColorByLayer}) {
        full.SetColor(byLayerOrBlock);
        EXPECT_FALSE(Written(full).contains(QStringLiteral(" 62\r\n")));
    }
    full.SetExtrusion({0, 0, 1.000005, 1});
    EXPECT_FALSE(Written(full).contains(QStringLiteral("210")));
}

// A polyline's header point is written as bare zeros, then the vertices-follow flag, the flags
// only when set, its vertices on their own layers and an end record without a layer.
// An insertion writes a scale, rotation, count or spacing group only where the value is off its
// default: by more than 0.00001 for the reals, above 1 for the counts, and a spacing with its count.
TEST(DxfWriter, InsertGroupsOnlyWhereOffTheirDefaultsByMoreThanATolerance)
{
    // The codes are listed in the order they are written, since the vectors are compared element
    // by element: a count comes before its spacing, as in 70 then 44. In the second row the x
    // scale and the rotation are off by only 0.000005, so the y scale of 2 alone leaves a code. In
    // the last row 0 and -2 are not above 1 and count as no repetition.
    const struct
    {
        DxfVector scale;
        double rotation;
        int columns, rows;
        std::vector<int> codes;
    } cases[] = {
        {{1, 1, 1, 1}, 0, 1, 1, {}},
        {{1.000005, 2, 1, 1}, 0.000005, 1, 1, {42}},
        {{0.5, 1, 3, 1}, -30, 1, 1, {41, 43, 50}},
        {{1, 1, 1, 1}, 0, 3, 1, {70, 44}},
        {{1, 1, 1, 1}, 0, 1, 2, {71, 45}},
        {{1, 1, 1, 1}, 0, 0, -2, {}},
    };
    for (const auto& c : cases) {
        CDxfInsert insert;
        insert.m_blockName = QStringLiteral("B");
        insert.m_scale = c.scale;
        insert.m_rotation = c.rotation;
        insert.m_columnCount = c.columns;
        insert.m_rowCount = c.rows;
        // Both spacings are non-zero in every case, so a missing 44 or 45 shows that the count
        // decides, not the spacing itself.
        insert.m_columnSpacing = 5;
        insert.m_rowSpacing = 2;
        // Codes and values alternate, so the loop steps by two. The final line break leaves an
        // empty last string, which the bound i + 1 < size keeps from being read as a code.
        const QStringList lines = Written(insert).split(QStringLiteral("\r\n"));
        std::vector<int> codes;
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
            const int code = lines[i].trimmed().toInt();
            // Only the optional groups are collected; the block name and the insertion point would
            // otherwise turn up in each list.
            if (code == 41 || code == 42 || code == 43 || code == 50 || (code >= 70 && code <= 71) || code == 44 || code == 45)
                codes.push_back(code);
        }
        EXPECT_EQ(codes, c.codes) << Written(insert).toStdString();
    }
}

TEST(DxfWriter, PolylineHeaderVerticesAndEnd)
{
    // Header and vertices get different layers, so a mix-up of the two would show in the text.
    CDxfPolyline triangle;
    triangle.SetLayer(QStringLiteral("B"));
    triangle.SetFlags(CDxfPolyline::FlagClosed);
    for (const DxfVector& p : {DxfVector{0, 0, 0, 1}, DxfVector{1, 0, 0, 1}, DxfVector{0, 1, 0, 1}}) {
        auto* vertex = new CDxfVertex;
        vertex->SetLayer(QStringLiteral("A"));
        vertex->SetPosition(p);
        triangle.AddVertex(vertex);
    }
    const QString text = Written(triangle);
    // Here the integers of groups 66 and 70 are right-aligned in six columns, unlike the bare
    // digits of handle and colour.
    EXPECT_TRUE(text.startsWith(QStringLiteral("  0\r\nPOLYLINE\r\n  8\r\nB\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
                                               " 66\r\n     1\r\n 70\r\n     1\r\n  0\r\nVERTEX\r\n  8\r\nA\r\n 10\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" 30\r\n0.000000\r\n  0\r\nSEQEND\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("VERTEX")), 3);
    // The search covers the whole text, so the vertices must not write a group 70 of their own
    // either.
    triangle.SetFlags(0);
    EXPECT_FALSE(Written(triangle).contains(QStringLiteral(" 70\r\n")));
}

TEST(DxfWriter, TextGroupsFollowTheAlignment)
{
    // The carriage return and the line feed each turn into a space, hence two spaces between A and
    // B. The rotation is below the tolerance and is dropped, and with the default alignment there
    // is no align point.
    CDxfText text;
    text.SetText(QStringLiteral("A\r\nB"));
    text.SetRotation(0.000005);
    EXPECT_FALSE(Written(text).contains(QStringLiteral(" 11\r\n")));
    EXPECT_FALSE(Written(text).contains(QStringLiteral(" 50\r\n")));
    EXPECT_TRUE(Written(text).contains(QStringLiteral("  1\r\nA  B\r\n"))); // a break cannot end the group
    // An alignment off the default brings in both its own group 72 and the align point in group
    // 11. The rotation of 0.00002 is now above the tolerance and still visible with six decimals.
    text.SetHAlign(2);
    text.SetRotation(0.00002);
    EXPECT_TRUE(Written(text).contains(QStringLiteral(" 11\r\n")));
    EXPECT_TRUE(Written(text).contains(QStringLiteral(" 72\r\n     2\r\n")));
    EXPECT_TRUE(Written(text).contains(QStringLiteral(" 50\r\n0.000020\r\n")));
}

TEST(DxfWriter, HeaderNamesVersionCodePageExtentsAndAPositiveLineTypeScale)
{
    // Latin-1 turns each byte into one character, so the ASCII group structure can be searched
    // whatever CP932 bytes the names contain.
    CDxfFile empty;
    const QString text = QString::fromLatin1(empty.WriteDxf());
    EXPECT_TRUE(text.startsWith(QStringLiteral("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
                                               "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("$INSBASE\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n  9\r\n$EXTMIN")));
    // With no entities the line type scale must still be positive, and it falls back to 1. The
    // layer table then has a count of 0 and goes straight to ENDTAB.
    EXPECT_TRUE(text.contains(QStringLiteral("$LTSCALE\r\n 40\r\n1.000000\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  2\r\nLAYER\r\n 70\r\n     0\r\n  0\r\nENDTAB")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("  0\r\nEOF\r\n")));

    CDxfFile file;
    FillSample(file);
    DxfExtents limits;
    limits.Add(0, 0);
    limits.Add(300, 400);
    file.SetLimits(limits);
    const QString sample = QString::fromLatin1(file.WriteDxf());
    EXPECT_TRUE(sample.contains(QStringLiteral("$LTSCALE\r\n 40\r\n12.500000\r\n")));
    // The limits set above start at 0, yet the minimum is -5, the x of the sample's point. The
    // extents follow the entities and are not cut to the limits.
    EXPECT_TRUE(sample.contains(QStringLiteral("$EXTMIN\r\n 10\r\n-5.000000\r\n")));
    // Names come in order of first use and already cleaned. The 0 at the end stands for the arc
    // and the point, which have no layer set.
    EXPECT_EQ(file.CollectLayerNames(),
              (QStringList{QStringLiteral("壁・外"), QStringLiteral("a_b"), QStringLiteral("文字 層"), QStringLiteral("0")}));
}

TEST(DxfWriter, WrittenThenReadGivesTheSameDrawing)
{
    CDxfFile file;
    FillSample(file);
    const QByteArray bytes = file.WriteDxf();
    CDxfFile back;
    ASSERT_TRUE(back.ReadDxf(bytes)) << back.GetError().toStdString();
    // The indexes used below are valid only if no entity was lost or added, so a different count
    // ends the test here.
    ASSERT_EQ(back.GetEntities().size(), file.GetEntities().size());
    const auto* text = dynamic_cast<const CDxfText*>(back.GetEntities()[2].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("会議室 ① 😀 Ω")); // what CP932 lacks travels as \U+XXXX
    EXPECT_EQ(text->GetLayer(), QStringLiteral("文字 層"));
    // Exact comparison works because the sample's values survive being written with six decimals.
    EXPECT_EQ(text->m_rotation, 30.0);
    EXPECT_EQ(text->m_vAlign, 3);
    const auto* polyline = dynamic_cast<const CDxfPolyline*>(back.GetEntities()[1].get());
    ASSERT_EQ(polyline->m_vertices.size(), 3u);
    EXPECT_EQ(polyline->m_flags, CDxfPolyline::FlagClosed);
    EXPECT_EQ(polyline->m_vertices[2]->m_position, (DxfVector{100, 50, 0, 1}));
    // Cleaning a name goes one way: the reader returns the underscore and not the original slash.
    EXPECT_EQ(polyline->GetLayer(), QStringLiteral("a_b"));
    const auto* line = dynamic_cast<const CDxfLine*>(back.GetEntities()[0].get());
    EXPECT_EQ(line->GetColor(), 1);
    EXPECT_EQ(line->GetLineType(), QStringLiteral("DASHED"));
    EXPECT_EQ(line->m_end, (DxfVector{10, 20, 0, 1}));
    // The names were cleaned in the first write, so a second one has nothing left to change. Equal
    // bytes also cover the arc and the point, which have no checks of their own above.
    EXPECT_EQ(back.WriteDxf(), bytes);
}

TEST(DxfWriter, EzdxfReadsTheFileWithItsJapanese)
{
    CDxfFile file;
    FillSample(file);
    // The directory is deleted when this object goes out of scope, so it has to live until the
    // probe has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.dxf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.WriteDxf());
    // Closing flushes the buffered bytes before another process opens the file.
    out.close();
    const QJsonObject found = Probe(path);
    EXPECT_EQ(found[QStringLiteral("recover_errors")].toInt(-1), 0);
    EXPECT_EQ(found[QStringLiteral("audit_errors")].toInt(-1), 0);
    EXPECT_EQ(found[QStringLiteral("version")].toString(), QStringLiteral("AC1009"));
    const QJsonArray texts = found[QStringLiteral("texts")].toArray();
    ASSERT_EQ(texts.size(), 1);
    // Characters CP932 lacks come back from their escapes, one beyond the BMP as its surrogate pair.
    EXPECT_EQ(texts[0].toString(), QStringLiteral("会議室 ① 😀 Ω"));
    const QJsonArray layers = found[QStringLiteral("layers")].toArray();
    // Only membership is checked, because the layer table may hold further names such as 0.
    for (const QString& name : {QStringLiteral("壁・外"), QStringLiteral("a_b"), QStringLiteral("文字 層")})
        EXPECT_TRUE(layers.contains(name)) << name.toStdString();
    const QJsonObject counts = found[QStringLiteral("counts")].toObject();
    EXPECT_EQ(counts[QStringLiteral("POLYLINE")].toInt(), 1);
    EXPECT_EQ(counts[QStringLiteral("LINE")].toInt(), 1);
}

TEST(DxfColors, StandardColoursBothWays)
{
    // The first entry is not an exact palette colour and must still find red. White and black both
    // lead to 7, so the index alone cannot give back which of the two was meant.
    const std::pair<platform::gdi::COLORREF, int> nearest[] = {
        {platform::gdi::RGB(250, 5, 5), 1},     {platform::gdi::RGB(255, 255, 255), 7},
        {platform::gdi::RGB(0, 0, 0), 7},       {platform::gdi::RGB(255, 255, 0), 2},
        {platform::gdi::RGB(0, 255, 255), 4},   {platform::gdi::RGB(128, 128, 128), 8},
        {platform::gdi::RGB(0, 0, 255), 5},     {platform::gdi::RGB(192, 192, 192), 9},
    };
    for (const auto& [rgb, number] : nearest) {
        EXPECT_EQ(CDxfFile::NearestColorIndex(rgb), number) << std::hex << rgb;
    }
    EXPECT_EQ(DxfColorToRgb(2), platform::gdi::RGB(255, 255, 0));
    EXPECT_EQ(DxfColorToRgb(4), platform::gdi::RGB(0, 255, 255));
    EXPECT_EQ(DxfColorToRgb(40), platform::gdi::RGB(255, 191, 0));
    EXPECT_EQ(DxfColorToRgb(250), platform::gdi::RGB(51, 51, 51));
    EXPECT_EQ(DxfColorToRgb(7), platform::gdi::RGB(0, 0, 0)); // black on the plan's sheet
    // Colours are compared instead of indexes, because two indexes may share one colour and the
    // search can return either. For 2 the path is yellow, index 2, yellow again.
    for (int n = 1; n < 255; ++n)
        EXPECT_EQ(DxfColorToRgb(CDxfFile::NearestColorIndex(DxfColorToRgb(n))), DxfColorToRgb(n)) << n;

    // The name must match exactly, including case: dashed and DASHED2 both fall back to 0.
    EXPECT_EQ(DxfLineTypeToStyle(QStringLiteral("DASHED")), 1);
    EXPECT_EQ(DxfLineTypeToStyle(QStringLiteral("dashed")), 0);
    EXPECT_EQ(DxfLineTypeToStyle(QStringLiteral("DASHED2")), 0);
    EXPECT_EQ(DxfLineTypeToStyle(QStringLiteral("PHANTOM")), 4);
    EXPECT_EQ(DxfLineTypeToStyle(QStringLiteral("CENTER")), 3);
    EXPECT_EQ(DxfLineTypeToStyle(QStringLiteral("DOT")), 2);
}
