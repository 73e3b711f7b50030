// The ellipse: its 32 points rebuilt from a new size (and only then, so a
// rotation survives other attribute changes), both stored forms, the plain
// polygon of the oldest format and its kind.
#include "elements/LineFixture.h"

#include "elements/ellipse/skEllipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using modeltest::Image;

namespace {

// Makes an ellipse with its 32 points in place. The constructor sets only the size, and points are
// rebuilt only when the size changes, so the width is first set one too large and then put back.
// Rebuilding centres on the mean of the present points, which is the single point added here.
skEllipse sized(double width, double height, skPoint centre)
{
    skEllipse e(width, height);
    e.AddPoint(centre);
    e.ApplyAttrChange(false, 0, false, 0, false, 0, false, 0, false, 0, true, width + 1, false, 0);
    e.ApplyAttrChange(false, 0, false, 0, false, 0, false, 0, false, 0, true, width, true, height);
    return e;
}

} // namespace

class EllipseTest : public ::testing::Test, protected elementtest::LineFixture
{
};

TEST_F(EllipseTest, NewSizeRebuildsThirtyTwoPointsAboutTheMean)
{
    const skEllipse e = sized(200, 100, skPoint(50, 20));
    ASSERT_EQ(e.GetPointCount(), 32);
    // Point 0 lies on the +x side, 50 + 100 = 150. Point 8 is a quarter of the way round, at y =
    // 20 + 50 = 70.
    EXPECT_NEAR(e.GetPoint(0).x, 150, 1e-9);
    EXPECT_NEAR(e.GetPoint(0).y, 20, 1e-9);
    EXPECT_NEAR(e.GetPoint(8).x, 50, 1e-9);
    EXPECT_NEAR(e.GetPoint(8).y, 70, 1e-9);
    EXPECT_NEAR(e.m_bounds.x1, -50, 1e-9);
    EXPECT_NEAR(e.m_bounds.y2, 70, 1e-9);
    EXPECT_EQ(e.GetKindMask(), 0x1000000u);
    EXPECT_EQ(e.GetKindId(), 27u);
}

TEST_F(EllipseTest, OtherAttributeChangesKeepARotation)
{
    skEllipse e = sized(200, 100, skPoint(0, 0));
    e.RotateAt(std::numbers::pi / 2, skPoint(0, 0));
    // Width and height are flagged as changes but equal the present values, so nothing is rebuilt.
    // A rebuild would put point 0 back at (100, 0).
    e.ApplyAttrChange(true, 3, true, 2, true, 0x0000FF, true, 1, true, 0x00FF00, true, 200, true, 100);
    EXPECT_NEAR(e.GetPoint(0).x, 0, 1e-9) << "same size: the turned points stay";
    EXPECT_NEAR(e.GetPoint(0).y, 100, 1e-9);
    // hatchWidth starts at 9 so that the 0 expected below must have been written by GetAttr.
    std::uint8_t style = 0, width = 0, hatch = 0, hatchWidth = 9;
    platform::gdi::COLORREF color = 0, hatchColor = 0;
    double w = 0, h = 0;
    e.GetAttr(style, width, color, hatch, hatchWidth, hatchColor, w, h);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(color, 0x0000FFu);
    EXPECT_EQ(hatch, 1);
    EXPECT_EQ(hatchWidth, 0) << "the hatch width is not changed here";
    EXPECT_EQ(hatchColor, 0x00FF00u);
    EXPECT_EQ(w, 200);

    // A real size change loses the rotation: point 0 returns to (100, 0) and point 8 has the new
    // half height of 30.
    e.ApplyAttrChange(false, 0, false, 0, false, 0, false, 0, false, 0, false, 0, true, 60);
    EXPECT_NEAR(e.GetPoint(0).x, 100, 1e-9) << "a new height rebuilds axis-parallel";
    EXPECT_NEAR(e.GetPoint(8).y, 30, 1e-9);

    // Three points stand for a hand-edited outline. A colour change leaves them alone, but a new
    // width replaces them with the regular 32.
    skEllipse edited(40, 20);
    for (const skPoint& p : std::vector<skPoint>{{0, 0}, {10, 0}, {10, 10}})
        edited.AddPoint(p);
    edited.ApplyAttrChange(false, 0, false, 0, true, 0xFF, false, 0, false, 0, false, 0, false, 0);
    EXPECT_EQ(edited.GetPointCount(), 3);
    edited.ApplyAttrChange(false, 0, false, 0, false, 0, false, 0, false, 0, true, 30, false, 0);
    EXPECT_EQ(edited.GetPointCount(), 32);
}

TEST_F(EllipseTest, StoredFormsCarryThePolygonThenFourDoubles)
{
    skEllipse e = sized(20, 10, skPoint(1, 2));
    e.m_storedA = 1.5;
    e.m_storedB = -2;
    e.m_hatchStyle = 4;
    // The order is m_storedA, m_storedB, width, height. In the archive these follow the polygon's
    // data, so only the end is compared.
    const QByteArray values = elementtest::doubles({1.5, -2, 20, 10});
    const QByteArray archive = elementtest::archived(e);
    EXPECT_TRUE(archive.endsWith(values));
    skEllipse fromArchive;
    EXPECT_TRUE(elementtest::fromArchive(archive, fromArchive));
    EXPECT_EQ(fromArchive.m_height, 10);
    EXPECT_EQ(fromArchive.m_hatchStyle, 4);
    EXPECT_EQ(fromArchive.GetPointCount(), 32);

    Image image;
    ASSERT_TRUE(e.LoadSaveOle(image.cs, true, -1));
    ASSERT_TRUE(image.cs.OpenStorage(u"Ellipse"));
    // The polygon's part lies in its own storage nested inside "Ellipse", so the stream of that
    // name holds just the four doubles.
    EXPECT_EQ(image.Elements(), QStringList({"Ellipse", "Polygon/"}));
    EXPECT_EQ(image.Stream("Ellipse"), values);
    // Pairs with the OpenStorage above, so the image is back at its root before it is reopened.
    image.cs.LeaveStorage();
    image.Reopen();
    skEllipse loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(loaded.m_storedA, 1.5);
    EXPECT_EQ(loaded.m_width, 20);
    EXPECT_EQ(loaded.GetPointCount(), 32);
    EXPECT_EQ(loaded.m_hatchStyle, 4);

    std::unique_ptr<skPrimitive> copy(loaded.Clone());
    EXPECT_EQ(static_cast<skEllipse&>(*copy).m_storedB, -2);
}

TEST_F(EllipseTest, OldestFormatGetsAPlainPolygon)
{
    skEllipse e = sized(20, 10, skPoint(0, 0));
    e.m_lineColor = 0x123456;
    e.m_hatchStyle = 2;
    // Selector 1 turns the ellipse into a plain polygon, while 2 keeps its class. Points, line
    // colour and hatch must survive either way.
    for (const auto& [selector, className] : {std::pair{1, "skPolygon"}, std::pair{2, "skEllipse"}}) {
        std::vector<skPrimitive*> converted = e.ConvertForOldFormat(selector);
        ASSERT_EQ(converted.size(), 1u);
        // The converted elements come back as raw pointers that the caller has to delete.
        std::unique_ptr<skPrimitive> owned(converted[0]);
        EXPECT_STREQ(owned->GetRuntimeClass()->GetClassName(), className);
        const auto& polygon = dynamic_cast<const skPolygon&>(*owned);
        EXPECT_EQ(polygon.GetPointCount(), 32);
        EXPECT_EQ(polygon.GetLineColor(), 0x123456u);
        EXPECT_EQ(polygon.m_hatchStyle, 2);
    }
}
