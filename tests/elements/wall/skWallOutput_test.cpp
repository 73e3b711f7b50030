// The wall on the plan and in the exchange formats: outline or thick centre
// line by the zoom, edge lines, handles, its rectangles, the snap candidates
// it offers, its XML element and its DXF entities.
#include "WallFixture.h"

#include "core/util/ColorConvert.h"
#include "core/dxf/DxfEntities.h"
#include "elements/LineFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::gdi::Op;

class WallOutputTest : public walltest::WallTest
{
protected:
    // The snap access is static and outlives the fixture, while the recorder is a member. The
    // destructor therefore clears the pointer before the member goes away.
    WallOutputTest() { skPrimitiveList::SetSnapAccess(&snap); }
    ~WallOutputTest() override { skPrimitiveList::SetSnapAccess(nullptr); }

    // A wall with its outline and pieces built, as the repair leaves it.
    std::unique_ptr<skWall> built(std::vector<skPoint> points, double left = 60, double right = 40)
    {
        auto w = wall(std::move(points), left, right);
        w->UpdateClosedState();
        w->BuildOutline();
        // With no holes set, this leaves one piece equal to the outline.
        w->CutOpenings();
        return w;
    }
    // The scale is plan millimetres per device unit, so a larger number means a smaller picture.
    static ViewTransform zoom(double scale) { return ViewTransform{0, 0, scale, 0}; }

    elementtest::RecordingSnap snap;
    SnapList& list = elementtest::scratchSnapList();
};

TEST_F(WallOutputTest, ThinOnTheDeviceIsAThickCentreLineElseTheOutline)
{
    auto w = built({{0, 0}, {3000, 0}});
    struct Case
    {
        double scale;
        bool outline;
        // The width is checked for the centre line alone. At scale 1000 the 100 mm wall would be
        // 0.1 units thin, and the pen is held at 1 so that the wall stays visible.
        int penWidth;
    };
    // 100 mm of wall: 3 device units at 30 per unit, 4 at 25.
    for (const Case& c : {Case{30, false, 3}, Case{25, true, 0}, Case{1000, false, 1}}) {
        platform::gdi::RecordingDC dc;
        w->Draw(zoom(c.scale), dc, 0, 0, nullptr, -1);
        const auto polygons = dc.CallsOf(Op::Polygon);
        const auto lines = dc.CallsOf(Op::Polyline);
        if (c.outline) {
            ASSERT_EQ(polygons.size(), 1u) << c.scale;
            EXPECT_EQ(polygons[0].state.pen.color, w->m_lineColor) << "the outline in the fill colour";
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.scale;
            EXPECT_EQ(lines[0].state.pen.width, c.penWidth);
            EXPECT_EQ(lines[0].state.pen.color, w->m_lineColor);
            // A square cap carries the line past its end point by half the pen width; the mask
            // leaves the other style bits out of the comparison.
            EXPECT_EQ(lines[0].state.pen.style & platform::gdi::PS_ENDCAP_MASK, platform::gdi::PS_ENDCAP_SQUARE);
        }
    }
    // Highlighted: in the edge colour.
    platform::gdi::RecordingDC dc;
    w->DrawHighlighted(zoom(30), dc, nullptr);
    ASSERT_EQ(dc.CallsOf(Op::Polyline).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::Polyline)[0].state.pen.color, w->m_edgeColor);
}

TEST_F(WallOutputTest, ClosedCentreLineTurnsTheFirstCornerAndSelectedWallsShowHandles)
{
    // The wall is closed by repeating its first point, so four stored points make three segments.
    auto w = built({{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}});
    w->SelectPrimary();
    platform::gdi::RecordingDC dc;
    w->Draw(zoom(100), dc, 0, 0, nullptr, -1);
    const auto lines = dc.CallsOf(Op::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // The second point is added once more after the closing one. The pen then runs through the
    // first corner and joins it like the others instead of leaving two caps there.
    ASSERT_EQ(lines[0].points.size(), 5u);
    EXPECT_EQ(lines[0].points[4], lines[0].points[1]);
    const auto handles = dc.CallsOf(Op::Rectangle);
    // One handle per stored point, the repeated closing point included.
    ASSERT_EQ(handles.size(), 4u);
    EXPECT_EQ(handles[0].state.brush.color, 0x0000FFu);

    dc.Clear();
    // The fourth argument is the style: 0 above is the normal drawing, 1 the highlight. The wall
    // is still selected here, so it is the style that suppresses the handles.
    w->Draw(zoom(100), dc, 0, 1, nullptr, -1);
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty()) << "no handles in the highlight";
}

