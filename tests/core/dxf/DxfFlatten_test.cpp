// The drawing expanded into world shapes: placements checked against ezdxf's
// exploded entities, colours and line types resolved, hostile drawings ended.
#include "core/dxf/DxfFlatten.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Runs the drawing through an identity matrix, so the shapes come back in the drawing's own
// coordinates. A failed run marks the test as failed with the flattener's message but does not
// stop it; the shapes handed over until then are still returned. Tests that expect a refusal build
// their own DxfFlattener instead.
std::vector<DxfShape> Flatten(const CDxfFile& file, std::uint64_t budget = DxfFlattener::kDefaultBudget)
{
    std::vector<DxfShape> shapes;
    DxfFlattener flattener(file, skMatrix2D(), budget);
    EXPECT_TRUE(flattener.Run([&shapes](const DxfShape& s) { shapes.push_back(s); })) << flattener.GetError().toStdString();
    return shapes;
}

// Writes each pair as a code line and a value line. Every piece ends in a line break, so the
// results can be joined with + into a longer drawing. The pairs hold bare pointers, so a value
// taken from a temporary QByteArray has to live until the call returns.
QByteArray FlattenDxf(std::initializer_list<std::pair<const char*, const char*>> groups)
{
    QByteArray out;
    for (const auto& [code, value] : groups)
        out += QByteArray(code) + "\n" + QByteArray(value) + "\n";
    return out;
}

// The tolerance holds for each axis on its own, not for the distance, and a difference equal to it
// still passes. A coordinate that is not a number compares false and so is never near.
bool Near(const skPoint& a, double x, double y, double tolerance)
{
    return std::abs(a.x - x) <= tolerance && std::abs(a.y - y) <= tolerance;
}

// Ignores order and extra points: it shows that a point was made, not where in the outline it
// stands. An empty list contains nothing.
bool Contains(const std::vector<skPoint>& points, double x, double y, double tolerance)
{
    return std::any_of(points.begin(), points.end(), [&](const skPoint& p) { return Near(p, x, y, tolerance); });
}

} // namespace

