// The dialog's small plan view: a line is dragged only across its length, the later of two
// overlapping objects is picked, and a press on an empty spot drags nothing and tells nothing.
#include "elements/polyline/skPolyline.h"
#include "parts/island/PlaceCode.h"
#include "planview/CCorbelPreView.h"
#include "support/WindowWait.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PreviewTest : ::testing::Test
{
    PreviewTest()
    {
        view.resize(200, 200);
        view.SetList(&list);
        view.m_onLineDragged = [this] { ++told; };
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view, kWindowWaitMs));
    }
    skPolyline* Line(const skPoint& a, const skPoint& b, int kind)
    {
        auto* line = new skPolyline(0, 0, 0, 0, {a, b});
        SetPlaceCode(*line, kind);
        list.AddTail(line);
        return line;
    }
    void Drag(const skPoint& from, const skPoint& to)
    {
        const QPoint a = view.ToPixel(from).toPoint(), b = view.ToPixel(to).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, a);
        QTest::mouseMove(&view, b);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, b);
    }

    skPrimitiveList list;
    CCorbelPreView view;
    int told = 0;
};

} // namespace

TEST_F(PreviewTest, LinesMoveAcrossTheirLengthOnlyAndTheLaterObjectIsPicked)
{
    skPolyline* horizontal = Line({-5000, 0}, {5000, 0}, 0);
    skPolyline* vertical = Line({3000, -5000}, {3000, 5000}, 1);
    const double scale = view.Transform().scale;

    Drag({0, 0}, {1000, 2000});
    EXPECT_EQ(horizontal->Points()[0].x, -5000);
    EXPECT_NEAR(horizontal->Points()[0].y, 2000, scale);
    EXPECT_EQ(told, 1);

    Drag({3000, 4000}, {4000, 3000});
    EXPECT_NEAR(vertical->Points()[0].x, 4000, scale);
    EXPECT_EQ(vertical->Points()[0].y, -5000);
    EXPECT_EQ(told, 2);

    // Where the two cross, the later one (the vertical line) is dragged.
    Drag({4000, 2000}, {5000, 2000});
    EXPECT_NEAR(vertical->Points()[0].x, 5000, scale);
    EXPECT_NEAR(horizontal->Points()[0].y, 2000, scale);

    Drag({-4000, -4000}, {-3000, -3000});
    EXPECT_EQ(told, 3) << "nothing under the press: no drag, no notice";
    EXPECT_EQ(view.HitTest({-4000, -4000}, scale), nullptr);
}
