/*
 * Checks a box that stores two corners just as they are given and sorts them only when asked for a
 * minimum, maximum or size. ExtendTo and Union, in contrast, rewrite the stored corners in order.
 * The last test sends a box through an archive and back, creating the receiving object from its
 * class name.
 */
#include "core/geometry/CDoubleRect.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void ExpectCorner(const CVector& v, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(v.GetX(), x);
    EXPECT_DOUBLE_EQ(v.GetY(), y);
    EXPECT_DOUBLE_EQ(v.GetZ(), z);
    EXPECT_DOUBLE_EQ(v.GetW(), 1.0);
}

} // namespace

TEST(CDoubleRect, NewBoxIsEmptyAtTheOrigin)
{
    const CDoubleRect box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.Width(), 0.0);
    EXPECT_EQ(box.Height(), 0.0);
    EXPECT_EQ(box.Depth(), 0.0);
}

TEST(CDoubleRect, EmptyMeansCornersWithinTheVectorTolerance)
{
    struct Case {
        CVector corner2;
        bool empty;
    };
    // The difference must be strictly below 0.00001 on all three axes for the box to be empty, so
    // one axis with extent is enough to make it non-empty.
    const Case cases[] = {
        {CVector(0.000005, -0.000009, 0.000001), true},
        {CVector(0.00002, 0, 0), false},
        {CVector(0, 0, 0.00001), false}, // exactly the tolerance apart
        {CVector(0, 0.5, 0), false},     // a line still has extent
    };
    for (const Case& c : cases) {
        CDoubleRect box;
        CVector corner1;
        corner1.SetW(0.0); // w plays no part
        box.Set(corner1, c.corner2);
        EXPECT_EQ(box.IsEmpty(), c.empty) << c.corner2.GetX() << "," << c.corner2.GetY() << "," << c.corner2.GetZ();
    }
}

TEST(CDoubleRect, QueriesNormaliseCornersInAnyOrder)
{
    CDoubleRect box;
    // The corners are reversed in x and z but not in y. Sizes still come out positive, for example
    // a depth of 3 - (-1) = 4.
    box.Set(CVector(5, 1, 3), CVector(2, 4, -1));
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.MinX(), 2.0);
    EXPECT_EQ(box.MaxX(), 5.0);
    EXPECT_EQ(box.MinY(), 1.0);
    EXPECT_EQ(box.MaxY(), 4.0);
    EXPECT_EQ(box.MinZ(), -1.0);
    EXPECT_EQ(box.MaxZ(), 3.0);
    EXPECT_EQ(box.Width(), 3.0);
    EXPECT_EQ(box.Height(), 3.0);
    EXPECT_EQ(box.Depth(), 4.0);
}

TEST(CDoubleRect, GrowingANewBoxKeepsTheOrigin)
{
    // A new box already contains the origin, so growing it to (10, -5, 2) spans 0 to 10, -5 to 0
    // and 0 to 2. To leave the origin out, set the corners first.
    CDoubleRect box;
    box.ExtendTo(CVector(10, -5, 2));
    CVector c1;
    CVector c2;
    box.GetCorner1(c1);
    box.GetCorner2(c2);
    ExpectCorner(c1, 0, -5, 0);
    ExpectCorner(c2, 10, 0, 2);
}

TEST(CDoubleRect, UnionWithInnerBoxOnlyOrdersTheCorners)
{
    CDoubleRect box;
    box.Set(CVector(8, 9, 4), CVector(-2, 1, 0));
    CDoubleRect inner;
    inner.Set(CVector(1, 2, 1), CVector(3, 4, 2));
    box.Union(inner);
    CVector c1;
    CVector c2;
    box.GetCorner1(c1);
    box.GetCorner2(c2);
    ExpectCorner(c1, -2, 1, 0);
    ExpectCorner(c2, 8, 9, 4);

    CDoubleRect copy;
    copy = box;
    copy.GetCorner2(c2);
    ExpectCorner(c2, 8, 9, 4);
}

TEST(CDoubleRect, ArchiveFormIsBothCornersAndCreationByName)
{
    CDoubleRect box;
    box.Set(CVector(1, 2, 3), CVector(4, 5, 6));
    CMemFile file;
    {
        // The archive must be closed before the file's data is looked at, since it may still
        // buffer bytes.
        CArchive ar(&file, CArchive::store);
        box.Serialize(ar);
        ar.Close();
    }
    // Two corners of four doubles make 2 * 4 * 8 = 64 bytes, so w is stored too and no class tag
    // is added.
    EXPECT_EQ(file.GetData().size(), 64);

    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CDoubleRect"));
    ASSERT_TRUE(created);
    // The class check has to stop the test on failure, because the static_cast below relies on it.
    ASSERT_TRUE(created->IsKindOf(RUNTIME_CLASS(CDoubleRect)));
    CMemFile in(file.GetData());
    CArchive ar(&in, CArchive::load);
    created->Serialize(ar);
    auto* back = static_cast<CDoubleRect*>(created.get());
    EXPECT_EQ(back->MinX(), 1.0);
    EXPECT_EQ(back->MaxZ(), 6.0);
    EXPECT_EQ(RUNTIME_CLASS(CDoubleRect)->GetSchemaNumber(), 1);
    EXPECT_TRUE(RUNTIME_CLASS(CDoubleRect)->IsVersionable());
}
