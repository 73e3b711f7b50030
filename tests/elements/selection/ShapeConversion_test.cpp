// Splitting plain polylines and polygons into segments and joining lines end
// to end into a polygon or a polyline.
#include "elements/selection/ShapeConversion.h"

#include "elements/ElementFixture.h"

#include "core/skPrimitiveList.h"
#include "elements/polygon/skPolygon.h"

namespace {

using Points = std::vector<skPoint>;

class ShapeConversionTest : public elementtest::ElementTest
{
protected:
    ~ShapeConversionTest() override { list.DeleteAll(); }

    skPolyline* Line(const Points& points, bool selected = true)
    {
        auto* line = new skPolyline(5, 1, 2, platform::gdi::RGB(0, 0, 255), points, 3);
        return Put(line, selected);
    }
    skPolygon* Polygon(const Points& points, bool selected = true)
    {
        auto* polygon = new skPolygon(3, platform::gdi::RGB(255, 0, 0), 1, 2, 1, 0, 0, 5);
        polygon->m_points = points;
        return Put(polygon, selected);
    }
    template <class T>
    T* Put(T* shape, bool selected)
    {
        list.AddTail(shape);
        if (selected)
            shape->Select();
        return shape;
    }
    std::vector<skPolyline*> Live() const
    {
        std::vector<skPolyline*> shapes;
        for (skPrimitive* o : list.GetAliveMembers())
            shapes.push_back(dynamic_cast<skPolyline*>(o));
        return shapes;
    }
    static void ExpectPoints(const skPolyline& shape, const Points& points)
    {
        ASSERT_EQ(shape.Points().size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            elementtest::expectPoint(shape.Points()[i], points[i].x, points[i].y);
    }

    skPrimitiveList list;
};

const Points kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

} // namespace

TEST_F(ShapeConversionTest, SplitGivesOneLinePerSegmentInTheShapesPen)
{
    skPolygon* square = Polygon(kSquare);
    square->SelectPrimary();
    skPolyline* open = Line(kSquare);
    skPolyline* short_ = Line({{0, 0}, {5, 5}});
    Line({{0, 0}, {1, 0}, {2, 0}}, false);
    list.NextStep();
    EXPECT_EQ(SplitSelectedIntoSegments(list), 2);

    const std::vector<skPolyline*> live = Live();
    ASSERT_EQ(live.size(), 4u + 3u + 1u + 1u);
    // The square's four segments come first, in reverse order, closing edge included.
    ExpectPoints(*live[0], {{0, 10}, {0, 0}});
    ExpectPoints(*live[3], {{0, 0}, {10, 0}});
    EXPECT_TRUE(live[3]->IsPrimary()) << "the first segment made takes the primary role";
    EXPECT_EQ(std::count_if(live.begin(), live.begin() + 4, [](skPolyline* s) { return s->IsPrimary(); }), 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(live[std::size_t(i)]->GetRuntimeClass(), RUNTIME_CLASS(skPolyline));
        EXPECT_TRUE(live[std::size_t(i)]->IsSelected());
        EXPECT_EQ(live[std::size_t(i)]->Points().size(), 2u);
    }
    EXPECT_EQ(live[0]->m_layer, 5);
    EXPECT_EQ(live[0]->m_group, 3);
    EXPECT_EQ(live[0]->m_lineColor, platform::gdi::RGB(255, 0, 0));
    EXPECT_EQ(live[0]->m_bounds.y2, 10.0);
    ExpectPoints(*live[4], {{10, 10}, {0, 10}});
    EXPECT_EQ(live[7], short_) << "two-point lines stay";
    EXPECT_FALSE(square->IsAlive(list));
    EXPECT_FALSE(open->IsAlive(list));

    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(list.CountAlive(), 4);
}

TEST_F(ShapeConversionTest, PolygonFromLinesNeedsTheEndsToMeet)
{
    skPolyline* a = Line({{0, 0}, {100, 0}});
    skPolyline* b = Line({{100, 0}, {100, 100}});
    list.NextStep();
    EXPECT_EQ(JoinSelectedShapes(list, JoinToPolygon), JoinNotClosed);
    EXPECT_TRUE(a->IsAlive(list));
    EXPECT_TRUE(b->IsAlive(list));
    EXPECT_EQ(list.GetCount(), 2);

    a->SelectPrimary();
    Line({{100, 100}, {0, 0}});
    EXPECT_EQ(JoinSelectedShapes(list, JoinToPolygon), JoinDone);
    const std::vector<skPolyline*> live = Live();
    ASSERT_EQ(live.size(), 1u);
    auto* triangle = dynamic_cast<skPolygon*>(live[0]);
    ASSERT_NE(triangle, nullptr);
    // C's end meets the start first, so its other point goes in front.
    ExpectPoints(*triangle, {{100, 100}, {0, 0}, {100, 0}});
    EXPECT_TRUE(triangle->IsPrimary());
    EXPECT_EQ(triangle->m_id.GetValue(), a->m_id.GetValue());
    EXPECT_EQ(triangle->m_lineWidth, 2);
    EXPECT_EQ(triangle->m_group, 3);
}

TEST_F(ShapeConversionTest, JoinsTakeLinesAtEitherEndAndTurnThemAsNeeded)
{
    // Matched in list order against the growing shape: b's last point meets the
    // start, c's first the end, d's last the end, e's first the start.
    Line({{10, 0}, {20, 0}});
    Line({{0, 0}, {5, 0}, {10, 0}});    // last on the start: goes in front as is
    Line({{20, 0}, {30, 0}});           // first on the end: appended
    Line({{40, 0}, {30, 0}});           // last on the end: appended reversed
    Line({{10, 5}, {0, 0}}, false);     // not selected
    Line({{0, 0}, {-10, 0}});           // first on the start: in front, reversed
    list.NextStep();
    EXPECT_EQ(JoinSelectedShapes(list, JoinToPolyline), JoinDone);
    const std::vector<skPolyline*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    ExpectPoints(*live[0], {{-10, 0}, {0, 0}, {5, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    EXPECT_EQ(live[0]->GetRuntimeClass(), RUNTIME_CLASS(skPolyline));

    // Nothing meets: nothing changes; a lone polygon becomes a polyline.
    list.DeleteAll();
    Line({{0, 0}, {1, 0}});
    Line({{5, 5}, {6, 5}});
    EXPECT_EQ(JoinSelectedShapes(list, JoinToPolyline), JoinNothing);
    EXPECT_EQ(list.GetCount(), 2);
    list.DeleteAll();
    Polygon(kSquare);
    EXPECT_EQ(JoinSelectedShapes(list, JoinToPolyline), JoinDone);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0]->GetRuntimeClass(), RUNTIME_CLASS(skPolyline));
    ExpectPoints(*Live()[0], kSquare);
}
