// Circles: position-only geometry, both stored forms (circles stay circles
// through the document image, under the pick point's word or the old "Circle"),
// drawing and the shape block.
#include "elements/ElementFixture.h"

#include "core/pickpoint/skPickPoint.h"
#include "core/skDataList.h"
#include "elements/circle/skCircle.h"
#include "platform/classlib/Exceptions.h"

#include <memory>

using namespace elementtest;
using platform::gdi::Op;
using platform::gdi::RGB;

namespace {

// Checks a circle's geometry, its archive and storage forms, its drawing and its shape block
// against fixed results. Fill gives the circles their common values, so the same five doubles
// (100, 50, 7, 40, 20) are expected wherever one is written. SetUp fills the fixture's circle anew
// for each test, so changes such as scaling or selecting do not carry over. Values are read back
// into fresh objects, which shows that they come from the stored bytes.
class CircleTest : public ElementTest
{
protected:
    void SetUp() override { Fill(circle); }
    // Static and returning its argument, so that a newly allocated circle can be filled and passed
    // on in one expression.
    static skCircle& Fill(skCircle& c)
    {
        c.m_layer = 4;
        c.m_x = 100;
        c.m_y = 50;
        c.m_third = 7;
        c.m_width = 40;
        c.m_height = 20;
        return c;
    }
    skCircle circle;
};

} // namespace

TEST_F(CircleTest, GeometryMovesOnlyTheCentreAndBoundsAreTheCentre)
{
    // The centre goes from (100, 50) to (200, 100) while the size stays 40 by 20. The bounds
    // shrink to that one point, with both corners at (200, 100).
    circle.Scale(2);
    EXPECT_DOUBLE_EQ(circle.m_x, 200);
    EXPECT_DOUBLE_EQ(circle.m_y, 100);
    EXPECT_DOUBLE_EQ(circle.m_width, 40);
    EXPECT_DOUBLE_EQ(circle.m_height, 20);
    EXPECT_EQ(edges(circle.m_bounds), (Edges{200, 100, 200, 100}));

    // Seen from the pivot (200, 0) the centre lies at (0, 100); a quarter turn takes it to (-100,
    // 0), which is (100, 0) again in plan. The cosine of M_PI / 2 is not exactly zero in doubles,
    // hence the tolerance.
    circle.RotateAtXY(M_PI / 2, 200, 0);
    EXPECT_NEAR(circle.m_x, 100, 1e-9);
    EXPECT_NEAR(circle.m_y, 0, 1e-9);
    circle.FlipX();
    circle.DivideBy(0); // nothing
    EXPECT_NEAR(circle.m_x, -100, 1e-9);

    // A rectangle selection must hold the centre to take the circle.
    EXPECT_FALSE(circle.m_bounds.Intersects(skRect(-95, -10, 0, 10)));

    // The caller owns the clone. It keeps the width but starts with a third value of 0 instead of
    // the 7 set in Fill.
    std::unique_ptr<skPrimitive> copy(circle.Clone());
    auto& c = dynamic_cast<skCircle&>(*copy);
    EXPECT_EQ(c.m_third, 0.0);
    EXPECT_EQ(c.m_width, 40.0);
    EXPECT_EQ(c.GetKindMask(), 0x800000u);
    EXPECT_EQ(c.GetKindId(), 26u);
}

TEST_F(CircleTest, ArchiveHoldsTheFiveValuesAndPassesErrorsOn)
{
    const QByteArray bytes = archived(circle);
    EXPECT_EQ(bytes, doubles({100, 50, 7, 40, 20}));
    skCircle loaded;
    EXPECT_TRUE(fromArchive(bytes, loaded));
    EXPECT_EQ(loaded.m_x, 100.0);
    EXPECT_EQ(loaded.m_third, 7.0);
    EXPECT_EQ(loaded.m_height, 20.0);

    skCircle cut;
    // Five doubles take 40 bytes. With 30 the first three are whole and the fourth has only 6 of
    // its 8 bytes, so reading must end in the archive's exception.
    EXPECT_THROW(fromArchive(bytes.left(30), cut), CArchiveException);
}

TEST_F(CircleTest, DocumentImageStoresCirclesUnderThePickPointWordAndBringsThemBackAsCircles)
{
    modeltest::Image image;
    skDataList list;
    list.AddTailObject(&Fill(*new skCircle));
    list.AddTailObject(new skPickPoint(0, 4, 30, 40));
    ASSERT_TRUE(list.LoadSaveOle(image.cs, true, -1));

    // The pick point's names, the five values in its stream.
    ASSERT_TRUE(image.cs.OpenStorage(u"DataList"));
    ASSERT_TRUE(image.cs.OpenStorage(u"Data.0"));
    EXPECT_EQ(image.Elements(), QStringList{"PickPoint/"});
    EXPECT_EQ(streamBytes(image, "PickPoint", "PickPoint"), doubles({100, 50, 7, 40, 20}));
    // Two storages were opened above, so two are left before the image is reopened.
    image.cs.LeaveStorage();
    image.cs.LeaveStorage();

    // Back as a circle beside the pick point, which stays a pick point.
    image.Reopen();
    skDataList loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    ASSERT_EQ(loaded.GetCount(), 2);
    auto* back = dynamic_cast<skCircle*>(loaded.GetObjects().GetHead());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_layer, 4);
    EXPECT_EQ(back->m_x, 100.0);
    EXPECT_EQ(back->m_third, 7.0);
    EXPECT_EQ(back->m_width, 40.0);
    auto* point = dynamic_cast<skPickPoint*>(loaded.GetObjects().GetTail());
    ASSERT_NE(point, nullptr);
    // A cast to skPickPoint also succeeds for derived classes, so the failed cast to skCircle is
    // what proves that this one did not turn into a circle.
    EXPECT_EQ(dynamic_cast<skCircle*>(loaded.GetObjects().GetTail()), nullptr);
    EXPECT_EQ(point->m_x, 30.0);
}