TEST(DxfFlatten, PlacementsMatchEzdxfExplodedEntities)
{
    // Holds the drawing the script writes and is removed with it when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("geometry.dxf"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TESSARO_TEST_DATA "/dxf/ezdxf_probe.py"), QStringLiteral("geometry"), path});
    // A missing interpreter or a script running longer than 60 seconds fails the test here; it is
    // not skipped.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray expected = QJsonDocument::fromJson(python.readAllStandardOutput()).array();

    CDxfFile file;
    ASSERT_TRUE(file.ReadDxfFile(path)) << file.GetError().toStdString();
    const DxfExtents box = file.CalcExtents();
    // Scaled to the larger side of the drawing, since rounding errors grow with the coordinates: a
    // drawing 1000 units wide is allowed 1e-6.
    const double tolerance = 1e-9 * std::max(box.maxX - box.minX, box.maxY - box.minY);
    const std::vector<DxfShape> shapes = Flatten(file);
    // One shape per exploded entity, the polyface mesh giving one per visible edge at the end.
    ASSERT_GE(shapes.size(), std::size_t(expected.size()));
    // Counts the entries really checked, so that a list made up mostly of nulls cannot pass by
    // skipping everything.
    int compared = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A null entry still stands for one shape. Skipping it inside the loop moves the index
        // past that shape too and keeps the later pairs aligned.
        if (expected[i].isNull())
            continue; // a curve ezdxf turns into an ellipse
        const QJsonObject e = expected[i].toObject();
        const DxfShape& shape = shapes[std::size_t(i)];
        const QString type = e[QStringLiteral("type")].toString();
        SCOPED_TRACE(testing::Message() << i << " " << type.toStdString());
        if (type == u"FACES") {
            for (const QJsonValue p : e[QStringLiteral("points")].toArray()) {
                const QJsonArray xy = p.toArray();
                bool found = false;
                // One mesh entry covers several shapes, so a corner may lie on any edge from this
                // index on.
                for (std::size_t k = std::size_t(i); k < shapes.size(); ++k)
                    found = found || Contains(shapes[k].points, xy[0].toDouble(), xy[1].toDouble(), tolerance);
                EXPECT_TRUE(found) << xy[0].toDouble() << "," << xy[1].toDouble();
            }
            // Counting from here to the end works only while the mesh is the last entry; shapes of
            // a later entity would be counted as its edges.
            EXPECT_EQ(shapes.size() - std::size_t(i), 7u); // the visible edges of a square and a triangle
            ++compared;
            continue;
        }
        if (type == u"TEXT") {
            ASSERT_EQ(shape.kind, DxfShape::Text);
            const QJsonArray anchor = e[QStringLiteral("anchor")].toArray();
            EXPECT_TRUE(Near(shape.anchor, anchor[0].toDouble(), anchor[1].toDouble(), tolerance));
            EXPECT_EQ(shape.text, e[QStringLiteral("text")].toString());
            ++compared;
            continue;
        }
        ASSERT_EQ(shape.kind, DxfShape::Line);
        // The flattener may make more points than the script lists, so the listed ones only have
        // to occur among them.
        for (const QJsonValue p : e[QStringLiteral("points")].toArray()) {
            const QJsonArray xy = p.toArray();
            EXPECT_TRUE(Contains(shape.points, xy[0].toDouble(), xy[1].toDouble(), tolerance))
                << xy[0].toDouble() << "," << xy[1].toDouble();
        }
        if (e.contains(QStringLiteral("center"))) {
            const QJsonArray c = e[QStringLiteral("center")].toArray();
            const double r = e[QStringLiteral("radius")].toDouble();
            // Finding the listed points says nothing about the others, so each point made must
            // also lie on the circle.
            for (const skPoint& p : shape.points)
                EXPECT_NEAR(std::hypot(p.x - c[0].toDouble(), p.y - c[1].toDouble()), r, tolerance);
            if (type == u"ARC") {
                // The arc has to begin at the first listed point. An arc run from its other end
                // would pass the checks above and fail here.
                const QJsonArray first = e[QStringLiteral("points")].toArray()[0].toArray();
                EXPECT_TRUE(Near(shape.points.front(), first[0].toDouble(), first[1].toDouble(), tolerance));
            }
        }
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

TEST(DxfFlatten, ColoursAndLineTypesComeFromLayerAndBlock)
{
    const QByteArray bytes =
        FlattenDxf({{"0", "SECTION"}, {"2", "TABLES"}, {"0", "LAYER"}, {"2", "RED"}, {"62", "-1"}, {"6", "DASHED"},
             {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"0", "LINE"},
             {"62", "0"}, {"6", "BYBLOCK"}, {"0", "ENDBLK"}, {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"},
             {"0", "LINE"}, {"8", "RED"}, {"0", "LINE"}, {"8", "RED"}, {"62", "5"}, {"6", "CENTER"},
             {"0", "INSERT"}, {"2", "B"}, {"62", "30"}, {"6", "DOT"}, {"0", "LINE"}, {"8", "NONE"},
             {"0", "ENDSEC"}, {"0", "EOF"}});
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(bytes));
    const std::vector<DxfShape> shapes = Flatten(file);
    ASSERT_EQ(shapes.size(), 4u);
    // In drawing order: a line without its own colour or line type takes both from layer RED,
    // where the colour -1 counts as 1; a line with its own 5 and CENTER keeps them; the block's
    // line with colour 0 and BYBLOCK takes 30 and DOT from its insertion; a line on a layer the
    // table does not have falls back to 7 and CONTINUOUS.
    const std::pair<int, const char*> expected[] = {{1, "DASHED"}, {5, "CENTER"}, {30, "DOT"}, {7, "CONTINUOUS"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shapes[i].color, expected[i].first) << i;
        EXPECT_EQ(shapes[i].lineType, QString::fromUtf8(expected[i].second)) << i;
    }
}

TEST(DxfFlatten, CurvesAndDimensionsWithoutBlocks)
{
    const QByteArray bytes =
        FlattenDxf({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ARC"}, {"40", "1"}, {"50", "1e300"}, {"51", "-1e300"},
             {"0", "ARC"}, {"40", "2"}, {"50", "350"}, {"51", "10"}, {"0", "DIMENSION"}, {"13", "0"}, {"14", "100"},
             {"10", "100"}, {"20", "30"}, {"11", "50"}, {"21", "30"}, {"70", "0"}, {"0", "LWPOLYLINE"},
             {"70", "1"}, {"10", "0"}, {"20", "0"}, {"42", "1"}, {"10", "2"}, {"20", "0"}, {"0", "ENDSEC"}, {"0", "EOF"}});
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(bytes));
    const std::vector<DxfShape> shapes = Flatten(file);
    // Two arcs, four shapes for the dimension and one for the polyline.
    ASSERT_EQ(shapes.size(), 7u);
    EXPECT_LE(shapes[0].points.size(), 66u); // a huge angle keeps within one turn
    // 350 to 10 degrees runs through 0 in four segments.
    EXPECT_EQ(shapes[1].points.size(), 5u);
    // The 20 degrees in four equal steps give 350, 355, 0, 5 and 10, so the middle point lies at
    // angle 0, which is (2, 0) for radius 2.
    EXPECT_TRUE(Contains(shapes[1].points, 2.0, 0.0, 1e-12));
    // The figure: two extension lines, the dimension line, the measured value.
    EXPECT_TRUE(Near(shapes[2].points[1], 0, 30, 1e-12));
    EXPECT_TRUE(Near(shapes[3].points[1], 100, 30, 1e-12));
    EXPECT_EQ(shapes[5].kind, DxfShape::Text);
    // The distance between the measured points at x 0 and x 100, written with six decimals.
    EXPECT_EQ(shapes[5].text, QStringLiteral("100.000000"));
    EXPECT_TRUE(Near(shapes[5].anchor, 50, 30, 1e-12));
    // A closed polyline with a half-turn bulge: a semicircle below the chord, then back along it.
    const auto& ring = shapes[6].points;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. Over the
    // chord (0, 0)-(2, 0) that is radius 1 about (1, 0), and running counterclockwise it passes
    // through (1, -1).
    EXPECT_TRUE(Contains(ring, 1.0, -1.0, 1e-12));
    EXPECT_TRUE(Near(ring.back(), 0, 0, 1e-12));
}

