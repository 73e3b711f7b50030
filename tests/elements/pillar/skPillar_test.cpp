// The pillar: hit tests, plan drawing by style, face colours by engine
// object, stored forms (bands by schema, written and read alike), CBS and XML
// output and DXF through children.
#include "elements/ceiling/ShellFixture.h"

#include "core/util/ColorConvert.h"
#include "core/dxf/DxfEntities.h"
#include "elements/pillar/skPillar.h"
#include "platform/classlib/SchemaOverride.h"

#include <gtest/gtest.h>

namespace {

using elementtest::doubles;
using modeltest::Image;
using platform::gdi::Op;
using shelltest::int32s;
using shelltest::outline;
using shelltest::rectangle;

// Checks one pillar without the 3D engine: hits, plan drawing, colours by object id, and the forms
// it is stored and exported in. Drawing goes to a recording device whose calls are read back.
// Storage and archive tests compare the written bytes as well as a pillar loaded from them, so a
// change of field order shows up even when writing and reading still agree. The helper's values,
// 500 to 2000 with colour 7 and four bands, are the numbers that return in the expected bytes and
// texts.
class PillarTest : public shelltest::ShellTest
{
protected:
    // A rectangle of 600 by 400; the height method is the only thing that tests vary.
    std::unique_ptr<skPillar> pillar(std::int32_t method = skPillar::HeightManual)
    {
        auto p = std::make_unique<skPillar>(outline(rectangle(0, 0, 600, 400)),
                                            skPillar::Values{method, 500, 2000, 7});
        p->m_bands = {{{100, 11}, {50, 12}, {900, 13}, {30, 14}}};
        return p;
    }
};

TEST_F(PillarTest, ContainsPointExactlyOrWithinTheTolerance)
{
    auto p = pillar();
    struct Case
    {
        skPoint point;
        bool exact;
        bool withEps;
    };
    // Points on an edge or corner count as inside. 600.05 is 0.05 outside and is found only with
    // the tolerance of 0.1, as is the point about 0.07 from the corner.
    for (const Case& c : {Case{{300, 200}, true, true}, Case{{600, 200}, true, true}, Case{{0, 0}, true, true},
                          Case{{600.05, 200}, false, true}, Case{{700, 200}, false, false},
                          Case{{-0.05, -0.05}, false, true}}) {
        // The tolerance is passed here too but does not widen the result: 600.05 remains a miss.
        EXPECT_EQ(p->ContainsPoint(c.point, 0.1), c.exact) << c.point.x << "," << c.point.y;
        EXPECT_EQ(p->ContainsPointEps(c.point, 0.1), c.withEps) << c.point.x << "," << c.point.y;
    }
    // This fails only if the point is a hit at 0.1 and a miss at 0.
    EXPECT_FALSE(p->ContainsPoint({300, 200}, 0.1) && !p->ContainsPoint({300, 200}, 0)) << "bounds gate only";
    // The distance is 0 even for a point far outside, so it cannot serve as a hit test.
    EXPECT_EQ(p->DistanceTo({5000, 5000}), 0);
    EXPECT_EQ(p->m_lineWidth, 2);
    EXPECT_EQ(p->GetKindMask(), 16u);
    EXPECT_EQ(p->GetKindId(), 5u);
}

TEST_F(PillarTest, PlanDrawingByStyle)
{
    auto p = pillar();
    // Selection adds the four small rectangles that are counted below.
    p->Select();
    platform::gdi::RecordingDC dc;
    const ViewTransform view{0, 0, 10, 0};
    p->Draw(view, dc, 0, 0, nullptr, -1);
    auto polygons = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].state.pen.Kind(), platform::gdi::PS_NULL) << "no outline in normal drawing";
    EXPECT_EQ(polygons[0].state.brush, platform::gdi::Brush::Solid(0x405060u));
    EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), 4u);
    // A GDI colour holds blue in its high byte, so 0xFF0000 is blue and 0x0000FF is red.
    EXPECT_EQ(dc.CallsOf(Op::Rectangle)[0].state.brush, platform::gdi::Brush::Solid(0xFF0000u)) << "blue: selected";

    // The recorder keeps adding calls, so it is emptied before each drawing that is to be counted.
    dc.Clear();
    p->DrawHighlighted(view, dc, nullptr);
    polygons = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // The pen style is a set of flags, so the end cap is masked out rather than the whole value
    // compared.
    EXPECT_EQ(polygons[0].state.pen.style & platform::gdi::PS_ENDCAP_SQUARE, platform::gdi::PS_ENDCAP_SQUARE);
    EXPECT_EQ(polygons[0].state.pen.color, 0x102030u);
    EXPECT_EQ(polygons[0].state.brush.style, platform::gdi::BS_NULL);

    p->m_lineColor = 0xFFFFFF;
    dc.Clear();
    p->DrawHighlighted(view, dc, nullptr);
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.pen, platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, 0x0000FF))
        << "a white pillar is highlighted in dotted red";

    dc.Clear();
    // A colour that is passed in wins over the pillar's own line colour, which is white by now;
    // the first Draw call passes -1 and gives none.
    p->Draw(view, dc, 0, 2, nullptr, 0x00ABCDEF);
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.pen, platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, 0x00ABCDEF));
}