TEST_F(CircleTest, ACircleWrittenUnderTheOldWordStillReads)
{
    modeltest::Image image;
    // The storage is built by hand because saving a circle uses the pick point's word. The storage
    // and the stream inside it carry the same name, and the stream has the same five values as the
    // newer form.
    ASSERT_TRUE(image.cs.CreateStorage(u"Circle"));
    image.cs.CreateStream(u"Circle");
    const QByteArray values = doubles({100, 50, 7, 40, 20});
    image.cs.m_stream->Write(values.constData(), values.size());
    image.cs.LeaveStorage();
    image.Reopen();
    skCircle loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(loaded.m_x, 100.0);
    EXPECT_EQ(loaded.m_height, 20.0);
}

TEST_F(CircleTest, StorageStreamCutShortLeavesTheCircleAlone)
{
    modeltest::Image image;
    // The index passed to LoadSaveOle is part of the name: loading with 2 looks for PickPoint.2,
    // whereas -1 goes with a name without a number.
    ASSERT_TRUE(image.cs.CreateStorage(u"PickPoint.2"));
    image.cs.CreateStream(u"PickPoint.2");
    // 24 bytes are three of the five doubles. The temporary array lives until the end of the
    // statement, so its pointer is valid during Write.
    image.cs.m_stream->Write(doubles({1, 2, 3}).constData(), 24);
    image.cs.LeaveStorage();
    image.Reopen();
    skCircle loaded;
    EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 2));
    // x stays 0 although a complete 1 was in the stream, so a short stream is not taken over in
    // part.
    EXPECT_EQ(loaded.m_x, 0.0);
    EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 5)); // missing: still success
}

TEST_F(CircleTest, DrawsTheEllipseBoxWithThePenOfTheStyle)
{
    const ViewTransform view{10, 20, 2, 0};
    struct Case
    {
        int style;
        bool selected, primary;
        platform::gdi::Pen pen;
    };
    // A pen unlike the others in the table, so it can be recognised both when the circle is drawn
    // with it and when it has to be back in place afterwards.
    const platform::gdi::Pen own = platform::gdi::Pen::Create(platform::gdi::PS_DASH, 0, RGB(1, 2, 3));
    const Case cases[] = {
        {0, false, false, platform::gdi::Pen::Black()},
        {3, false, false, platform::gdi::Pen::Create(platform::gdi::PS_GEOMETRIC, 3, RGB(0, 0, 255))},
        {2, true, true, platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, RGB(0, 0, 255))},
        {2, true, false, platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, RGB(0, 255, 0))},
        {2, false, false, own},
    };
    for (const Case& c : cases) {
        // The rows share one circle, so the selection of the previous row is cleared first.
        // Primary is tested before selected because the primary row sets both flags.
        circle.Deselect();
        if (c.primary)
            circle.SelectPrimary();
        else if (c.selected)
            circle.Select();
        platform::gdi::RecordingDC dc;
        dc.SelectPen(own);
        circle.Draw(view, dc, 0, c.style, nullptr, -1);
        const auto calls = dc.CallsOf(Op::Ellipse);
        ASSERT_EQ(calls.size(), 1u);
        // x from 80 to 120, y from 40 to 60, less the origin, halved and truncated.
        EXPECT_EQ(calls[0].rect, (platform::gdi::Rect{35, 10, 55, 20})) << c.style;
        // The first check looks at the pen in force during the ellipse call, the second at the pen
        // left selected once Draw has returned.
        EXPECT_EQ(calls[0].state.pen, c.pen) << c.style;
        EXPECT_EQ(dc.State().pen, own);
    }
}

TEST_F(CircleTest, ShapeBlockIsOneClosedFilledLineChunkWithoutPoints)
{
    // The leading byte shows that the block is appended at the current position and does not
    // overwrite what is there.
    CMemFile block;
    block.Write("x", 1);
    circle.WriteShapeBlock(block);
    // The length is given because the data contains zero bytes, at which a plain string conversion
    // would stop.
    EXPECT_EQ(block.Detach(), QByteArray("xLINS\x02\x00\x00\x00\x01\x01", 11));
}
