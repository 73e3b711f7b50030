// DXF files into the open layout and the layout out to DXF, on a real document:
// one undo step, display categories per DXF layer, refusals that leave the
// layout as it was, and a layout written, checked by ezdxf and read back.
#include "document/DocumentFixture.h"

#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfEntities.h"
#include "core/LayerNumbers.h"
#include "document/skPaper.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "exchange/dxf/DxfExport.h"
#include "exchange/dxf/DxfImport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <array>

namespace {

QByteArray Dxf(std::initializer_list<std::pair<const char*, const char*>> groups)
{
    QByteArray out;
    for (const auto& [code, value] : groups)
        out += QByteArray(code) + "\r\n" + QByteArray(value) + "\r\n";
    return out;
}

// An R2007 drawing (UTF-8): a line and a circle on "壁", a text on "文字", a point without a layer.
const QByteArray kSmall = Dxf({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$ACADVER"}, {"1", "AC1021"}, {"0", "ENDSEC"},
                               {"0", "SECTION"}, {"2", "ENTITIES"},
                               {"0", "LINE"}, {"8", "壁"}, {"10", "0"}, {"20", "0"}, {"11", "10"}, {"21", "0"}, {"62", "1"},
                               {"0", "CIRCLE"}, {"8", "壁"}, {"10", "5"}, {"20", "5"}, {"40", "2"},
                               {"0", "TEXT"}, {"8", "文字"}, {"10", "1"}, {"20", "2"}, {"40", "3"}, {"1", "受付"},
                               {"0", "POINT"}, {"10", "4"}, {"20", "4"},
                               {"0", "ELLIPSE"}, {"0", "HATCH"}, {"0", "ELLIPSE"},
                               {"0", "ENDSEC"}, {"0", "EOF"}});

class DxfImportTest : public doctest::DocumentTest
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    std::vector<skPrimitive*> alive() { return list().GetAliveMembers(); }
};

} // namespace

