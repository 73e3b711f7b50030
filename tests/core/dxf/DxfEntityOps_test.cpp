// The entities' own matrices and extents, and copies of whole drawings.
#include "core/dxf/DxfEntities.h"

#include "platform/classlib/Exceptions.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectBox(const DxfExtents& box, double minX, double minY, double maxX, double maxY)
{
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(box.minX, minX, 1e-9);
    EXPECT_NEAR(box.minY, minY, 1e-9);
    EXPECT_NEAR(box.maxX, maxX, 1e-9);
    EXPECT_NEAR(box.maxY, maxY, 1e-9);
}

bool ReadSmallDrawing(CDxfFile& file)
{
    return file.ReadDxfFile(QStringLiteral(TESSARO_TEST_DATA "/dxf/small-drawing.dxf"));
}

const CDxfInsert* FirstInsert(const CDxfFile& file)
{
    for (const auto& entity : file.GetEntities()) {
        if (const auto* insert = dynamic_cast<const CDxfInsert*>(entity.get()))
            return insert;
    }
    return nullptr;
}

} // namespace

TEST(DxfEntityOps, InsertExtentsFollowScaleRotationAndMatrix)
{
    CDxfFile file;
    ASSERT_TRUE(ReadSmallDrawing(file));
    auto* insert = const_cast<CDxfInsert*>(FirstInsert(file));
    ASSERT_TRUE(insert && insert->m_block);
    // The block's line (0, 0)-(10, 0), three times as long, turned a quarter, at (100, 20).
    insert->CalcExtents();
    ExpectBox(insert->GetExtents(), 100, 20, 100, 50);

    // The entity's own matrix applies after the placement.
    insert->SetMatrix(skMatrix2D(1, 0, 0, 1, 5, -5));
    insert->CalcExtents();
    ExpectBox(insert->GetExtents(), 105, 15, 105, 45);

    // In an array, the entity's matrix comes first, then the array's.
    CDxfPrimitiveArray list;
    list.push_back(insert->Clone());
    list.SetMatrix(skMatrix2D(2, 0, 0, 2, 0, 0));
    ExpectBox(list.CalcExtents(), 210, 30, 210, 90);
    EXPECT_EQ(list.front()->GetMatrix().tx, 5.0) << "the entity's own matrix is left as it was";

    // Extents are kept while nothing gives new ones: an insertion without a block, an empty list.
    insert->m_block = nullptr;
    insert->CalcExtents();
    ExpectBox(insert->GetExtents(), 105, 15, 105, 45);
    list.clear();
    ExpectBox(list.CalcExtents(), 210, 30, 210, 90);
}

// Files of other programs place a block by "insertion point minus base point": the block's base
// point lands on the insertion point, scaled and turned about it.
TEST(DxfEntityOps, InsertPutsTheBlockBasePointOnTheInsertionPoint)
{
    CDxfFile file;
    ASSERT_TRUE(ReadSmallDrawing(file));
    auto* insert = const_cast<CDxfInsert*>(FirstInsert(file));
    ASSERT_TRUE(insert && insert->m_block);
    // The block's line (0, 0)-(10, 0) with its base point at its far end (10, 0, 0).
    const_cast<CDxfBlock*>(insert->m_block)->m_basePoint = DxfVector{10, 0, 0, 1};
    insert->m_scale = DxfVector{1, 1, 1, 1};
    insert->m_rotation = 0;
    insert->m_insertion = DxfVector{100, 0, 0, 1};
    insert->CalcExtents();
    ExpectBox(insert->GetExtents(), 90, 0, 100, 0);
    // Three times as long and turned a quarter about the base point at (100, 20).
    insert->m_scale = DxfVector{3, 3, 1, 1};
    insert->m_rotation = 90;
    insert->m_insertion = DxfVector{100, 20, 0, 1};
    insert->CalcExtents();
    ExpectBox(insert->GetExtents(), 100, -10, 100, 20);
}

// The cells of a turned array insertion lie along the turned block's axes, as ezdxf and LibreCAD
// lay them out: drawings from other programs depend on it, so the offsets turn with the insertion.
TEST(DxfEntityOps, ArrayOffsetsTurnWithTheInsertionAsOtherReadersLayThemOut)
{
    CDxfInsert insert;
    insert.m_insertion = DxfVector{100, 0, 0, 1};
    insert.m_rotation = 90;
    insert.m_columnCount = 3;
    insert.m_rowCount = 2;
    insert.m_columnSpacing = 5;
    insert.m_rowSpacing = 2;
    const struct
    {
        int column, row;
        skPoint at;
    } cells[] = {{0, 0, {100, 0}}, {1, 0, {100, 5}}, {2, 1, {98, 10}}};
    for (const auto& cell : cells) {
        skPoint p;
        insert.CellPlacement(cell.column, cell.row).TransformPoint(p, skPoint(0, 0));
        EXPECT_NEAR(p.x, cell.at.x, 1e-9) << cell.column << "," << cell.row;
        EXPECT_NEAR(p.y, cell.at.y, 1e-9) << cell.column << "," << cell.row;
    }
}

