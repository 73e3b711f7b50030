/*
 * One small model file is loaded several times into a recording engine as the pieces of a cabinet,
 * and WriteWizardSymbol and WritePropertyBlock derive the plan symbol, plan box and properties
 * from them. The pieces have to be both in the engine and in the config before these calls, and
 * the blocks are read back from the engine or from a saved file after them. Further tests feed
 * stored property blocks and polyline records, some cut short or with wild numbers, straight to
 * their readers.
 */
#include "Wizerd/Carvelle/CabinetSymbol.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/classlib/MemArchive.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dSymbol.h"
#include "CarvelleFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace carvelle;
namespace e3d = platform::engine3d;
namespace m3d = platform::m3d;

namespace {

// A piece 600 wide, 450 deep and 700 high whose plan symbol holds a closed
// rectangle, a horizontal line, a diagonal line and a three-point line.
QByteArray pieceFile()
{
    // The order of the four outlines matters: the symbol test picks them out by index. Depth runs
    // from -450 at one edge to 0 at the other, so the written symbol has to shift it.
    m3d::M3dModel model;
    const int material = m3d::addMaterial(model, QStringLiteral("face"), 0x996633);
    m3d::addBox(model, QStringLiteral("Body"), -1, {0, -450, 0}, {600, 0, 700}, material);
    model.symbols = {m3d::symbolLine({{0, -450}, {600, -450}, {600, 0}, {0, 0}}, true, false),
                     m3d::symbolLine({{0, -225}, {600, -225}}, false, false),
                     m3d::symbolLine({{0, -450}, {600, 0}}, false, false),
                     m3d::symbolLine({{0, 0}, {300, -100}, {600, 0}}, false, false)};
    return m3d::writeModelFile(model);
}

class CabinetSymbolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is installed before any piece is placed, since the symbol functions reach it
        // through the global pointer.
        SetWizardEngine(&m_engine);
        m_piece = m_dir.filePath(QStringLiteral("piece.m3d"));
        ASSERT_TRUE(carvelletest::writeFile(m_piece, pieceFile()));
    }
    void TearDown() override { SetWizardEngine(nullptr); }

    // Puts the piece into the engine and the config at the same spot; the two must agree. Here y
    // is the height, so it goes into the third coordinate of the engine's position. freeTop is
    // given by hand, because no stacking code runs in these tests.
    void place(double x, double y, int freeTop)
    {
        auto part = std::make_unique<PlacedPart>();
        part->modelPath = m_piece;
        part->objectHandle = m_engine.EngineLoadModelFile(e3d::kTop, m_piece, nullptr);
        e3d::Placement placement;
        // The loaded placement is read first so that only its position changes.
        m_engine.EngineGetPlacement(part->objectHandle, placement);
        placement.position = {float(x), 0.0f, float(y)};
        m_engine.EnginePlaceModel(part->objectHandle, placement);
        part->position = {x, y};
        part->size = {600, 700};
        part->freeTop = freeTop;
        m_config.placedParts.push_back(std::move(part));
    }
    m3d::M3dContainer save()
    {
        // The name is fixed because the symbol test opens the same file again through the SDK
        // call.
        const QString path = m_dir.filePath(QStringLiteral("cabinet.m3d"));
        EXPECT_EQ(m_engine.EngineSaveScene(path, "", 0), e3d::kOk);
        QFile file(path);
        m3d::M3dContainer saved;
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(m3d::parseM3dFile(file.readAll(), saved), m3d::M3dError::None);
        return saved;
    }

    QTemporaryDir m_dir;
    QString m_piece;
    e3d::RecordingEngine m_engine;
    CabinetConfig m_config;
};

// The points of one outline, in the order they are stored.
struct Lins
{
    std::vector<QPointF> points;
};

