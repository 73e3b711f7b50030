// A zone's and a floor's table rows add up the parts whose centre lies inside
// and that count in totals: storage (the edition's unit and litres), current
// storage, power and areas; and a part finds the zones it lies in by level.
#include "PartFixture.h"

#include "core/PartAttrChange.h"
#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"

namespace {

using parttest::PartTest;

class PartTotalsTest : public PartTest
{
protected:
    static skPolygon Square(double size)
    {
        return skPolygon({skPoint(0, 0), skPoint(size, 0), skPoint(size, size), skPoint(0, size)}, 1, 0, 0, 0);
    }

    // Two desks inside the 5 m square (one left out of totals) and one outside it.
    void AddDesks()
    {
        auto counted = Place(100, 100);
        counted->m_watt = 150;
        counted->m_currentStorage = 4;
        // The litre edition keeps its storage under its own key, which the floor
        // table reads whatever the edition.
        application.editionType = 3;
        PartAttrChange litres;
        litres.storageSize.Set(80.0);
        counted->ApplyExtAttrChange(litres);
        application.editionType = 0;
        auto left = Place(2000, 2000);
        left->SetCountedInTotal(0);
        auto outside = Place(9000, 9000);
        for (auto* part : {counted.release(), left.release(), outside.release()})
            list.AddTail(part);
    }
};

TEST_F(PartTotalsTest, ZoneRowsAddTheCountedPartsInside)
{
    AddDesks();
    skZone zone(Square(5000), skZone::LevelArea, QStringLiteral("営業"));
    skZoneTableRow row;
    EXPECT_EQ(skZone::ComputeTableTotals(row, zone, &list), 1);
    EXPECT_EQ(row.names[skZone::LevelArea], QStringLiteral("営業"));
    EXPECT_DOUBLE_EQ(row.storageCapacity, 10.0);
    EXPECT_DOUBLE_EQ(row.currentStorage, 4.0);
    EXPECT_DOUBLE_EQ(row.power, 150.0);
}

TEST_F(PartTotalsTest, FloorRowsAddStorageInBothUnits)
{
    AddDesks();
    skFloor::Values values;
    skFloor floor(Square(5000), values);
    FloorTableRow row;
    floor.ComputeTableTotals(row);
    EXPECT_DOUBLE_EQ(row.storageAmount, 10.0);
    EXPECT_DOUBLE_EQ(row.storageLitres, 80.0);
}

// Each level names the first zone of that level, from the list's head, that
// holds the part's centre.
TEST_F(PartTotalsTest, ZoneNamesComeFromTheFirstZoneOfEachLevelUnderTheCentre)
{
    list.AddTail(new skZone(Square(5000), skZone::LevelZone, QStringLiteral("本社")));
    list.AddTail(new skZone(Square(3000), skZone::LevelArea, QStringLiteral("営業")));
    list.AddTail(new skZone(Square(3000), skZone::LevelArea, QStringLiteral("後の営業")));
    const auto inner = Place(100, 100);
    const auto outer = Place(4000, 4000);
    QString names[3];
    inner->GetZone0Name(&list, names[0]);
    inner->GetZone1Name(&list, names[1]);
    inner->GetZone2Name(&list, names[2]);
    EXPECT_EQ(names[0], QStringLiteral("本社"));
    EXPECT_EQ(names[1], QStringLiteral("営業"));
    EXPECT_EQ(names[2], QString());
    outer->GetZone1Name(&list, names[1]);
    EXPECT_EQ(names[1], QString());
    outer->GetZone1Name(nullptr, names[1]);
    EXPECT_EQ(names[1], QString());
}

} // namespace