TEST_F(DxfImportTest, ADrawingComesInAsOneUndoStepWithItsLayersAsCategories)
{
    const DxfImportReport report = ImportDxfFile(*document, write("small.dxf", kSmall), {1000.0, false, 3});
    ASSERT_TRUE(report.imported) << report.message.toStdString();
    EXPECT_EQ(report.objects, 4);
    EXPECT_EQ(report.message, QStringLiteral("読み込まなかった図形: ELLIPSE (2), HATCH (1)"));
    const std::vector<skPrimitive*> objects = alive();
    ASSERT_EQ(objects.size(), 4u);
    auto* line = dynamic_cast<skPolyline*>(objects[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_layer, 3);
    EXPECT_EQ(line->m_lineColor, DxfColorToRgb(1));
    EXPECT_EQ(line->GetPoint(1).x, 10000.0); // metres to millimetres
    auto* circle = dynamic_cast<skPolyline*>(objects[1]);
    EXPECT_EQ(circle->GetPointCount(), 65);
    auto* text = dynamic_cast<skString*>(objects[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("受付"));
    EXPECT_EQ(text->m_height, 3000.0);
    auto* point = dynamic_cast<skPolygon*>(objects[3]);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetPointCount(), 4);
    skRect mark;
    point->GetBoundsRect(mark);
    EXPECT_NEAR(mark.x1 + mark.x2, 8000.0, 1e-6) << "a point is a small square around it, bounds included";

    DisplayCategories& categories = document->GetCategories();
    ASSERT_EQ(categories.GetCount(), 3);
    EXPECT_EQ(categories.GetByIndex(0)->name, QStringLiteral("壁"));
    EXPECT_EQ(objects[0]->m_displayKey, std::int32_t(categories.GetByIndex(0)->id));
    EXPECT_EQ(objects[1]->m_displayKey, objects[0]->m_displayKey);
    EXPECT_NE(objects[2]->m_displayKey, objects[0]->m_displayKey);
    // Hiding a category hides its objects.
    categories.GetByIndex(0)->visible = 0;
    EXPECT_FALSE(objects[0]->IsVisible());
    EXPECT_TRUE(objects[2]->IsVisible());

    // A second import keeps the first one's categories and never reuses their ids.
    const DxfImportReport again = ImportDxfFile(*document, write("other.dxf", Dxf({{"0", "SECTION"}, {"2", "ENTITIES"},
                                                    {"0", "LINE"}, {"8", "新"}, {"11", "1"}, {"0", "ENDSEC"}})), {1.0, true, 0});
    ASSERT_TRUE(again.imported);
    EXPECT_EQ(categories.GetCount(), 4);
    EXPECT_GT(categories.GetByIndex(3)->id, categories.GetByIndex(2)->id);
    EXPECT_FALSE(objects[0]->IsVisible());

    document->OnEditUndo();
    EXPECT_EQ(alive().size(), 4u);
    document->OnEditUndo();
    EXPECT_TRUE(alive().empty());
}

TEST_F(DxfImportTest, RefusedFilesLeaveTheLayoutAsItWas)
{
    QByteArray chain = Dxf({{"0", "SECTION"}, {"2", "BLOCKS"}});
    for (int i = 0; i < 100; ++i)
        chain += Dxf({{"0", "BLOCK"}, {"2", QByteArray::number(i).constData()}, {"0", "INSERT"},
                      {"2", QByteArray::number(i + 1).constData()}, {"0", "INSERT"},
                      {"2", QByteArray::number(i + 1).constData()}, {"0", "ENDBLK"}});
    chain += Dxf({{"0", "BLOCK"}, {"2", "100"}, {"0", "LINE"}, {"0", "ENDBLK"}, {"0", "ENDSEC"}, {"0", "SECTION"},
                  {"2", "ENTITIES"}, {"0", "INSERT"}, {"2", "0"}, {"0", "ENDSEC"}});
    const struct
    {
        QByteArray bytes;
        double factor;
        const char* message;
    } cases[] = {
        {kSmall, 0.0, "倍率"},
        {kSmall, std::nan(""), "倍率"},
        {Dxf({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "LINE"}, {"10", "x"}}), 1.0, "8 行目"},
        {chain, 1.0, "ブロック \"0\""},
        // Objects made before the expansion passes the budget are taken back with their categories.
        {QByteArray(chain).insert(chain.indexOf("INSERT\r\n2\r\n0\r\n0\r\nENDSEC"),
                                  "LINE\r\n8\r\n壁\r\n11\r\n1\r\n0\r\n"),
         1.0, "ブロック \"0\""},
        {QByteArray("AutoCAD Binary DXF\r\n\x1A\0\0\0SECTION", 31), 1.0, "31 バイト目"}, // a binary file cut short
    };
    add(new skPolyline(0, 0, 0, 0, {skPoint(0, 0), skPoint(1, 1)}));
    for (const auto& c : cases) {
        const DxfImportReport report = ImportDxfFile(*document, write("bad.dxf", c.bytes), {c.factor, true, 0});
        EXPECT_FALSE(report.imported);
        EXPECT_TRUE(report.message.contains(QString::fromUtf8(c.message))) << report.message.toStdString();
        EXPECT_EQ(alive().size(), 1u);
        EXPECT_EQ(document->GetCategories().GetCount(), 0);
    }
    const DxfImportReport missing = ImportDxfFile(*document, path("none.dxf"), {1.0, true, 0});
    EXPECT_FALSE(missing.imported);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("none.dxf")));
}

