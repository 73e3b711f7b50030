// Part masters filled from part files: the shipped sample catalogue, symbols built from
// definition records, and hostile files.
#include "PartFileFixtures.h"

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "parts/folders/skFolder.h"
#include "parts/master/skPartMaster.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dSymbol.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/resource/ResourceLibrary.h"

#include <QDirIterator>
#include <QFileInfo>

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

using platform::m3d::SymbolDef;

// The macro has to be a string literal, since it is joined with the folder name at compile time.
const QString kData = QStringLiteral(TESSARO_BIN_DIR "/data");

// A missing folder simply adds no files, so the caller must check the count. The list is sorted
// because the directory iterator promises no order, and failures should come in the same sequence
// on each machine.
QStringList SampleFiles()
{
    QStringList files;
    for (const char* root : {"parts", "acssry", "partition"}) {
        QDirIterator it(kData + QLatin1Char('/') + QLatin1String(root), {QStringLiteral("*.m3d")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    return files;
}

// False as soon as one coordinate is NaN or infinite.
bool Finite(const skRect& r)
{
    return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2);
}

class PartMasterFileTest : public parttest::PartFileTest
{
};

TEST_F(PartMasterFileTest, SampleCatalogueFillsEveryMaster)
{
    const QStringList files = SampleFiles();
    // Stops the test here, since with no files the loop would check nothing and the counts after
    // it would fail without naming the cause.
    ASSERT_GE(files.size(), 30) << "the sample catalogue is written at build time into " << kData.toStdString();
    int priced = 0, storing = 0, withWorkArea = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        skPartMaster m(file);
        EXPECT_GT(m.ModelSize(), 1000u);
        EXPECT_FALSE(m.Name1.isEmpty());
        EXPECT_EQ(m.Maker, QStringLiteral("Korvath"));
        EXPECT_GT(m.Width, 0);
        EXPECT_GT(m.Height, 0);
        EXPECT_EQ(m.PlacementKind, 1);
        ASSERT_FALSE(m.Symbols.IsEmpty());
        // The size block's plan box, at the origin, spans the model's plan.
        EXPECT_EQ(m.PlanBox.x1, 0);
        EXPECT_EQ(m.PlanBox.y1, 0);
        EXPECT_NEAR(m.PlanBox.x2, m.Width, 0.5);
        EXPECT_NEAR(m.PlanBox.y2, m.Depth, 0.5);
        skRect bounds;
        m.GetSymbolBounds(bounds);
        EXPECT_GE(bounds.x1, -1);
        EXPECT_LE(bounds.x2, m.Width + 1);
        EXPECT_EQ(m.SolidAreaShapes.GetSize(), 1);
        // The sizes are in millimetres and the area in square metres: 1200 by 700 gives 840000 /
        // 1e6 = 0.84.
        EXPECT_NEAR(m.SolidArea, m.Width * m.Depth / 1e6, 1e-9);
        QString material;
        m.GetDataItem(QStringLiteral("MATERIAL"), nullptr, &material);
        EXPECT_FALSE(material.isEmpty());
        // Each condition adds 0 or 1. Not every sample has a price, storage or a work area, so
        // these are totalled and compared with minimums after the loop instead of being required
        // of each file.
        priced += m.Price != QStringLiteral("0");
        storing += m.AllowedStorage > 0 && m.Data.GetStorageSizeLiter(0) == m.AllowedStorage;
        // Work areas lie in front of the part.
        withWorkArea += !m.WorkAreaShapes.IsEmpty() && m.GetWorkAreaBounds().y2 <= 1;
    }
    EXPECT_GE(priced, 25);
    EXPECT_GE(storing, 8);
    EXPECT_GE(withWorkArea, 10);

    skPartMaster desk(kData + QStringLiteral("/parts/デスク/平机/奥行700/Desk1200x700.m3d"));
    EXPECT_EQ(desk.Name1, QStringLiteral("平机 W1200×D700"));
    // The status line follows the sizes with the Spec field (仕様): it names no size again.
    EXPECT_EQ(desk.Spec, QStringLiteral("パネル脚"));
    EXPECT_EQ(desk.Price, QStringLiteral("48000"));
    EXPECT_EQ(desk.Width, 1200);
    EXPECT_EQ(desk.Depth, 700);
    EXPECT_EQ(desk.Height, 700);
    EXPECT_EQ(desk.Total, 1);
    EXPECT_EQ(desk.WorkAreaShapes.GetSize(), 1);
    EXPECT_GT(desk.BuildOutlineSegments(), 4);

    // The partitions' panels are drawn filled: their fills are divided into faces.
    skPartMaster panel(kData + QStringLiteral("/partition/パネル/布張り/H1600/Partition1200x1600.m3d"));
    const skPartMaster::Fill* fill = nullptr;
    ASSERT_EQ(panel.BuildFillCache(0, &fill), 0);
    EXPECT_EQ(fill->faceCount, 2);
    EXPECT_EQ(fill->faceEnds.back(), 6);
    ASSERT_TRUE(fill->inner && fill->outer);
    // The size is the first index past the symbols and is answered with -1, where a symbol that
    // can be filled gave 0.
    EXPECT_EQ(panel.BuildFillCache(panel.Symbols.GetSize(), &fill), -1);
}

TEST_F(PartMasterFileTest, PropertyReadTouchesNothingButTheCatalogueValues)
{
    skPartMaster m;
    // Unlike loading through the constructor, this call fills in the names, price and sizes but
    // leaves the symbols, areas, storage and model bytes of the fresh master as they were.
    EXPECT_EQ(m.ReadPartFileProperties(kData + QStringLiteral("/parts/収納/ロッカー/個人用/Locker3.m3d")), 1);
    EXPECT_EQ(m.Name1, QStringLiteral("3人用ロッカー"));
    EXPECT_EQ(m.Price, QStringLiteral("58000"));
    EXPECT_EQ(m.Width, 900);
    EXPECT_EQ(m.SizeInfo, QStringLiteral("W900×D530×H1790"));
    EXPECT_TRUE(m.Symbols.IsEmpty() && m.SolidAreaShapes.IsEmpty());
    EXPECT_EQ(m.ModelSize(), 0u);
    EXPECT_EQ(m.AllowedStorage, 0);
    // A file that does not exist is reported by 0, not by an exception.
    EXPECT_EQ(m.ReadPartFileProperties(dir.filePath(QStringLiteral("none.m3d"))), 0);
}

TEST_F(PartMasterFileTest, SampleCatalogueFoldersHaveCaptionsThreeLevelsDeep)
{
    // The library is loaded only where the build has put it; without it the test goes on with the
    // resources already current.
    if (QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
        platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    skFolder root;
    BuildPartsFolderTree(&root, kData + QStringLiteral("/parts"), QStringLiteral("備品"));
    std::vector<skFolder*> nodes;
    root.CollectTree(nodes);
    int deepest = 0;
    for (skFolder* node : nodes) {
        // Counts the steps up to the root, which itself has depth 0. A folder such as デスク/平机/奥行700
        // under the parts folder has depth 3.
        int depth = 0;
        for (const skFolder* up = node->parent; up; up = up->parent)
            ++depth;
        deepest = std::max(deepest, depth);
        // Each folder carries its caption file, which names it as the folder does.
        if (node != &root) {
            // The tree's paths use backslashes, so the name is converted before the file system is
            // asked.
            const QString captionFile = node->GetPath() + QStringLiteral("\\TABNAME.TXT");
            EXPECT_TRUE(QFileInfo::exists(platform::paths::toFileSystemPath(captionFile))) << captionFile.toStdString();
            EXPECT_EQ(node->caption, node->name) << node->GetPath().toStdString();
        }
    }
    EXPECT_EQ(deepest, 3);
    EXPECT_GE(root.CountPartFiles(), 20);
    // The root is a local object, so only the folders below it are freed here. The pointers
    // gathered in nodes must not be used afterwards.
    FreeFolderTree(&root);
    platform::resource::resetCurrentResources();
}

// The leading picture's length field at byte 2 of a file's bytes.
QByteArray WithPictureLength(QByteArray bytes, quint32 length)
{
    // Overwrites bytes 2 to 5, so the array must hold at least six. It is taken by value, and the
    // caller's good bytes stay unchanged for the next case.
    qToLittleEndian<quint32>(length, bytes.data() + 2);
    return bytes;
}

TEST_F(PartMasterFileTest, HostileFilesGiveNoModelBytes)
{
    const QByteArray good = Bytes(path);
    ASSERT_GT(good.size(), 100);
    // Each case breaks the picture length or cuts the file before it is complete. Five bytes end
    // inside the length field, which covers bytes 2 to 5; 0xFFFFFFFF would be -1 if read as
    // signed; and a length of 2 is smaller than the six bytes up to the end of the field.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"five bytes", good.left(5)},
        {"picture as long as the file", WithPictureLength(good, quint32(good.size()))},
        {"picture beyond the file", WithPictureLength(good, quint32(good.size()) + 10)},
        {"picture longer than any file", WithPictureLength(good, 0xFFFFFFFFu)},
        {"picture shorter than its header", WithPictureLength(good, 2)},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("hostile.m3d"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes the buffered bytes, so the load that follows sees the whole case.
        f.close();
        skPartMaster m;
        // Old bytes are put in first to show that a failed load empties them instead of leaving
        // the previous model in place.
        m.ModelBytes = "old";
        EXPECT_FALSE(m.LoadFromPartFile(file)) << c.name;
        EXPECT_EQ(m.ModelSize(), 0u) << c.name;
        EXPECT_TRUE(Finite(m.PlanBox)) << c.name;
    }
    skPartMaster missing;
    EXPECT_FALSE(missing.LoadFromPartFile(dir.filePath(QStringLiteral("none.m3d"))));

    // Without an open document the bytes are read but nothing else.
    fixture.CloseDocument();
    skPartMaster bytesOnly;
    EXPECT_FALSE(bytesOnly.LoadFromPartFile(path));
    // The load answers false although the bytes are there, so false does not imply an empty model.
    EXPECT_GT(bytesOnly.ModelSize(), 0u);
}

TEST_F(PartMasterFileTest, PartWithoutSymbolsHasAnEmptyFinitePlanBox)
{
    skPartMaster m;
    // A stale box of 5 by 5, which ComputeBounds has to replace: with no symbols to measure, the
    // result has no width or height but must still be finite.
    m.PlanBox = skRect(5, 5, 10, 10);
    m.ComputeBounds();
    EXPECT_TRUE(Finite(m.PlanBox));
    EXPECT_EQ(m.PlanBox.x2 - m.PlanBox.x1, 0);
    EXPECT_EQ(m.PlanBox.y2 - m.PlanBox.y1, 0);
    // Moving an empty part must not bring infinite values into the box either.
    m.MoveSymbols(3, 4);
    EXPECT_TRUE(Finite(m.PlanBox));
    // Without area shapes: the work area is the zero box, the solid area the plan box.
    EXPECT_EQ(m.GetWorkAreaBounds().x2, 0);
    m.PlanBox = skRect(0, 0, 30, 40);
    EXPECT_EQ(m.GetSolidAreaBounds().y2, 40);
}

// Definition records as the symbol walk hands them out.
SymbolDef Def(int kind, std::initializer_list<std::pair<int, double>> doubles, std::initializer_list<std::pair<int, int>> bytes,
              int size)
{
    // Starts as zeros, so each field that a test does not list reads as 0.
    QByteArray r(size, '\0');
    // Each pair is an offset and its value. The offset is not checked, so eight bytes from it must
    // fit within size: the arc's last double at 72 exactly fills its 80 bytes.
    for (const auto& [at, v] : doubles) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        // The double goes through an integer of the same bits so that it is stored in
        // little-endian order on any host.
        qToLittleEndian<quint64>(bits, r.data() + at);
    }
    for (const auto& [at, v] : bytes)
        r[at] = char(v);
    return {kind, r};
}

// Overwrites only the count, signed so that negative ones can be tried, and works on a copy, so
// one sound record can serve for several broken ones.
SymbolDef Count(SymbolDef def, int at, qint32 count)
{
    qToLittleEndian<qint32>(count, def.record.data() + at);
    return def;
}

TEST_F(PartMasterFileTest, SymbolRecordsBuildShapesAtTheUnitScale)
{
    using namespace platform::m3d;
    skPartMaster m;
    // The records are read in order. Colour, width, hatch and text height add no shape but apply
    // to the shapes after them, so these nine records give five symbols.
    const std::vector<SymbolDef> defs = {
        Def(SymbolLineColor, {}, {{0, 0x10}, {1, 0x20}, {2, 0x30}}, 3),
        Def(SymbolLineWidth, {{0, 2.9}}, {}, 8),
        symbolLine({{0, 0}, {10, 0}, {10, 5}}, true, true),    // filled: hatch 1 from here on
        Def(SymbolCircle, {{16, 0}, {24, 0}, {40, 20}, {48, 20}}, {{0, 0}}, 64), // a polyline circle
        Def(SymbolArc, {{16, 0}, {24, 0}, {40, 20}, {48, 20}, {64, 0}, {72, 90}}, {{1, 2}}, 80),
        Def(SymbolHatch, {}, {{0, 2}}, 1), // hatch 3
        symbolLine({{0, 0}, {1, 1}, {1, 0}}, true, false),
        Def(SymbolTextHeight, {{0, 0.05}}, {}, 8),
        symbolText(1, 2, "W1200"),
    };
    m.AddSymbols(defs, 10);
    ASSERT_EQ(m.Symbols.GetSize(), 5);
    auto* filled = dynamic_cast<skPolygon*>(m.Symbols[0]);
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->m_hatchStyle, 1);
    // The width 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(filled->m_lineWidth, 2);
    // The three bytes 10, 20, 30 are packed with the first one lowest, hence 0x302010.
    EXPECT_EQ(filled->m_lineColor, 0x302010u);
    // The third point's y of 5 times the unit scale of 10.
    EXPECT_EQ(filled->Points()[2].y, 50);
    auto* circle = dynamic_cast<skPolyline*>(m.Symbols[1]);
    ASSERT_TRUE(circle && !dynamic_cast<skPolygon*>(circle));
    // 32 steps need 33 points, because the last point closes the circle on the first.
    ASSERT_EQ(circle->Points().size(), 33u);
    // The box from 0 to 20 becomes 0 to 200 at scale 10, so the centre is at 100 and the radius is
    // 100. The first point lies at 200, and the last one is back at the centre's height.
    EXPECT_NEAR(circle->Points().front().x, (0 + 20) / 2.0 * 10 + 100, 1e-9);
    EXPECT_NEAR(circle->Points().back().y, 100, 1e-9);
    auto* arc = dynamic_cast<skPolygon*>(m.Symbols[2]);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->Points().size(), 33u); // n = 90 / 360 * 128
    // The hatch set by the filled line still holds here, as the next hatch record comes only after
    // the arc.
    EXPECT_EQ(arc->m_hatchStyle, 1);
    EXPECT_EQ(dynamic_cast<skPolygon*>(m.Symbols[3])->m_hatchStyle, 3);
    auto* text = dynamic_cast<skString*>(m.Symbols[4]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("W1200"));
    // The height of 0.05 becomes 5 by a factor of 100 alone; applying the scale of 10 as well
    // would give 50.
    EXPECT_NEAR(text->m_height, 5, 1e-9); // not scaled by the unit
}