TEST_F(WallOutputTest, EdgeLinesDrawUnlessHighlightedOrPreviewed)
{
    auto w = built({{0, 0}, {1000, 0}});
    w->AddOutlineSegment({0, 60}, {1000, 60}, 4, 0);
    for (int style : {0, 1, 2}) {
        platform::gdi::RecordingDC dc;
        // The colour passed last differs from the wall's edge colour, which shows that normal
        // drawing keeps the colour of the edge lines.
        w->DrawChildren(zoom(10), dc, 0, style, nullptr, 0x00FF00);
        const auto lines = dc.CallsOf(Op::LineTo);
        if (style == 0) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].state.pen.color, w->m_edgeColor);
        } else {
            EXPECT_TRUE(dc.Calls().empty()) << style;
        }
    }
}

TEST_F(WallOutputTest, RectanglesTakeOutlinePiecesAndEdgeLines)
{
    auto w = wall({{0, 0}, {1000, 0}}, 60, 40);
    skRect full;
    w->GetFullRect(full);
    // Without an outline the rectangle covers just the centre line, so the thickness is missing
    // and the height is zero.
    EXPECT_EQ(elementtest::edges(full), elementtest::edges(skRect(0, 0, 1000, 0))) << "no outline, no pieces";

    w->UpdateClosedState();
    w->BuildOutline();
    w->GetFullRect(full);
    // Only the outline was built before this call; GetFullRect cuts the pieces itself and keeps
    // them in m_pieces. The left face lies at +60 and the right one at -40.
    EXPECT_EQ(elementtest::edges(full), elementtest::edges(skRect(0, -40, 1000, 60))) << "pieces cut on demand";
    EXPECT_EQ(w->m_pieces.size(), 1u);

    // The line starts 200 before the wall, so the left edge of the drawn rectangle can come from
    // nowhere but the child.
    w->AddOutlineSegment({-200, 60}, {0, 60}, 4, 0);
    skRect drawn;
    w->GetDrawRect(drawn);
    EXPECT_EQ(elementtest::edges(drawn), elementtest::edges(skRect(-200, -40, 1000, 60)));

    // A sharp joint: the mitred corner reaches far beyond the square end and
    // is redrawn with the wall.
    auto other = wall({{1000, 0}, {0, 200}});
    // The other wall folds back at about 11 degrees (200 over 1000), so the outer faces meet far
    // past x 1000. The outline must be built again after the join, since the one from above still
    // ends square.
    ASSERT_TRUE(skWall::JoinAtEndPoints(*w, *other));
    w->BuildOutline();
    w->GetDrawRect(drawn);
    EXPECT_GT(drawn.x2, 1300);
}