// The LINS records of a plan symbol block, after checking the records before them.
std::vector<Lins> linsRecords(const QByteArray &block, double &width, double &depth)
{
    std::vector<Lins> lines;
    // Each record is a four-byte tag, a 32-bit length and that many bytes of content. The leading
    // MSYM record passes as an ordinary one: 4 + 4 + 8 = 16 bytes.
    m3d::ByteReader r(block);
    while (r.ok() && r.remaining() > 0) {
        const QByteArray tag = block.mid(r.pos(), 4);
        r.skip(4);
        const quint32 length = r.u32();
        // Taken right after the length is read, so it marks the record's end however much of the
        // content is read below.
        const qsizetype end = r.pos() + qsizetype(length);
        if (tag == "SYMB") {
            // One integer and two doubles stand before the width and depth. Without a SYMB record
            // both results keep the caller's values.
            r.u32();
            r.f64();
            r.f64();
            width = r.f64();
            depth = r.f64();
        } else if (tag == "LINS") {
            EXPECT_EQ(r.u8(), 1);
            Lins lins;
            const quint32 count = r.u32();
            for (quint32 i = 0; i < count; ++i) {
                // A point takes 17 bytes: two doubles and a byte that is zero here.
                const double x = r.f64();
                const double y = r.f64();
                EXPECT_EQ(r.u8(), 0);
                lins.points.emplace_back(x, y);
            }
            lines.push_back(lins);
        }
        EXPECT_TRUE(r.ok());
        // Continues from the record's end, which also steps over tags that are not handled.
        m3d::ByteReader skip(block, end);
        r = skip;
    }
    return lines;
}

TEST_F(CabinetSymbolTest, ThreePiecesGiveTheirOutlinesWithThoseUnderAnotherPieceThinnedOut)
{
    // The pieces span 1200 in width and 1400 in height, but only 450 in depth, as the upper one
    // adds nothing to the plan.
    place(0, 0, 0);     // a base with a piece on it
    place(0, 700, 1);   // that piece
    place(600, 0, 1);   // a piece beside the base
    // Both calls leave their blocks in the engine's scene, so they have to come before save.
    WriteWizardSymbol(m_config);
    WritePropertyBlock(QStringLiteral("Desk"));
    const m3d::M3dContainer saved = save();

    const QByteArray symbol = saved.blocks.at({-1, 1});
    // The length is given because the bytes contain zeros, at which a plain string would end.
    const QByteArray head = QByteArray("MSYM\x08\0\0\0\x03\0\0\0\x01\0\0\0", 16);
    EXPECT_EQ(symbol.left(16), head);
    std::vector<m3d::SymbolDef> defs;
    EXPECT_TRUE(m3d::parseSymbolBlock(symbol, defs)); // the program's own reader takes it
    double width = 0;
    double depth = 0;
    const auto lines = linsRecords(symbol, width, depth);
    EXPECT_EQ(width, 1200.0);
    EXPECT_EQ(depth, 450.0);
    // Free tops first (four outlines each), then the base: its horizontal line and
    // three-point line only.
    ASSERT_EQ(lines.size(), 10u);
    // Two free pieces with four outlines each fill 0 to 7. The covered base adds its last two,
    // having lost its rectangle and its diagonal.
    EXPECT_EQ(lines[8].points.size(), 2u);
    EXPECT_EQ(lines[9].points.size(), 3u);
    // Each piece's outline stands where the piece stands, measured from the cabinet's lowest
    // corner: the whole symbol lies in the plan box, where the main program picks the part.
    EXPECT_EQ(lines[8].points[0], QPointF(0, 225));
    // The second free piece's rectangle starts at (0, -450) in the model; moved by 600 in width
    // and 450 in depth it starts at (600, 0). The base's line at -225 comes to 225 in the same
    // way.
    EXPECT_EQ(lines[4].points[0], QPointF(600, 0));
    for (const Lins &line : lines)
        for (const QPointF &p : line.points) {
            EXPECT_GE(p.x(), 0.0);
            EXPECT_LE(p.x(), width);
            EXPECT_GE(p.y(), 0.0);
            EXPECT_LE(p.y(), depth);
        }

    const QByteArray planBox = saved.blocks.at({-1, 107});
    // One 32-bit integer and eight doubles: 4 + 8 * 8 = 68.
    ASSERT_EQ(planBox.size(), 68);
    m3d::ByteReader box(planBox);
    EXPECT_EQ(box.u32(), 0u);
    EXPECT_EQ(box.f64(), 0.0);
    EXPECT_EQ(box.f64(), 0.0);
    EXPECT_EQ(box.f64(), 1200.0);
    EXPECT_EQ(box.f64(), 450.0);
    EXPECT_DOUBLE_EQ(box.f64(), 1.2 * 0.45); // the solid area, in square metres

    const PartProperties properties = ReadPartProperties(saved.blocks.at({-1, 101}));
    EXPECT_EQ(properties.version, 2u);
    EXPECT_EQ(properties.texts[3], QStringLiteral("Desk"));
    // Only the text at index 3 was given, so the others must be stored empty.
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8})
        EXPECT_TRUE(properties.texts[i].isEmpty());

    CCWSDKApi api;
    Mmt_PartsDefInfo info;
    ASSERT_EQ(api.Mmi_GetPartsDefInfo(m_dir.filePath(QStringLiteral("cabinet.m3d")), -1, &info), 0);
    EXPECT_EQ(info.symbolCode, -1);
    EXPECT_FLOAT_EQ(info.boundary[1].x - info.boundary[0].x, 1200.0f);
    // Height is the z extent: two pieces of 700 on top of each other.
    EXPECT_FLOAT_EQ(info.boundary[1].z - info.boundary[0].z, 1400.0f);
    // Reading the pieces' symbols left no model behind.
    EXPECT_EQ(m_engine.EngineGetChildCount(e3d::kTop), 3);
}