TEST_F(PartMasterFileTest, RecordsWhoseCountsReachPastThemAreSkipped)
{
    using namespace platform::m3d;
    skPartMaster m;
    const SymbolDef line = symbolLine({{0, 0}, {1, 1}}, false, false);
    const SymbolDef text = symbolText(0, 0, "abc");
    // The counts sit at offset 8 in a line and 24 in a text. The circle's 63 bytes are one short
    // of the 64 used in the test above, and the last two records are an empty text and a kind that
    // gives no symbol.
    const std::vector<SymbolDef> hostile = {
        Count(line, 8, 3),          // one point more than the record holds
        Count(line, 8, 0x7FFFFFFF), // a count that would read far beyond
        Count(line, 8, -1),
        Count(text, 24, 100),
        Count(text, 24, -5),
        Def(SymbolFont, {}, {}, 8),  // no room for the name
        Def(SymbolCircle, {}, {}, 63),
        Def(SymbolArc, {{64, 0}, {72, 1e300}}, {}, 80), // an arc of endless turns
        Def(SymbolLineWidth, {{0, 1e300}}, {}, 8),
        line,
        {SymbolText, QByteArray()},
        {99, QByteArray(3, '\0')},
    };
    m.AddSymbols(hostile, 1);
    // Twelve records go in. The size must be certain before the two casts below, which take the
    // symbols by position and do not check their type.
    ASSERT_EQ(m.Symbols.GetSize(), 2); // the arc, and the one sound line
    // A point count worked out from 1e300 degrees would be beyond any memory, so the arc must come
    // out with hardly any points.
    EXPECT_LE(static_cast<skPolyline*>(m.Symbols[0])->Points().size(), 2u);
    // Converting 1e300 to an integer is undefined in C++, so the value has to be tested before it
    // is cast.
    EXPECT_EQ(static_cast<skPolyline*>(m.Symbols[1])->m_lineWidth, 0); // an unusable width draws thin
    // The arc with the huge angle is still among the symbols, and its points must not spoil the
    // box.
    m.ComputeBounds();
    EXPECT_TRUE(Finite(m.PlanBox));
}

} // namespace