// A fault in the text stops the reading there: what came before it comes in, in one undo step, and
// the message names the line; the drawing's later definitions do not change that. The record the
// fault cuts is no object: nothing made of its defaults follows what came before.
TEST_F(DxfImportTest, AFaultKeepsWhatCameBeforeItAndNamesItsLine)
{
    const QByteArray head = Dxf({{"0", "SECTION"}, {"2", "ENTITIES"}});
    auto lines = [](int n) {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += Dxf({{"0", "LINE"}, {"8", "W"}, {"11", QByteArray::number(i + 1).constData()}});
        return out;
    };
    const QByteArray late = Dxf({{"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "TABLES"}, {"0", "LAYER"}, {"2", "W"},
                                 {"0", "ENDSEC"}});
    const struct
    {
        QByteArray bytes;
        int objects;
        const char* line;
    } cases[] = {
        {head + lines(3) + "abc\r\nLINE\r\n" + lines(2), 2, "23 行目"},          // a code line without digits
        // A value line missing: the groups pair wrongly until a text stands where a code should.
        {head + lines(1) + "0\r\nLINE\r\n10\r\n11\r\n5\r\n" + lines(2), 1, "17 行目"},
        {head + lines(3) + Dxf({{"0", "LINE"}, {"10", "1e999"}}) + lines(1), 3, "26 行目"}, // a number out of range
        // Layers defined after the entities: the file is read whole, and stops at the same fault.
        {head + lines(3) + late + head + Dxf({{"0", "LINE"}, {"10", "1e999"}}), 3, "42 行目"},
    };
    add(new skPolyline(0, 0, 0, 0, {skPoint(0, 0), skPoint(1, 1)}));
    for (const auto& c : cases) {
        const DxfImportReport report = ImportDxfFile(*document, write("cut.dxf", c.bytes), {1.0, false, 0});
        ASSERT_TRUE(report.imported) << report.message.toStdString();
        EXPECT_TRUE(report.partial);
        EXPECT_EQ(report.objects, c.objects);
        EXPECT_TRUE(report.message.contains(QString::fromUtf8(c.line))) << report.message.toStdString();
        EXPECT_TRUE(report.message.contains(QStringLiteral("cut.dxf")));
        EXPECT_EQ(alive().size(), std::size_t(1 + c.objects));
        EXPECT_NE(document->GetCategories().FindByName(QStringLiteral("W")), nullptr);
        document->OnEditUndo();
        EXPECT_EQ(alive().size(), 1u) << "the import is one undo step";
    }
}

// A drawing cut at any byte short of its EOF is reported, naming where it ends, and brings in no
// object the whole drawing does not: the record the cut falls in is left out (no line ending short,
// no circle of radius 0, no arc drawn as a full circle) and the whole ones before it come in as they
// are, whichever cut comes later. So for the text form and for the binary form that another program
// saves of the layout's own export, cut inside a group or between two.
TEST_F(DxfImportTest, ADrawingCutAtAnyByteIsReportedAndKeepsOnlyWholeRecords)
{
    const QByteArray drawing = kSmall.left(kSmall.indexOf("0\r\nPOINT"))
                               + Dxf({{"0", "ARC"}, {"10", "0"}, {"20", "0"}, {"40", "50"}, {"50", "0"}, {"51", "90"},
                                      {"0", "LINE"}, {"10", "0"}, {"20", "0"}, {"11", "0"}, {"21", "50"},
                                      {"0", "ENDSEC"}, {"0", "EOF"}});
    auto shapes = [this] {
        std::vector<std::array<double, 5>> out;
        for (skPrimitive* object : alive()) {
            skRect bounds;
            object->GetBoundsRect(bounds);
            const auto* polyline = dynamic_cast<skPolyline*>(object);
            out.push_back({bounds.x1, bounds.y1, bounds.x2, bounds.y2, polyline ? double(polyline->GetPointCount()) : -1.0});
        }
        return out;
    };
    ASSERT_TRUE(ImportDxfFile(*document, write("whole.dxf", drawing), {1.0, false, 0}).imported);
    ASSERT_EQ(alive().size(), 5u);
    const QString exported = path("exported.dxf");
    ASSERT_EQ(ExportDxfFile(*document, exported, 1.0), QString());
    document->OnEditUndo();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSARO_TEST_DATA "/dxf/ezdxf_probe.py"),
                                                      QStringLiteral("binary"), exported, path("binary.dxf")});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QFile binaryFile(path("binary.dxf"));
    ASSERT_TRUE(binaryFile.open(QIODevice::ReadOnly));
    const QByteArray binary = binaryFile.readAll();
    ASSERT_TRUE(binary.startsWith("AutoCAD Binary DXF"));

    const struct
    {
        QByteArray bytes;
        qsizetype first, end; // the cuts made
        bool binary;
    } forms[] = {
        // Up to the last two bytes: "EOF" without its line end is still the drawing's end.
        {drawing, 1, drawing.size() - 2, false},
        // From the end of the sentinel to the last byte: the EOF group without its zero byte is cut.
        {binary, 22, binary.size(), true},
    };
    for (const auto& form : forms) {
        ASSERT_TRUE(ImportDxfFile(*document, write("whole.dxf", form.bytes), {1.0, false, 0}).imported);
        const auto whole = shapes();
        ASSERT_EQ(whole.size(), 5u) << form.binary;
        document->OnEditUndo();
        std::size_t kept = 0;
        for (qsizetype cut = form.first; cut < form.end; ++cut) {
            const DxfImportReport report =
                ImportDxfFile(*document, write("cut.dxf", form.bytes.left(cut)), {1.0, false, 0});
            EXPECT_TRUE(!report.imported || report.partial) << cut;
            EXPECT_TRUE(report.message.contains(QStringLiteral("cut.dxf"))) << cut;
            if (form.binary) {
                // The same words inside a group and between two, naming the byte the file ends at.
                EXPECT_TRUE(report.message.contains(
                    QStringLiteral("DXFファイルの %1 バイト目: ファイルがここで終わっています (EOF がありません)").arg(cut)))
                    << cut << report.message.toStdString();
            } else {
                EXPECT_TRUE(report.message.contains(QStringLiteral("行目"))) << cut << report.message.toStdString();
            }
            const auto got = shapes();
            ASSERT_LE(got.size(), whole.size()) << cut;
            ASSERT_GE(got.size(), kept) << "cut at byte " << cut << " lost a whole record an earlier cut kept";
            kept = got.size();
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i], whole[i]) << "cut at byte " << cut << ", object " << i;
            if (report.imported)
                document->OnEditUndo();
            ASSERT_TRUE(alive().empty()) << cut;
        }
        EXPECT_EQ(kept, whole.size()) << form.binary;
    }
}

