// The dialogs' and the line palette's changes of the selection: each takes
// the selected members of its own class only and replaces them by changed
// clones in one undo step.
#include "elements/selection/SelectionChanges.h"

#include "elements/ElementFixture.h"

#include "core/skPrimitiveList.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/polygon/skPolygon.h"

namespace {

using platform::gdi::RGB;

// Applies property changes to a list holding one selected line, polygon and ellipse and one
// unselected line. A change does not edit a shape in place but puts a clone with the same id in
// its place, so the pointers kept here go on naming the originals. Now looks up the shape
// currently standing for an original, and comparing the two pointers tells whether it was
// replaced.
class SelectionChangesTest : public elementtest::ElementTest
{
protected:
    SelectionChangesTest()
    {
        line = Put(new skPolyline(4, 0, 1, RGB(0, 0, 0), {{0, 0}, {10, 0}}));
        polygon = Put(new skPolygon(0, RGB(0, 0, 0), 1, 0, 0, 0, 0, 4));
        polygon->m_points = {{0, 0}, {10, 0}, {10, 10}};
        ellipse = Put(new skEllipse(20, 10));
        ellipse->RebuildPoints();
        unselected = new skPolyline(4, 0, 1, RGB(0, 0, 0), {{0, 5}, {10, 5}});
        list.AddTail(unselected);
        // Closes the step in which the shapes were added. The changes of a test then fall into a
        // later one, and Undo takes back the change without removing the shapes.
        list.NextStep();
    }
    ~SelectionChangesTest() override { list.DeleteAll(); }

    template <class T>
    T* Put(T* object)
    {
        list.AddTail(object);
        object->Select();
        return object;
    }
    // Finds by id whatever shape is live for the given one. The 64-bit id is passed as its low and
    // its high half. After a change this gives the clone, after Undo the original again.
    template <class T>
    T* Now(const T* object) const
    {
        const std::uint64_t id = object->m_id.GetValue();
        return dynamic_cast<T*>(list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
    }

    skPrimitiveList list;
    skPolyline* line;
    skPolygon* polygon;
    skEllipse* ellipse;
    skPolyline* unselected;
};

} // namespace

TEST_F(SelectionChangesTest, LineChangeTakesLinesAndTheirEnds)
{
    skLineChange change;
    change.pen.setLineWidth = true;
    change.pen.lineWidth = 4;
    change.setEndStyle = true;
    change.endStyle = 5;
    ApplyLineChangeToSelected(list, change);
    skPolyline* changed = Now(line);
    // A different pointer under the same id proves that a clone was made; for the shapes that are
    // not plain lines or not selected the pointer must be the same.
    EXPECT_NE(changed, line);
    EXPECT_EQ(changed->m_lineWidth, 4);
    EXPECT_EQ(changed->m_lineEndStyle, 5);
    EXPECT_EQ(changed->m_lineStyle, 0) << "unflagged values stay";
    EXPECT_TRUE(changed->IsSelected());
    EXPECT_EQ(Now(polygon), polygon);
    EXPECT_EQ(Now(ellipse), ellipse);
    EXPECT_EQ(Now(unselected), unselected);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Now(line), line);
}

TEST_F(SelectionChangesTest, PolygonAndEllipseChanges)
{
    skPolygonChange hatch;
    hatch.setHatchStyle = true;
    hatch.hatchStyle = 6;
    ApplyPolygonChangeToSelected(list, hatch);
    EXPECT_EQ(Now(polygon)->m_hatchStyle, 6);
    EXPECT_EQ(Now(ellipse)->m_hatchStyle, 6) << "an ellipse is a polygon";
    EXPECT_EQ(Now(line), line);

    // Starts a new step, so the ellipse is changed a second time on top of its hatch change. The
    // hatch style checked below must survive that second clone.
    list.NextStep();
    skEllipseChange size;
    size.setWidth = true;
    size.width = 40;
    ApplyEllipseChangeToSelected(list, size);
    skEllipse* resized = Now(ellipse);
    EXPECT_EQ(resized->m_width, 40.0);
    // The bounds must follow the new width too, which shows that the outline was rebuilt and not
    // just the field set.
    EXPECT_NEAR(resized->m_bounds.x2 - resized->m_bounds.x1, 40.0, 1e-9);
    EXPECT_EQ(resized->m_hatchStyle, 6);
    EXPECT_EQ(Now(polygon)->m_hatchStyle, 6);
}

TEST_F(SelectionChangesTest, PenPaletteChangesLinesAndPolygonsWhenAValueIsSet)
{
    // Replaced shapes stay in the list for undo, so an unwanted clone would show up as a higher
    // count.
    const qsizetype count = list.GetCount();
    ApplyPenToSelected(list, skPenChange{});
    EXPECT_EQ(list.GetCount(), count) << "no value set, nothing changes";

    skPenChange pen;
    pen.setLineColor = true;
    pen.lineColor = RGB(1, 2, 3);
    ApplyPenToSelected(list, pen);
    // The casts bring three different pointer types to their common base so that one loop can
    // check them. The colour reaches all three because polygon and ellipse are polylines as well.
    for (skPolyline* shape : {static_cast<skPolyline*>(line), static_cast<skPolyline*>(polygon),
                              static_cast<skPolyline*>(ellipse)})
        EXPECT_EQ(Now(shape)->m_lineColor, RGB(1, 2, 3));
    EXPECT_EQ(Now(unselected)->m_lineColor, RGB(0, 0, 0));
}
