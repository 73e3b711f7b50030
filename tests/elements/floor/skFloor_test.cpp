// The floor's state and outputs: default names, attribute records, the
// offset copy, containment, a slope handing its geometry to its shape, face
// colours, and the CBS, XML and DXF outputs with and without a shape.
#include "FloorFixture.h"

#include "core/dxf/DxfEntities.h"
#include "elements/floor/FloorTotals.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/slope/skRectangle.h"
#include "elements/slope/skShapeAttr.h"

#include <gtest/gtest.h>

namespace {

using elementtest::edges;
using elementtest::expectPoint;

// A part standing at a point with its areas and storage.
class TotalsPart : public skPrimitive, public IFloorTotalsPart
{
public:
    TotalsPart(skPoint at, double area, std::int32_t counted = 1) : area(area), counted(counted)
    {
        // The square is centred on the given point, so a part at (3999.95, 2000) reaches from x
        // 3989.95 to 4009.95.
        SetBounds(skRect(at.x - 10, at.y - 10, at.x + 10, at.y + 10));
    }
    std::int32_t IsCountedInTotal() const override { return counted; }
    double GetSolidArea() override { return area; }
    // The areas stand in the ratio 1 : 2 : 3, so a total that lands in the wrong column of the row
    // shows up as a wrong number.
    double GetMovableArea() const override { return area * 2; }
    double GetWorkArea() const override { return area * 3; }
    double GetStorageSize() const override { return 4; }
    double GetStorageSizeLiter() const override { return 5; }
    double area;
    std::int32_t counted;
};

class FloorStateTest : public floortest::FloorTest
{
protected:
    static std::unique_ptr<skFloor> slope()
    {
        // The last three numbers are the height 0, the second height 600 and the thickness 120, as
        // the CBS output prints them. The outline passed to the floor is empty: the shape alone
        // gives the geometry.
        const skRectangle shape(skRect(0, 0, 3000, 2000), skMatrix2D(), 0, 600, 120);
        auto f = std::make_unique<skFloor>(outline({}), shape, values());
        skRect r;
        // CalcBounds only fills the rectangle it is given, so SetBounds has to store it before a
        // test reads m_bounds.
        f->CalcBounds(r, nullptr);
        f->SetBounds(r);
        return f;
    }
};

// The counter holds the next free number: two unnamed floors take 1 and 2 and leave it at 3, and a
// floor with a name of its own does not use one up. Changing the application's floor name replaces
// the text but not the numbering, so the next name ends in 3.
TEST_F(FloorStateTest, EmptyNamesTakeTheDefaultNameAndAdvanceTheDocumentCounter)
{
    const skFloor first(outline({}), values(QString()));
    const skFloor second(outline({}), values(QString()));
    EXPECT_EQ(first.m_name1, QStringLiteral("フロア1"));
    EXPECT_EQ(second.m_name1, QStringLiteral("フロア2"));
    const skFloor named(outline({}), values(QStringLiteral("Stage")));
    EXPECT_EQ(named.m_name1, QStringLiteral("Stage"));
    EXPECT_EQ(document.floorCounter, 3);
    application.floorName = QStringLiteral("階");
    const skFloor overridden(outline({}), values(QString()));
    EXPECT_EQ(overridden.m_name1, QStringLiteral("階3"));
    const skFloor copy(overridden);
    EXPECT_EQ(document.floorCounter, 4) << "copies keep their name";
    EXPECT_EQ(copy.m_labelBackColor, 0xFFFFFF);
}

TEST_F(FloorStateTest, AttributeRecordsCarryTheFlaggedGroups)
{
    const auto f = floor();
    f->m_seats = 4;
    // The font attribute is a sum of bits: 3 is bold (1) plus italic (2), and underline would add
    // 4.
    f->m_fontAttr = 3;
    std::unique_ptr<skFloorAttr> attr(static_cast<skFloorAttr*>(f->CreateAttr()));
    EXPECT_EQ(attr->m_bold, 1);
    EXPECT_EQ(attr->m_italic, 1);
    EXPECT_EQ(attr->m_underline, 0);
    EXPECT_EQ(attr->m_seatsValid, 1);
    EXPECT_EQ(skFloorAttr().m_seatsValid, 0) << "an empty record does not mean the seats";

    skFloorAttr change;
    change.MarkEqual(*attr);
    EXPECT_EQ(change.m_name1Valid, 0);
    // The flag decides whether a value reaches the floor, so it is set by hand together with the
    // new name.
    change.m_name1Valid = 1;
    change.m_name1 = QStringLiteral("Lobby");
    change.m_fontValid = 1;
    change.m_underline = 1;
    change.m_nameDisplay = 2;
    // A height with its flag off must be ignored: the floor stays at 150.
    change.m_height = 999;
    change.m_heightValid = 0;
    EXPECT_TRUE(f->ApplyAttr(&change));
    EXPECT_EQ(f->m_name1, QStringLiteral("Lobby"));
    // The font flag covers bold, italic and underline as one group. Only underline is set in the
    // record, so the former 3 is replaced by 4 rather than joined to it.
    EXPECT_EQ(f->m_fontAttr, 4);
    EXPECT_EQ(f->m_nameDisplay, 2);
    EXPECT_EQ(f->m_height, 150);
    EXPECT_EQ(f->m_seats, 4);
    // A record of the plain base type holds nothing for a floor, and ApplyAttr reports that by
    // returning false.
    skPrimitiveAttr other;
    EXPECT_FALSE(f->ApplyAttr(&other));

    const auto s = slope();
    std::unique_ptr<skFloorAttr> slopeAttr(static_cast<skFloorAttr*>(s->CreateAttr()));
    // A slope's record carries a second record for its shape. ApplyAttr hands it on, which is why
    // the new height is read back from the shape and not from the floor.
    auto* shapeAttr = dynamic_cast<skRectangleAttr*>(slopeAttr->m_shape.get());
    ASSERT_NE(shapeAttr, nullptr);
    shapeAttr->m_height2 = 900;
    shapeAttr->m_height2Valid = 1;
    s->ApplyAttr(slopeAttr.get());
    EXPECT_EQ(static_cast<const skRectangle*>(s->GetShape())->m_height2, 900);
}

TEST_F(FloorStateTest, OffsetCopyMovesEveryEdgeOutwardKeepingTheOrder)
{
    // Both windings are tried because the outward side of an edge changes from its right to its
    // left when the points run the other way.
    for (const bool clockwise : {false, true}) {
        std::vector<skPoint> points{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
        if (clockwise)
            std::reverse(points.begin(), points.end());
        const auto f = floor(points);
        // The distance is the growth of the whole width, half of it on each side: 0 to 4000
        // becomes -50 to 4050.
        const std::unique_ptr<skFloor> grown(f->CopyOffset(100));
        ASSERT_NE(grown, nullptr);
        ASSERT_EQ(grown->m_points.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const skPoint& p = points[i];
            expectPoint(grown->m_points[i], p.x == 0 ? -50 : 4050, p.y == 0 ? -50 : 3050);
        }
        EXPECT_EQ(f->Points(), points) << "this floor keeps its outline";
    }
    const auto s = slope();
    const std::unique_ptr<skFloor> grown(s->CopyOffset(100));
    expectPoint(grown->GetPoint(0), -50, -50);
    EXPECT_EQ(grown->m_bounds.x2, 3050);

    skPoint moved[2];
    // The direction of the segment is turned by -90 degrees and followed for 5 units, so a segment
    // along +x moves to y -5.
    s->OffsetSegment(moved, 0, 0, 10, 0, -90, 5);
    expectPoint(moved[0], 0, -5);
    expectPoint(moved[1], 10, -5);
    // A segment of no length has no direction to turn, and its points stay where they are.
    s->OffsetSegment(moved, 3, 3, 3, 3, -90, 5);
    expectPoint(moved[1], 3, 3);

    // CopyOffset needs an open document and returns null without one.
    model.CloseDocument();
    application.document = nullptr;
    EXPECT_EQ(s->CopyOffset(100), nullptr);
}

TEST_F(FloorStateTest, ContainmentCountsTheEdgesAndTheToleranceOnlyWidensTheBounds)
{
    // The vertex (2000, 1500) cuts a notch into the top edge. The point (2000, 2000) lies above
    // it, inside the bounds but outside the outline. The point (2000, -0.05) passes the bounds
    // widened by 0.1 and still fails against the edges.
    const auto f = floor({{0, 0}, {4000, 0}, {4000, 3000}, {2000, 1500}, {0, 3000}});
    EXPECT_TRUE(f->ContainsPoint({2000, 0}, 0.1)) << "on an edge";
    EXPECT_TRUE(f->ContainsPoint({2000, 1500}, 0)) << "on a vertex";
    EXPECT_FALSE(f->ContainsPoint({2000, -0.05}, 0.1));
    EXPECT_FALSE(f->ContainsPoint({2000, 2000}, 0.1)) << "in the notch";
    EXPECT_TRUE(f->ContainsPoint({1000, 1000}, 0.1));
}

TEST_F(FloorStateTest, SlopeHandsItsGeometryToTheShape)
{
    const auto s = slope();
    EXPECT_EQ(s->m_height, 0);
    EXPECT_EQ(s->GetArea(), 6e6);
    // The length is width plus depth, 3000 + 2000.
    EXPECT_EQ(s->GetLength(), 5000);
    s->MoveBy(100, 0);
    EXPECT_EQ(edges(s->m_bounds), (elementtest::Edges{100, 0, 3100, 2000}));
    EXPECT_TRUE(s->m_points.empty());
    // Point 5 moves the right edge alone. The left edge stays at 100 after the move, so the width
    // becomes 3500 - 100 = 3400.
    s->SetPointAt(5, {3500, 1000});
    EXPECT_EQ(s->m_bounds.x2, 3500);
    double width = 0, depth = 0;
    EXPECT_TRUE(s->GetRectangleSize(&width, &depth));
    EXPECT_EQ(width, 3400);
    const std::unique_ptr<skFloor> copy(static_cast<skFloor*>(s->Clone()));
    EXPECT_NE(copy->GetShape(), s->GetShape()) << "a copy owns a clone of the shape";
    // The point lies beyond the right edge at 3100 from before the stretch, so the copy must have
    // taken the shape as it is now.
    EXPECT_TRUE(copy->ContainsPoint({3400, 1000}, 0));

    const auto f = floor();
    f->m_lowerSlab = 42;
    // The second number names a slab: 42 is the lower slab and colours the lower face, while 41
    // goes to the upper one.
    f->SetFaceColor({7, 42});
    f->SetFaceColor({8, 41});
    EXPECT_EQ(f->m_colorLower, 7);
    EXPECT_EQ(f->m_colorUpper, 8);
    EXPECT_EQ(f->GetFaceColor(42), 7);
    EXPECT_EQ(f->GetKindMask(), 8u);
    EXPECT_EQ(f->GetKindId(), 4u);
    document.floorLock = true;
    EXPECT_FALSE(f->IsEditable());
}

TEST_F(FloorStateTest, TableTotalsOfThePartsCountedOnTheFloor)
{
    const auto f = floor();
    // The areas 40 and 80 are large enough to stand out if a part that should be skipped were
    // added. The two counted parts give 1 + 2 = 3 solid, 2 + 4 = 6 movable, 3 + 6 = 9 work, and 2
    // x 4 and 2 x 5 of storage.
    for (auto* part : {new TotalsPart({100, 100}, 1), new TotalsPart({3999.95, 2000}, 2), new TotalsPart({5000, 0}, 40),
                       new TotalsPart({200, 200}, 80, 0)})
        document.objects.AddTail(part);
    FloorTableRow row;
    row.floorArea = 12;
    f->ComputeTableTotals(row);
    EXPECT_EQ(row.solidArea, 3) << "the parts outside and the one not counted are left out";
    EXPECT_EQ(row.movableArea, 6);
    EXPECT_EQ(row.workArea, 9);
    EXPECT_EQ(row.storageAmount, 8);
    EXPECT_EQ(row.storageLitres, 10);
    EXPECT_EQ(row.floorArea, 12) << "the table's own";
}

TEST_F(FloorStateTest, CbsKeysWithAndWithoutAShape)
{
    const auto f = floor();
    const QString flat = elementtest::cbsText(*f);
    EXPECT_TRUE(flat.startsWith(QStringLiteral("[Floor]\r\n")));
    EXPECT_TRUE(flat.endsWith(QStringLiteral("Name1=Hall\r\nName2=Second\r\nHeight=150.000\r\nThickness=200.000\r\n")))
        << flat.toStdString();

    const auto s = slope();
    const QString sloped = elementtest::cbsText(*s);
    // A shape puts its second height between the height and the thickness, so the two keys of a
    // flat floor no longer follow each other.
    EXPECT_TRUE(sloped.endsWith(QStringLiteral("Height=0.000\r\nHeight2=600.000\r\nThickness=120.000\r\n")));
    EXPECT_FALSE(sloped.contains(QStringLiteral("Height=0.000\r\nThickness")));
    EXPECT_TRUE(sloped.contains(QStringLiteral("3000"))) << "the shape's corners as the points";
    EXPECT_TRUE(s->m_points.empty());
}

TEST_F(FloorStateTest, XmlAttributesAndDxfOutline)
{
    const auto f = floor();
    f->SetID(77);
    // The lowest byte of a colour is red, so 0x0000FF is written as #ff0000.
    f->m_fontColor = 0x0000FF;
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("primitivelist"));
    f->WriteXml(writer, root, nullptr);
    ASSERT_EQ(root->children.size(), 1);
    EXPECT_EQ(root->children[0]->name, "floor");
    QStringList names;
    QMap<QString, QString> values;
    // The list keeps the order in which the attributes were written, and the map finds a value by
    // its name.
    for (const auto& [name, value] : root->children[0]->attributes) {
        names << name;
        values[name] = value;
    }
    const QStringList own{"height", "thick", "ColorU", "ColorD", "Name", "NameSecond", "CapacitySeats",
                          "DispFloorName", "StringPos", "FontName", "FontSize", "FontAttr", "FontAngle",
                          "FontColor", "BackColor"};
    // Only the tail is compared: whatever is written ahead of the floor's own attributes may
    // change without breaking this.
    EXPECT_EQ(names.mid(names.size() - own.size()), own);
    EXPECT_EQ(values["PID"], "77");
    EXPECT_EQ(values["height"], "150.000000");
    EXPECT_EQ(values["StringPos"], "0.000000,0.000000");
    EXPECT_EQ(values["FontColor"], "#ff0000");
    EXPECT_EQ(values["BackColor"], "#ffffff");

    const auto s = slope();
    // With no name to display the outline is the only entity.
    s->m_nameDisplay = 0;
    CDxfFile file;
    s->ExportDxf(file, skMatrix2D(1, 0, 0, 1, 10, 0));
    ASSERT_EQ(file.GetEntities().size(), 1u);
    const auto* polyline = dynamic_cast<const CDxfPolyline*>(file.GetEntities()[0].get());
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->m_vertices.size(), 4u);
    // The matrix shifts x by 10, which takes the corner (3000, 0) to 3010.
    EXPECT_EQ(polyline->m_vertices[1]->m_position, (DxfVector{3010, 0, 0, 1}));
    EXPECT_EQ(polyline->m_layerName, QStringLiteral("床"));

    // The name the plan shows leaves as a text centred on the label's place.
    s->m_nameDisplay = 2;
    s->m_fontSize = 5;
    CDxfFile named;
    s->ExportDxf(named, skMatrix2D(1, 0, 0, 1, 10, 0));
    ASSERT_EQ(named.GetEntities().size(), 2u);
    const auto* label = dynamic_cast<const CDxfText*>(named.GetEntities()[1].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_text, s->m_name2);
    // A font size of 5 becomes a text height of 500 in the drawing. The text hangs from its top
    // (alignment 3), so its insertion point lies half of that, 250, above the middle at 1000.
    EXPECT_DOUBLE_EQ(label->m_height, 500.0);
    EXPECT_EQ(label->m_vAlign, 3);
    EXPECT_NEAR(label->m_insertion.y, 1000.0 + 250.0, 1e-6) << "the top of a text centred on the floor's middle";
    // The middle is at 1500 + 10, and a centred text has to start to the left of it.
    EXPECT_LT(label->m_insertion.x, 1510.0);
    document.dxfByNumber = true;
    QString layer;
    s->GetDxfLayerName(2, layer);
    EXPECT_EQ(layer, "11");
}

} // namespace