// Objects imported onto the drawing-frame layer become the frame at once, beside what it held.
TEST_F(DxfImportTest, AnImportOntoTheFrameLayerJoinsTheFrame)
{
    skPaper& paper = document->GetPaper();
    paper.Frame().AddTail(new skPolyline(kFrameLayer, 0, 0, 0, {skPoint(0, 0), skPoint(100, 0)}));
    add(new skPolyline(3, 0, 0, 0, {skPoint(0, 0), skPoint(1, 1)}));
    const DxfImportReport report = ImportDxfFile(*document, write("frame.dxf", kSmall), {1.0, false, kFrameLayer});
    ASSERT_TRUE(report.imported) << report.message.toStdString();
    EXPECT_EQ(paper.Frame().GetAliveMembers().size(), 5u);
    EXPECT_EQ(paper.m_frameLoaded, 1);
    const std::vector<skPrimitive*> objects = alive();
    ASSERT_EQ(objects.size(), 1u) << "nothing of the frame stays in the plan";
    EXPECT_EQ(objects[0]->m_layer, 3);

    // Onto another layer the frame stays as it is.
    ASSERT_TRUE(ImportDxfFile(*document, write("plan.dxf", kSmall), {1.0, false, 3}).imported);
    EXPECT_EQ(paper.Frame().GetAliveMembers().size(), 5u);
    EXPECT_EQ(alive().size(), 5u);
}