TEST_F(CabinetSymbolTest, AStoredPlanBoxKeepsItsOriginAndAreas)
{
    place(0, 0, 1);
    // A block of 4 + 64 + 12 = 80 bytes with its own origin at 100, 200 and four areas. It is
    // stored before WriteWizardSymbol runs, because that call has to start from it.
    m3d::ByteWriter stored;
    stored.u32(5);
    for (double v : {100.0, 200.0, 0.0, 0.0, 1.5, 2.5, 3.5, 4.5})
        stored.f64(v);
    stored.zeros(12); // a longer block gives its first 68 bytes
    m_engine.EngineSetSceneBlock(-1, kPlanBoxBlock, stored.data());
    WriteWizardSymbol(m_config);
    QByteArray box;
    ASSERT_EQ(m_engine.EngineGetSceneBlock(-1, kPlanBoxBlock, box), 68);
    m3d::ByteReader r(box);
    EXPECT_EQ(r.u32(), 5u);
    // Only the far corner is recalculated, counted from the kept origin: 100 + 600 = 700 and 200 +
    // 450 = 650.
    for (double v : {100.0, 200.0, 700.0, 650.0, 1.5, 2.5, 3.5, 4.5})
        EXPECT_EQ(r.f64(), v);
}

TEST(PartProperties, StoredBlocksKeepTheirVersionAndFieldsWithOnlyName1Replaced)
{
    struct Case {
        quint32 version;
    };
    // Later versions carry more fields: sizeInfo from 2, watt from 3 and total from 4. A field is
    // filled only where its version stores it, since otherwise it would not survive the round
    // trip.
    for (quint32 version : {1u, 2u, 3u, 4u}) {
        PartProperties stored;
        stored.version = version;
        stored.first = 7;
        stored.texts[0] = QStringLiteral(u"収納");
        stored.texts[3] = QStringLiteral("Old");
        stored.numbers[3] = 12000;
        stored.kind = 3;
        stored.sizeInfo = version > 1 ? QStringLiteral("W600") : QString();
        stored.watt = version > 2 ? 40.0 : 0.0;
        stored.total = version > 3 ? 9 : 0;
        PartProperties read = ReadPartProperties(WritePartProperties(stored));
        EXPECT_EQ(read.version, version);
        EXPECT_EQ(read.texts[0], stored.texts[0]);
        EXPECT_EQ(read.sizeInfo, stored.sizeInfo);
        EXPECT_EQ(read.watt, stored.watt);
        EXPECT_EQ(read.total, stored.total);
        EXPECT_EQ(read.numbers[3], 12000.0);
    }
    // A block that ends early keeps what could be read.
    PartProperties full;
    full.texts[0] = QStringLiteral("Class");
    full.texts[4] = QStringLiteral("Name2");
    const QByteArray bytes = WritePartProperties(full);
    // Three integers take 12 bytes and "Class" six with its length byte, ending at 18. The cut at
    // 20 therefore keeps the first text and falls before the fifth.
    const PartProperties cut = ReadPartProperties(bytes.left(20));
    EXPECT_EQ(cut.texts[0], QStringLiteral("Class"));
    EXPECT_TRUE(cut.texts[4].isEmpty());
    // Wide archive strings are read too.
    const QByteArray wide = StoreToBytes([](CArchive &ar) {
        // Three integers precede the first text, as in the stored form.
        ar << quint32(2) << quint32(0) << quint32(0) << QStringLiteral(u"ワイド");
    });
    EXPECT_EQ(ReadPartProperties(wide).texts[0], QStringLiteral(u"ワイド"));
}

