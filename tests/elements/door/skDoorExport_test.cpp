// The door in the exchange formats: the "[Fitting]" CBS section (with the oldest catalogue's
// turned-round keys), the "door" XML element, the symbol's DXF entities, and the output of a door
// without a master, which reads nothing of one.
#include "PlacedDoorFixture.h"

#include "core/dxf/DxfEntities.h"

#include <algorithm>
#include <cmath>

using namespace doortest;

namespace {

class DoorExportTest : public PlacedDoorTest
{
protected:
    QString cbs(skDoor& d)
    {
        return elementtest::cbsText(d);
    }
    // Writes the door below an empty root and returns its attributes in the order written. The
    // expectations do not stop the function, so a door that writes no element would fail at
    // children[0].
    static QList<std::pair<QString, QString>> xml(skDoor& d)
    {
        modeltest::TestXmlWriter writer;
        auto root = std::make_shared<modeltest::TestXmlElement>("root");
        const XmlElementPtr element = d.WriteXml(writer, root, nullptr);
        EXPECT_EQ(root->children.size(), 1);
        EXPECT_EQ(root->children[0]->name, "door");
        return root->children[0]->attributes;
    }
};

TEST_F(DoorExportTest, CbsSectionWritesTheTurnedRoundKeysForTheOldestCatalogue)
{
    // With this flag the plain keys are turned round, angle 90 to -90 and reverse 1 to 0, while
    // the PRO2_ keys keep the door's own values.
    master->M3dConvertReversed = 1;
    auto d = door({1000.25, -20}, 90, 800, 1);
    // The index counts from 0 and the Number key from 1, so index 2 is written as 3.
    d->m_masterIndex = 2;
    d->m_bottom = 5;
    const QString base = QStringLiteral("Layer=%1\r\nGroup=0\r\n").arg(d->GetCbsLayerNumber());
    EXPECT_EQ(cbs(*d), "[Fitting]\r\n" + base
                           + "Number=3\r\nPosition=1000.250,-20.000\r\nBottomHeight=5.000\r\nAngle=-90.000\r\n"
                             "PRO2_Angle=90.000\r\nWidth=800.000\r\nHeight=2000.000\r\nReverse=0\r\n"
                             "PRO2_Reverse=1\r\n");
    // Writing leaves the number in the door as well. The angle is still 90 afterwards, so the
    // turning round happens in the output and not in the door.
    EXPECT_EQ(d->m_cbsNumber, 3);
    EXPECT_EQ(d->m_angle, 90);
    master->M3dConvertReversed = 0;
    EXPECT_TRUE(cbs(*d).contains("Angle=90.000\r\nPRO2_Angle=90.000\r\n"));
    EXPECT_TRUE(cbs(*d).contains("Reverse=1\r\nPRO2_Reverse=1\r\n"));
}

TEST_F(DoorExportTest, XmlElementWithScaleAgainstTheMaster)
{
    master->XmlId = 4;
    // The master's symbol angle is added to the door's own: 30 + 90 gives the 120 expected below.
    master->SymbolAngle = 90;
    auto d = door({100, 200}, 30);
    d->m_id.SetValue(77);
    d->m_inWall = 1;
    // The lists are compared as a whole, so the order of the attributes counts as much as their
    // values.
    const QList<std::pair<QString, QString>> expected{
        {"PID", "77"},
        {"layer", "4"},
        {"master_id", "4"},
        {"pos", "100.000000,200.000000"},
        {"angle", "120.000000"},
        {"width", "800.000000"},
        {"height", "2000.000000"},
        {"depth", "100.000000"},
        {"bottom", "0.000000"},
        {"scale", "1.000000,1.000000,1.000000"},
        {"Reversed", "0"},
        {"WallThickL", "50.000000"},
        {"WallThickR", "50.000000"},
        {"WallThickFlag", "1"},
    };
    EXPECT_EQ(xml(*d), expected);
    d->SetWallThickness(100, 50);
    d->m_width = 1200;
    // Each factor is the door's size over the master's: 1200 / 800 = 1.5 for the width, (100 + 50)
    // / 100 = 1.5 for the depth and 2000 / 2000 = 1 for the height.
    EXPECT_TRUE(xml(*d).contains(std::pair<QString, QString>{"scale", "1.500000,1.500000,1.000000"}));
}

TEST_F(DoorExportTest, DoorWithoutMasterWritesWhatItHolds)
{
    skDoor::Size size;
    size.angle = 45;
    size.width = 900;
    size.height = 2100;
    // The door holds only its own sizes here, so a writer that reached for the master would follow
    // a null pointer.
    skDoor d(nullptr, 1, 4, 0, {0, 0}, size);
    const QString text = cbs(d);
    EXPECT_TRUE(text.contains("Number=0\r\n"));
    EXPECT_TRUE(text.contains("Angle=45.000\r\nPRO2_Angle=45.000\r\n"));
    EXPECT_TRUE(text.contains("Reverse=1\r\nPRO2_Reverse=1\r\n"));
    const auto attributes = xml(d);
    // The attribute is left out altogether instead of being written with an empty or zero id, and
    // the scale falls back to 1 because there is no size to divide by.
    EXPECT_FALSE(std::any_of(attributes.begin(), attributes.end(), [](const auto& a) { return a.first == "master_id"; }));
    EXPECT_TRUE(attributes.contains(std::pair<QString, QString>{"angle", "45.000000"}));
    EXPECT_TRUE(attributes.contains(std::pair<QString, QString>{"scale", "1.000000,1.000000,1.000000"}));
    CDxfFile file;
    d.ExportDxf(file, skMatrix2D());
    // The plan symbol comes from the master, so without one the file gets no entities, not even an
    // outline.
    EXPECT_EQ(int(file.GetEntities().size()), 0);
}

// The symbol leaves as the plan draws it: its rectangle a closed outline of its four corners, then
// its line, then its arc.
TEST_F(DoorExportTest, DxfEntitiesOfTheSymbol)
{
    auto d = door({0, 0});
    CDxfFile file;
    d->ExportDxf(file, skMatrix2D());
    const DxfEntityList& entities = file.GetEntities();
    ASSERT_EQ(entities.size(), 3u);
    const auto* box = dynamic_cast<const CDxfPolyline*>(entities[0].get());
    ASSERT_NE(box, nullptr);
    // The closed flag supplies the edge from the last corner back to the first, so four vertices
    // are enough.
    EXPECT_EQ(box->GetFlags(), CDxfPolyline::FlagClosed);
    std::vector<std::pair<double, double>> corners;
    for (const auto& vertex : box->m_vertices)
        corners.emplace_back(std::round(vertex->m_position.x), std::round(vertex->m_position.y));
    // Rounding removes floating-point noise and sorting removes the order, so the check does not
    // depend on the corner the outline starts from or on its direction. Width 800 and depth 100
    // around (0, 0) give 400 and 50 to each side.
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{-400, -50}, {-400, 50}, {400, -50}, {400, 50}}));
    EXPECT_NE(dynamic_cast<const CDxfLine*>(entities[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CDxfArc*>(entities[2].get()), nullptr);
}

} // namespace