// The entities become objects as they are read; a drawing that defines its layers and blocks
// after its entities comes in the same, and centring moves everything onto the plan origin.
TEST_F(DxfImportTest, TheDrawingComesInTheSameWhereverItDefinesItsLayersAndBlocks)
{
    const QByteArray tables = Dxf({{"0", "SECTION"}, {"2", "TABLES"}, {"0", "LAYER"}, {"2", "L"}, {"62", "3"},
                                   {"0", "ENDSEC"}});
    const QByteArray blocks = Dxf({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"0", "LINE"},
                                   {"8", "L"}, {"11", "1"}, {"0", "ENDBLK"}, {"0", "ENDSEC"}});
    const QByteArray entities = Dxf({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "LINE"}, {"8", "L"}, {"11", "10"},
                                     {"0", "INSERT"}, {"8", "L"}, {"2", "B"}, {"10", "20"}, {"0", "ENDSEC"}});
    const QByteArray end = Dxf({{"0", "EOF"}});
    for (const QByteArray& bytes : {tables + blocks + entities + end, entities + blocks + tables + end}) {
        document->InitDocument();
        const DxfImportReport report = ImportDxfFile(*document, write("order.dxf", bytes), {2.0, true, 0});
        ASSERT_TRUE(report.imported) << report.message.toStdString();
        EXPECT_EQ(report.objects, 2);
        const std::vector<skPrimitive*> objects = alive();
        ASSERT_EQ(objects.size(), 2u);
        // The extents run from 0 to 21 along x: their middle, 10.5, lands on the origin.
        const double expected[2][2] = {{-21.0, -1.0}, {19.0, 21.0}};
        for (int i = 0; i < 2; ++i) {
            auto* line = dynamic_cast<skPolyline*>(objects[std::size_t(i)]);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->GetPoint(0).x, expected[i][0]);
            EXPECT_EQ(line->GetPoint(1).x, expected[i][1]);
            EXPECT_EQ(line->m_lineColor, DxfColorToRgb(3)); // BYLAYER from the layer table
            skRect bounds;
            line->GetBoundsRect(bounds);
            EXPECT_EQ(std::max(bounds.x1, bounds.x2), expected[i][1]); // the bounds moved with it
        }
        EXPECT_EQ(document->GetCategories().GetCount(), 1);
    }
}

// Centring moves every kind of object, texts too, by the one offset that takes the middle of the
// drawing's extents onto the origin.
TEST_F(DxfImportTest, CentringMovesEveryObjectByOneOffset)
{
    const QString file = write("small.dxf", kSmall);
    ASSERT_TRUE(ImportDxfFile(*document, file, {1.0, false, 0}).imported);
    const std::vector<skPrimitive*> plain = alive();
    ASSERT_TRUE(ImportDxfFile(*document, file, {1.0, true, 0}).imported);
    const std::vector<skPrimitive*> all = alive();
    ASSERT_EQ(all.size(), 2 * plain.size());
    // How far the first point (a text's position) of object i of the second import lies from the first's.
    auto moved = [&](std::size_t i) {
        auto first = [](skPrimitive* object) {
            if (auto* text = dynamic_cast<skString*>(object))
                return skPoint(text->m_x, text->m_y);
            return dynamic_cast<skPolyline*>(object)->GetPoint(0);
        };
        const skPoint from = first(plain[i]), to = first(all[plain.size() + i]);
        return skPoint(to.x - from.x, to.y - from.y);
    };
    const skPoint offset = moved(0);
    EXPECT_NE(offset.x, 0.0);
    EXPECT_NE(offset.y, 0.0);
    for (std::size_t i = 1; i < plain.size(); ++i) {
        EXPECT_NEAR(moved(i).x, offset.x, 1e-9) << i;
        EXPECT_NEAR(moved(i).y, offset.y, 1e-9) << i;
    }
}