TEST(PolylineRecords, PointCountsAreCheckedAgainstTheRecord)
{
    // Fractions on both sides of zero show that coordinates are cut and not rounded: 0.9 and -0.9
    // both become 0.
    const m3d::SymbolDef line = m3d::symbolLine({{0.9, -0.9}, {10, 0}}, true, false);
    PartOutline outline;
    ASSERT_TRUE(ReadPolylineRecord(line.record, outline));
    EXPECT_EQ(outline.points, (std::vector<QPoint>{{0, 0}, {10, 0}})); // truncated toward zero
    EXPECT_EQ(outline.flags[0], 1);
    // A point count to write into the record, the length to cut it to, and whether it should still
    // be read.
    struct Case {
        quint32 count;
        qsizetype length;
        bool read;
    };
    // With no points 16 bytes are enough, but one point more than the record holds is refused. So
    // is the largest 32-bit count, which must not wrap around to a small size.
    const Case cases[] = {{2, line.record.size(), true}, {3, line.record.size(), false},
                          {0xFFFFFFFF, line.record.size(), false}, {2, 40, false}, {0, 16, true}, {0, 10, false}};
    for (const Case &c : cases) {
        QByteArray record = line.record.left(c.length);
        // The count lies in bytes 8 to 11, so a record of 10 bytes has no room for it and is
        // tested as cut.
        if (record.size() >= 12)
            qToLittleEndian<quint32>(c.count, record.data() + 8);
        EXPECT_EQ(ReadPolylineRecord(record, outline), c.read) << c.count << " " << c.length;
    }

    // A coordinate that is no number or past the integers leaves the outline out, as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // 2147483648 is the first whole number past the largest int.
    for (const double wild : {nan, inf, -inf, 1e300, -1e300, 2147483648.0}) {
        PartOutline kept;
        ASSERT_TRUE(ReadPolylineRecord(line.record, kept));
        EXPECT_FALSE(ReadPolylineRecord(m3d::symbolLine({{0, 0}, {wild, 5}}, true, false).record, kept)) << wild;
        EXPECT_FALSE(ReadPolylineRecord(m3d::symbolLine({{3, wild}, {1, 5}}, true, false).record, kept)) << wild;
        // The bad value sits in the second point of one record and the first of the other. Points
        // read before it must not show up in the outline either.
        EXPECT_EQ(kept.points, (std::vector<QPoint>{{0, 0}, {10, 0}})) << wild;
    }
    // Both values lie outside the int range only by their fraction, and cutting it off brings them
    // onto the lowest and highest int, so they are accepted.
    ASSERT_TRUE(ReadPolylineRecord(m3d::symbolLine({{-2147483648.5, 2147483647.9}, {0, 0}}, true, false).record, outline));
    EXPECT_EQ(outline.points.front(), QPoint(-2147483647 - 1, 2147483647));
}

} // namespace