TEST_F(PillarTest, FaceColoursGoToTheBodyOrThePickedBand)
{
    auto p = pillar();
    // Object 20 is the body and 22 sits in slot 2, which is band 1. Slot 3, for band 2, holds no
    // object.
    p->m_shapes = {20, 21, 22, skPrimitive::kNo3DObject, 24};
    p->SetFaceColor({3, 20});
    EXPECT_EQ(p->m_color, 3);
    p->SetFaceColor({4, 22});
    EXPECT_EQ(p->m_bands[1].color, 4);
    // The marker for no object equals what slot 3 holds, so a plain search would recolour band 2.
    // It has to be ruled out first.
    p->SetFaceColor({5, skPrimitive::kNo3DObject});
    EXPECT_EQ(p->m_bands[2].color, 13) << "an absent band is never picked";
    EXPECT_EQ(p->GetFaceColor(24), 14);
    // An id that belongs to no shape of the pillar gives -1, not the body's colour.
    EXPECT_EQ(p->GetFaceColor(99), -1);
    EXPECT_EQ(p->GetFaceColor(skPrimitive::kNo3DObject), -1);
}

TEST_F(PillarTest, StorageStreamsAndMissingBands)
{
    auto p = pillar();
    Image image;
    // The flag true writes and false reads, through the same function.
    ASSERT_TRUE(p->LoadSaveOle(image.cs, true, 4));
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(u"Pillar"));
    // The main stream holds the method, bottom, top and colour in this order; the bands have a
    // stream of their own.
    EXPECT_EQ(image.Stream("Pillar"), int32s({1}) + doubles({500, 2000}) + int32s({7})) << "the index is not in the name";
    EXPECT_EQ(image.Stream("Pillar.2"), doubles({100}) + int32s({11}) + doubles({50}) + int32s({12}) + doubles({900}) +
                                            int32s({13}) + doubles({30}) + int32s({14}));
    // Without this stream the storage looks like one written with no bands, and loading still has
    // to succeed.
    image.cs.m_current->DestroyElement(QStringLiteral("Pillar.2"));
    // The loader opens "Pillar" itself, so the position must be back at the parent storage first.
    image.cs.LeaveStorage();
    skPillar loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 4));
    EXPECT_EQ(loaded.Points(), p->Points());
    EXPECT_EQ(loaded.m_top, 2000);
    EXPECT_EQ(loaded.m_bands, skPillar::Bands{}) << "bands as constructed";
}

TEST_F(PillarTest, ArchiveBandsFollowTheSchemaBothWays)
{
    auto p = pillar();
    for (std::uint32_t schema : {25u, 28u}) {
        // The override lasts until the end of the loop body, so writing and reading both run under
        // the same schema.
        platform::classlib::SchemaOverride old({RUNTIME_CLASS(skPillar)}, VERSIONABLE_SCHEMA | schema);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(p.get()); });
        skPillar* loaded = nullptr;
        ASSERT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> loaded; })) << schema;
        ASSERT_NE(loaded, nullptr);
        // Reading the archive creates the object and leaves it to the caller, so it is taken over
        // here for deletion.
        std::unique_ptr<skPillar> owned(loaded);
        EXPECT_EQ(loaded->m_color, 7);
        EXPECT_EQ(loaded->m_bands, p->m_bands) << schema;
    }
    const QByteArray bands = doubles({100}) + int32s({11}) + doubles({50}) + int32s({12}) + doubles({900}) +
                             int32s({13}) + doubles({30}) + int32s({14});
    // No override is active here, so this is the class's own schema: the colour followed by the
    // four bands.
    EXPECT_TRUE(elementtest::archived(*p).endsWith(int32s({7}) + bands));
    // Declared only after the check above, because it changes every archive written from here to
    // the end of the test.
    platform::classlib::SchemaOverride oldest({RUNTIME_CLASS(skPillar)}, VERSIONABLE_SCHEMA | 18);
    EXPECT_TRUE(elementtest::archived(*p).endsWith(doubles({500, 2000}) + int32s({7}))) << "no bands below schema 22";
}