TEST_F(WallOutputTest, SnapCandidatesOutlineFirstThenCentreLine)
{
    auto w = built({{0, 0}, {1000, 0}});
    // The box covers the start of the wall through its full thickness. It touches both faces, the
    // start edge and the centre line, but not outline edge 1 at x 1000, which is why index 1 is
    // absent from the list below.
    const skRect around(-10, -100, 10, 100);
    EXPECT_EQ(w->CollectSnapEdges(list, around), 1);
    EXPECT_EQ(snap.lines, (QStringList{"segment 0,60 1000,60 kind 2 index 0 flag 0",
                                       "segment 1000,-40 0,-40 kind 2 index 2 flag 0",
                                       "segment 0,-40 0,60 kind 2 index 3 flag 0",
                                       "segment 0,0 1000,0 kind 4 index 0 flag 0"}))
        << snap.lines.join(u'\n').toStdString();
    // The recorder appends, so its lines are dropped before the next collection.
    snap.lines.clear();
    // Kind 2 marks the outline's corners and kind 4 the centre line's point; the corners at x 1000
    // lie outside the box.
    EXPECT_EQ(w->CollectSnapPoints(list, around), 1);
    EXPECT_EQ(snap.lines, (QStringList{"point 0,60 kind 2 flag 0", "point 0,-40 kind 2 flag 0",
                                       "point 0,0 kind 4 flag 0"}));
    snap.lines.clear();
    // The box is 10 high around the centre line, well inside the faces, so a hit needs the centre
    // line itself. This call reports kind 1, not the 4 of the general collection.
    EXPECT_EQ(w->CollectSnapWallLines(list, skRect(400, -5, 600, 5)), 1);
    EXPECT_EQ(snap.lines, (QStringList{"segment 0,0 1000,0 kind 1 index 0 flag 0"}));
    // A return of 0 means that nothing was near the box, 1 that candidates were added.
    EXPECT_EQ(w->CollectSnapWallLines(list, skRect(400, 500, 600, 600)), 0);

    snap.lines.clear();
    // Room for one candidate where the box offers three: the first is kept, and the result 2 tells
    // the caller that the list is full.
    snap.capacity = 1;
    EXPECT_EQ(w->CollectSnapPoints(list, around), 2) << "a full list stops the collection";
    EXPECT_EQ(snap.lines.size(), 1);
}

TEST_F(WallOutputTest, XmlAttributesInOrder)
{
    auto w = wall({{0, 0}, {1000, 500}}, 60, 40);
    w->SetID(77);
    w->m_layer = 3;
    // The first and the last band are set, so that a shift in the band order shows at either end.
    w->m_bands[0] = {100, 5};
    w->m_bands[7] = {30.5, 6};
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("primitivelist"));
    w->WriteXml(writer, root, nullptr);
    ASSERT_EQ(root->children.size(), 1);
    const auto& element = *root->children[0];
    EXPECT_EQ(element.name, "wall");
    const QString colour = FormatXmlColor(0);
    QList<std::pair<QString, QString>> expected{
        {"PID", "77"},
        {"layer", "3"},
        {"points", "0.000000,0.000000 1000.000000,500.000000"},
        {"fill", "#808080"},
        {"stroke", "#302010"},
        {"HeightMethod", "1"},
        {"Bottom", "0.000000"},
        {"Top", "2400.000000"},
        {"ThickL", "60.000000"},
        {"ThickR", "40.000000"},
        {"ColorL", colour},
        {"ColorR", colour},
    };
    for (const char* band : {"Habaki", "Mawaribuchi", "Koshikabe", "KoshikabeMikiri", "Habaki2", "Mawaribuchi2",
                             "Koshikabe2", "KoshikabeMikiri2"}) {
        expected.append({QStringLiteral("Height") + band, "0.000000"});
        expected.append({QStringLiteral("Color") + band, colour});
    }
    // Twelve fixed attributes come first, then a height and a colour per band, so the height of
    // band b sits at 12 + 2 * b: 12 for band 0 and 26 for band 7.
    expected[12].second = "100.000000";
    expected[26].second = "30.500000";
    EXPECT_EQ(element.attributes, expected);
}

TEST_F(WallOutputTest, DxfWritesEdgeLinesElseTheOutline)
{
    auto w = wall({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    CDxfFile outline;
    // Nothing has built the outline or the pieces yet; the export has to do so from the bare
    // points.
    w->ExportDxf(outline, skMatrix2D());
    ASSERT_EQ(outline.GetEntities().size(), 2u) << "a closed wall's two outline polygons, built for the export";
    for (const auto& entity : outline.GetEntities())
        EXPECT_NE(dynamic_cast<const CDxfPolyline*>(entity.get()), nullptr);

    w->AddOutlineSegment({0, 50}, {1000, 50}, 4, 0);
    CDxfFile edges;
    w->ExportDxf(edges, skMatrix2D());
    // One edge line is enough to replace the outline: the two polygons from above are not written
    // beside it.
    ASSERT_EQ(edges.GetEntities().size(), 1u);
    const auto* line = dynamic_cast<const CDxfLine*>(edges.GetEntities()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_end, (DxfVector{1000, 50, 0, 1}));
}

} // namespace