TEST_F(DxfImportTest, TheLayoutLeavesAsDxfThatEzdxfReadsAndThatComesBackTheSame)
{
    add(new skPolyline(0, 1, 0, platform::gdi::RGB(255, 0, 0), {skPoint(0, 0), skPoint(1000, 2000)}));
    add(new skPolyline(0, 0, 0, 0, {skPoint(0, 0), skPoint(3000, 0), skPoint(3000, 1500)}));
    add(new skString(0, 0, skPoint(100, 200), 0, 0, 0, QStringLiteral("会議室"), QStringLiteral("ＭＳ ゴシック"), 250, 0));
    CDxfFile filled;
    FillDxfFromLayout(*document, 1000.0, filled);
    ASSERT_EQ(filled.GetEntities().size(), 3u);
    const auto* line = dynamic_cast<const CDxfLine*>(filled.GetEntities()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_end, (DxfVector{1, 2, 0, 1}));
    EXPECT_EQ(line->GetColor(), 1);
    EXPECT_EQ(line->GetLineType(), QStringLiteral("DASHED"));

    const QString out = path("layout.dxf");
    ASSERT_EQ(ExportDxfFile(*document, out, 1.0), QString());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TESSARO_TEST_DATA "/dxf/ezdxf_probe.py"), QStringLiteral("read"), out});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QJsonObject found = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(found[QStringLiteral("audit_errors")].toInt(-1), 0);
    EXPECT_EQ(found[QStringLiteral("recover_errors")].toInt(-1), 0);
    EXPECT_EQ(found[QStringLiteral("texts")].toArray().first().toString(), QStringLiteral("会議室"));

    // Read back: the same lines where they were.
    const std::vector<skPrimitive*> before = alive();
    ASSERT_TRUE(ImportDxfFile(*document, out, {1.0, false, 0}).imported);
    const std::vector<skPrimitive*> after = alive();
    ASSERT_EQ(after.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        auto* original = dynamic_cast<skPolyline*>(before[std::size_t(i)]);
        auto* back = dynamic_cast<skPolyline*>(after[std::size_t(3 + i)]);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetPointCount(), original->GetPointCount());
        for (int k = 0; k < back->GetPointCount(); ++k) {
            EXPECT_NEAR(back->GetPoint(k).x, original->GetPoint(k).x, 1e-6);
            EXPECT_NEAR(back->GetPoint(k).y, original->GetPoint(k).y, 1e-6);
        }
        EXPECT_EQ(back->m_lineStyle, original->m_lineStyle);
    }
    EXPECT_EQ(dynamic_cast<skString*>(after[5])->m_text, QStringLiteral("会議室"));
    EXPECT_EQ(ExportDxfFile(*document, path("nofolder/x.dxf"), 1.0).contains(QStringLiteral("x.dxf")), true);
    EXPECT_TRUE(ExportDxfFile(*document, out, 0.0).contains(QStringLiteral("倍率")));
}

// Two walls meeting at a corner leave as their merged outline, made again for the export even when
// the layout lost it: six lines round the corner, not each wall's own box.
TEST_F(DxfImportTest, WallsLeaveWithTheirConnectionsMadeAgain)
{
    skWall::Attrs attrs;
    attrs.layer = 2;
    std::vector<skWall*> walls;
    for (const auto& [from, to] : {std::pair{skPoint(0, 0), skPoint(4000, 0)}, std::pair{skPoint(4000, 0), skPoint(4000, 3000)}}) {
        walls.push_back(new skWall(skPolyline(2, 0, 0, 0, std::vector<skPoint>{from, to}), attrs));
        add(walls.back());
    }
    for (skWall* wall : walls)
        wall->DeleteChildren();
    CDxfFile file;
    FillDxfFromLayout(*document, 1.0, file);
    ASSERT_EQ(file.GetEntities().size(), 6u);
    for (const auto& entity : file.GetEntities())
        EXPECT_EQ(entity->GetTypeName(), QStringLiteral("LINE"));
}

TEST_F(DxfImportTest, TheWrittenLayoutIsReadByGdalAndDrawnByLibreCad)
{
    add(new skPolyline(0, 0, 0, 0, {skPoint(0, 0), skPoint(3000, 0), skPoint(3000, 1500)}));
    add(new skString(0, 0, skPoint(100, 200), 0, 0, 0, QStringLiteral("会議室"), QStringLiteral("ＭＳ ゴシック"), 250, 0));
    const QString out = path("gdal.dxf");
    ASSERT_EQ(ExportDxfFile(*document, out, 1.0), QString());

    QProcess ogrinfo;
    ogrinfo.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), out});
    ASSERT_TRUE(ogrinfo.waitForFinished(60000));
    ASSERT_EQ(ogrinfo.exitCode(), 0) << ogrinfo.readAllStandardError().toStdString();
    const QString listing = QString::fromUtf8(ogrinfo.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(QStringLiteral("Feature Count: 2"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("会議室")));

    // LibreCAD writes the PDF beside its input; on a file it cannot read it waits in a dialog,
    // so running out of time is a failure too.
    QProcess librecad;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    librecad.setProcessEnvironment(environment);
    librecad.start(QStringLiteral("librecad"), {QStringLiteral("dxf2pdf"), out});
    ASSERT_TRUE(librecad.waitForStarted(10000)) << "librecad is not installed";
    const bool ended = librecad.waitForFinished(60000);
    if (!ended)
        librecad.kill();
    ASSERT_TRUE(ended) << "librecad did not finish";
    EXPECT_GT(QFileInfo(path("gdal.pdf")).size(), 0);
}