// A flattener that keeps curves hands each arc and circle as the curve that makes, bit for bit,
// the points it would have handed: at the top, turned over by its extrusion, and through a
// scaled and turned insertion; an arc that makes no points is handed as nothing either way.
TEST(DxfFlatten, KeptCurvesMakeTheSamePointsAsSampledOnes)
{
    const QByteArray bytes =
        FlattenDxf({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"0", "CIRCLE"}, {"10", "250"},
             {"20", "250"}, {"40", "100"}, {"0", "ARC"}, {"10", "-3"}, {"40", "7.5"}, {"50", "200"}, {"51", "10"},
             {"0", "ENDBLK"}, {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"},
             {"0", "CIRCLE"}, {"10", "12345.678"}, {"20", "-0.1"}, {"40", "1500.25"},
             {"0", "ARC"}, {"10", "1"}, {"20", "2"}, {"40", "3"}, {"50", "45"}, {"51", "46"},
             {"210", "0"}, {"220", "0"}, {"230", "-1"},
             {"0", "ARC"}, {"40", "-1"}, {"50", "0"}, {"51", "10"},
             {"0", "INSERT"}, {"2", "B"}, {"10", "1e5"}, {"20", "3"}, {"41", "0.5"}, {"42", "-2"}, {"50", "33.3"},
             {"0", "ENDSEC"}, {"0", "EOF"}});
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(bytes));
    // Both flatteners get the same scale and shift, so the kept curves must carry the outer matrix
    // as well as the insertion's.
    const skMatrix2D outer(1000.0, 0.0, 0.0, 1000.0, -7.0, 9.0);
    std::vector<DxfShape> sampled, kept;
    DxfFlattener sampling(file, outer);
    ASSERT_TRUE(sampling.Run([&sampled](const DxfShape& s) { sampled.push_back(s); }));
    DxfFlattener keeping(file, outer);
    keeping.KeepCurves();
    ASSERT_TRUE(keeping.Run([&kept](const DxfShape& s) { kept.push_back(s); }));
    // The circle and the turned-over arc at the top, then the block's circle and arc. The arc of
    // radius -1 gives no shape.
    ASSERT_EQ(kept.size(), 4u);
    ASSERT_EQ(sampled.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i].curve) << i;
        EXPECT_FALSE(sampled[i].curve) << i;
        EXPECT_TRUE(kept[i].points.empty()) << i;
        // Fresh for each curve, because AppendPoints adds to what the vector already holds.
        std::vector<skPoint> made;
        kept[i].curve->AppendPoints(made);
        EXPECT_EQ(kept[i].curve->Count(), made.size()) << i;
        ASSERT_EQ(made.size(), sampled[i].points.size()) << i;
        // Compares bytes, so a difference in the last bit, or 0.0 against -0.0, fails. The sizes
        // are asserted equal first because the length is taken from one side and read from both.
        EXPECT_EQ(std::memcmp(made.data(), sampled[i].points.data(), made.size() * sizeof(skPoint)), 0) << i;
        EXPECT_EQ(kept[i].color, sampled[i].color) << i;
    }
}