TEST_F(PillarTest, CbsXmlAndDxf)
{
    auto manual = pillar();
    EXPECT_TRUE(elementtest::cbsText(*manual).endsWith(
        QStringLiteral("AutoHeight=0\r\nBottomHeight=500.000\r\nTopHeight=2000.000\r\n")));
    auto automatic = pillar(skPillar::HeightAuto);
    // An automatic pillar writes no bottom or top at all, rather than zeros.
    EXPECT_TRUE(elementtest::cbsText(*automatic).endsWith(QStringLiteral("HatchWidth=0\r\nAutoHeight=1\r\n")));

    shelltest::RecordingXml xml;
    manual->WriteXml(xml, nullptr, nullptr);
    EXPECT_EQ(xml.names, QStringList{"pillar"});
    // Five attributes come first, then method, bottom, top and colour, then a height and a colour
    // for each of four bands: 5 + 4 + 8 = 17.
    ASSERT_EQ(xml.attributes.size(), 17);
    EXPECT_EQ(xml.attributes.mid(5, 4), (QStringList{"HeightMethod=1", "Bottom=500.000000", "Top=2000.000000",
                                                     "Color=" + FormatXmlColor(7)}));
    // The fourth band starts at 9 + 3 * 2 = 15, with its colour right after it.
    EXPECT_EQ(xml.attributes[15], QStringLiteral("HeightKoshikabeMikiri=30.000000"));
    EXPECT_TRUE(xml.attributes[16].startsWith(QStringLiteral("ColorKoshikabeMikiri=")));

    CDxfFile dxf;
    manual->ExportDxf(dxf, skMatrix2D());
    const qsizetype outlineCount = qsizetype(dxf.GetEntities().size());
    EXPECT_GT(outlineCount, 0);
    // Once a pillar has children, the export writes those in place of its own outline.
    manual->m_children.push_back(std::make_unique<skPolygon>(outline({{0, 0}, {1, 0}})));
    CDxfFile viaChildren;
    manual->ExportDxf(viaChildren, skMatrix2D());
    EXPECT_EQ(viaChildren.GetEntities().size(), 1u) << "a child of two points: one LINE, no outline";
}

} // namespace

namespace {

TEST_F(PillarTest, RepairGivesTheOutlineOrAClosedOutlineOfItsOwn)
{
    auto p = pillar();
    IRepairPillar& repair = *p;
    // The addresses are compared: the caller gets the pillar's own points, not a copy.
    EXPECT_EQ(&repair.GetOutlinePoints(), &p->Points());
    EXPECT_FALSE(repair.IsSelfIntersecting());
    EXPECT_FALSE(repair.IsSolidInOwnColor());
    // With fill and line in the same colour the pillar counts as solid; before this line the two
    // differed.
    p->m_hatchColor = p->m_lineColor;
    EXPECT_TRUE(repair.IsSolidInOwnColor());

    repair.AddOwnOutline();
    ASSERT_EQ(p->m_children.size(), 1u);
    // The new child is a polyline, so closing it needs the first corner repeated: 4 + 1 = 5
    // points.
    auto* own = dynamic_cast<skPolyline*>(p->m_children[0].get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_points.size(), 5u) << "closed: the first point again";
    EXPECT_EQ(own->m_lineWidth, 2);
    EXPECT_EQ(own->m_layer, p->m_layer);

    const skRect bounds = repair.AddOutlineSegment({0, 0}, {600, 0}, 2, 4);
    // The returned bounds are those of the bare segment, with no height at all.
    EXPECT_EQ(elementtest::edges(bounds), (elementtest::Edges{0, 0, 600, 0}));
    // New segments are appended, so the last child is the one just added, and the final argument
    // became its group.
    EXPECT_EQ(p->m_children.back()->m_group, 4);
}

} // namespace