TEST(DxfEntityOps, FileMatrixAppliesToItsExtents)
{
    CDxfFile file;
    ASSERT_TRUE(ReadSmallDrawing(file));
    const DxfExtents plain = file.CalcExtents();
    skMatrix2D turn;
    turn.Rotate(std::numbers::pi);
    file.SetMatrix(turn);
    file.CalcExtents();
    ExpectBox(file.GetExtents(), -plain.maxX, -plain.maxY, -plain.minX, -plain.minY);
}

TEST(DxfEntityOps, AssignCopiesTheDrawingDeeplyWithItsOwnBlocks)
{
    auto original = std::make_unique<CDxfFile>();
    ASSERT_TRUE(ReadSmallDrawing(*original));
    original->SetMatrix(skMatrix2D(1, 0, 0, 1, 7, 0));
    original->CalcExtents();
    const QByteArray text = original->WriteDxf();

    CDxfFile copy;
    copy.Assign(*original);
    copy.Assign(copy); // itself: nothing changes
    EXPECT_EQ(copy.WriteDxf(), text);
    EXPECT_EQ(copy.GetMatrix().tx, 7.0);
    EXPECT_EQ(copy.GetExtents(), original->GetExtents());
    ASSERT_EQ(copy.GetBlocks().size(), 1u);
    const CDxfInsert* insert = FirstInsert(copy);
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->m_block, copy.GetBlocks().front().get()) << "linked to the copy's block, not the original's";
    EXPECT_NE(copy.GetEntities().front().get(), original->GetEntities().front().get());

    // The copy stands on its own once the original is gone.
    const DxfExtents before = original->CalcExtents();
    original.reset();
    EXPECT_EQ(copy.CalcExtents(), before);
    EXPECT_EQ(copy.WriteDxf(), text);
}

TEST(DxfEntityOps, AssignOfAnEntityTakesTheCommonAttributesOnly)
{
    CDxfLine line;
    line.SetLayer(QStringLiteral("壁"));
    line.SetColor(3);
    line.SetLineType(QStringLiteral("DASHED"));
    line.SetMatrix(skMatrix2D(1, 0, 0, 1, 2, 3));
    line.SetEndPoint({10, 0, 0, 1});
    line.CalcExtents();
    CDxfCircle circle;
    circle.SetRadius(4);
    circle.Assign(line);
    EXPECT_EQ(circle.GetLayer(), QStringLiteral("壁"));
    EXPECT_EQ(circle.GetColor(), 3);
    EXPECT_EQ(circle.GetLineType(), QStringLiteral("DASHED"));
    EXPECT_EQ(circle.GetMatrix().ty, 3.0);
    EXPECT_EQ(circle.GetExtents(), line.GetExtents());
    EXPECT_EQ(circle.m_radius, 4.0);
}

TEST(DxfEntityOps, ArchiveKeepsTheDrawingWithItsClassesAndLinks)
{
    CDxfFile file;
    ASSERT_TRUE(ReadSmallDrawing(file));
    // Fields the DXF text does not show: a matrix, a bulge, a light-weight polyline's class, layers.
    file.SetMatrix(skMatrix2D(0, 1, -1, 0, 3, 4));
    CDxfPrimitive& first = *file.GetEntities().front();
    first.SetMatrix(skMatrix2D(2, 0, 0, 2, 0, 0));
    file.CalcExtents();
    const QByteArray bytes = stored([&](CArchive& ar) { file.Serialize(ar); });

    CDxfFile loaded;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.WriteDxf(), file.WriteDxf());
    EXPECT_EQ(loaded.GetMatrix().m2, -1.0);
    EXPECT_EQ(loaded.GetEntities().front()->GetMatrix().m0, 2.0);
    EXPECT_EQ(loaded.GetExtents(), file.GetExtents());
    EXPECT_EQ(loaded.CalcExtents(), file.CalcExtents());
    ASSERT_EQ(loaded.GetEntities().size(), file.GetEntities().size());
    for (std::size_t i = 0; i < file.GetEntities().size(); ++i) {
        const CDxfPrimitive& read = *loaded.GetEntities()[i];
        const CDxfPrimitive& written = *file.GetEntities()[i];
        EXPECT_EQ(typeid(read), typeid(written)) << i;
    }
    const CDxfInsert* insert = FirstInsert(loaded);
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->m_block, loaded.GetBlocks().front().get());
}

TEST(DxfEntityOps, ArchiveCutShortOrOfAnotherClassIsRefused)
{
    CDxfFile file;
    ASSERT_TRUE(ReadSmallDrawing(file));
    const QByteArray bytes = stored([&](CArchive& ar) { file.Serialize(ar); });
    CDxfFile cut;
    EXPECT_THROW(unarchived(bytes.left(bytes.size() / 2), [&](CArchive& ar) { cut.Serialize(ar); }), CArchiveException);

    // A vertex where the blocks stand.
    CDxfVertex vertex;
    const QByteArray wrong = stored([&](CArchive& ar) {
        for (int i = 0; i < 16; ++i)
            ar << (i % 5 == 0 ? 1.0 : 0.0);
        for (int i = 0; i < 8; ++i)
            ar << 0.0;
        ar.WriteCount(1);
        ar.WriteObject(&vertex);
    });
    CDxfFile other;
    EXPECT_THROW(unarchived(wrong, [&](CArchive& ar) { other.Serialize(ar); }), CArchiveException);
}