TEST(DxfFlatten, HostileBlocksEndWithAMessage)
{
    // Puts the given block definitions and entities into their sections and closes the file, so
    // each case only spells out what differs.
    auto blocksThen = [](const QByteArray& blocks, const QByteArray& entities) {
        return FlattenDxf({{"0", "SECTION"}, {"2", "BLOCKS"}}) + blocks + FlattenDxf({{"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}})
               + entities + FlattenDxf({{"0", "ENDSEC"}, {"0", "EOF"}});
    };
    const QByteArray line = FlattenDxf({{"0", "LINE"}, {"11", "1"}});
    // A cycle through two blocks, cut where it closes.
    {
        CDxfFile file;
        ASSERT_TRUE(file.ReadDxf(blocksThen(FlattenDxf({{"0", "BLOCK"}, {"2", "A"}}) + line + FlattenDxf({{"0", "INSERT"}, {"2", "B"}, {"0", "ENDBLK"},
                                                {"0", "BLOCK"}, {"2", "B"}}) + line
                                                + FlattenDxf({{"0", "INSERT"}, {"2", "A"}, {"0", "ENDBLK"}}),
                                            FlattenDxf({{"0", "INSERT"}, {"2", "A"}}))));
        DxfFlattener flattener(file, skMatrix2D());
        std::size_t count = 0;
        EXPECT_TRUE(flattener.Run([&count](const DxfShape&) { ++count; }));
        // A gives its line, then places B, which gives its own. B's insertion of A would close the
        // cycle and is left out, while the run still succeeds and names A.
        EXPECT_EQ(count, 2u);
        EXPECT_EQ(flattener.GetCutBlocks(), QStringList{QStringLiteral("A")});
    }
    // A 100,000 x 100,000 array and a chain of 1,000 blocks each placing the next twice.
    QByteArray chain;
    // Each block doubles the one after it, so the single line in block 1000 would be drawn 2^1000
    // times, though the file itself stays small.
    for (int i = 0; i < 1000; ++i) {
        const QByteArray next = QByteArray::number(i + 1);
        chain += FlattenDxf({{"0", "BLOCK"}, {"2", QByteArray::number(i).constData()}, {"0", "INSERT"}, {"2", next.constData()},
                      {"0", "INSERT"}, {"2", next.constData()}, {"10", "1"}, {"0", "ENDBLK"}});
    }
    chain += FlattenDxf({{"0", "BLOCK"}, {"2", "1000"}}) + line + FlattenDxf({{"0", "ENDBLK"}});
    const QByteArray cases[] = {
        blocksThen(FlattenDxf({{"0", "BLOCK"}, {"2", "L"}}) + line + FlattenDxf({{"0", "ENDBLK"}}),
                   FlattenDxf({{"0", "INSERT"}, {"2", "L"}, {"70", "100000"}, {"71", "100000"}, {"44", "1"}, {"45", "1"}})),
        blocksThen(chain, FlattenDxf({{"0", "INSERT"}, {"2", "0"}})),
    };
    for (const QByteArray& bytes : cases) {
        CDxfFile file;
        ASSERT_TRUE(file.ReadDxf(bytes));
        // Has to come to an end on these drawings too; the result is not looked at.
        file.CalcExtents();
        DxfFlattener flattener(file, skMatrix2D());
        std::size_t count = 0;
        EXPECT_FALSE(flattener.Run([&count](const DxfShape&) { ++count; }));
        // The refusal comes before the first shape is handed over, so a receiver is not left with
        // part of a drawing.
        EXPECT_EQ(count, 0u);
        EXPECT_TRUE(flattener.GetError().contains(QStringLiteral("ブロック"))) << flattener.GetError().toStdString();
    }
    // An empty block placed 10^10 times makes nothing, at once.
    CDxfFile empty;
    ASSERT_TRUE(empty.ReadDxf(blocksThen(FlattenDxf({{"0", "BLOCK"}, {"2", "E"}, {"0", "ENDBLK"}}),
                                         FlattenDxf({{"0", "INSERT"}, {"2", "E"}, {"70", "100000"}, {"71", "100000"}}))));
    EXPECT_TRUE(Flatten(empty).empty());
}
