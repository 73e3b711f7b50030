// The zone: default names by level, attribute records, drawing by style,
// table totals over parts, stored forms (capacity written and read on one
// condition in every save format), CBS and XML output.
#include "elements/ceiling/ShellFixture.h"

#include "elements/zone/skZone.h"
#include "elements/zone/skZoneAttr.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/resource/ResourceLibrary.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using modeltest::Image;
using platform::gdi::Op;
using shelltest::int32s;
using shelltest::outline;
using shelltest::rectangle;

class ZoneTest : public shelltest::ShellTest
{
protected:
    std::unique_ptr<skZone> zone(std::uint8_t hatch = 0)
    {
        auto z = std::make_unique<skZone>(outline(rectangle(0, 0, 4000, 3000), 0x102030, hatch), 1,
                                          QStringLiteral("会議室"));
        z->m_capacity = 12;
        return z;
    }
};

class ZoneNameTest : public ZoneTest
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    // GoogleTest runs TearDown even when SetUp skipped, so the reset also happens when no
    // resources were set.
    void TearDown() override { platform::resource::resetCurrentResources(); }
};

TEST_F(ZoneNameTest, DefaultNamesCountPerLevel)
{
    // The counters may already have moved in this process, so the test starts from their present
    // values. Asking does not use a number up: the first zone made afterwards is named with the
    // value of zones itself, the second with zones + 1.
    const std::int32_t zones = skZone::NextNameNumber(0);
    const std::int32_t areas = skZone::NextNameNumber(1);
    const skPolygon shape = outline(rectangle(0, 0, 10, 10));
    EXPECT_EQ(skZone(shape, 0, {}).m_name, QStringLiteral("ゾーン%1").arg(zones));
    EXPECT_EQ(skZone(shape, 0, {}).m_name, QStringLiteral("ゾーン%1").arg(zones + 1));
    // Level 1 counts for itself: the two zones of level 0 made just before do not move its number.
    EXPECT_EQ(skZone(shape, 1, {}).m_name, QStringLiteral("エリア%1").arg(areas));
    // The constructor that takes only a name makes a zone of level 0, so it gets the third number
    // of that series.
    EXPECT_EQ(skZone(QString()).m_name, QStringLiteral("ゾーン%1").arg(zones + 2));
    EXPECT_EQ(skZone(shape, 3, {}).m_name, QString()) << "a level without a name keeps the empty name";
    EXPECT_EQ(GetZoneLevelName(2), QStringLiteral("スペース"));
    EXPECT_EQ(GetZoneLevelName(3), QString());
    EXPECT_EQ(GetZoneLevelName(-1), QString());
}

TEST_F(ZoneTest, AttributeRecordsRoundTripAndOtherRecordsAreRefused)
{
    auto z = zone();
    const std::unique_ptr<skPrimitiveAttr> record(z->CreateAttr());
    auto* attr = dynamic_cast<skZoneAttr*>(record.get());
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->m_name.value, QStringLiteral("会議室"));
    EXPECT_EQ(attr->m_capacity.value, 12);
    EXPECT_EQ(attr->m_level.flag, 0);
    EXPECT_TRUE(z->AcceptsAttr(attr));

    attr->m_capacity.Set(30);
    attr->m_hatchColor.Set(0x00FF00);
    attr->m_level.value = 2; // not flagged
    EXPECT_TRUE(z->ApplyAttr(attr));
    EXPECT_EQ(z->m_capacity, 30);
    EXPECT_EQ(z->m_hatchColor, 0x00FF00u);
    // The record carries level 2 but with flag 0, so ApplyAttr passes over it and the zone stays
    // at level 1. A value without its flag has no effect.
    EXPECT_EQ(z->m_level, 1);

    skPrimitiveAttr other;
    EXPECT_FALSE(z->AcceptsAttr(&other));
    EXPECT_FALSE(z->ApplyAttr(&other));
}

TEST_F(ZoneTest, UnfilledZoneShowsOnlyItsOutlineInTheChildPass)
{
    auto z = zone(0);
    platform::gdi::RecordingDC dc;
    const ViewTransform view{0, 0, 10, 0};
    z->Draw(view, dc, 0, 0, nullptr, -1);
    // Without a hatch, Draw must issue no call at all; the outline comes from DrawChildren. A
    // filled zone already paints a polygon in Draw, and its first polygon call carries the fill
    // brush.
    EXPECT_TRUE(dc.Calls().empty());
    z->DrawChildren(view, dc, 0, 0, nullptr, -1);
    EXPECT_FALSE(dc.CallsOf(Op::Polygon).empty());
    dc.Clear();
    auto filled = zone(1);
    filled->Draw(view, dc, 0, 0, nullptr, -1);
    ASSERT_FALSE(dc.CallsOf(Op::Polygon).empty());
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.brush, platform::gdi::Brush::Solid(0x405060u));
}

// A placed part as the zone table sees it: the table knows parts by their class name.
class TestPart : public skPrimitive, public IZoneTotalsPart
{
public:
    TestPart(skPoint centre, bool counted) : counted(counted)
    {
        // The call creates the function's static class record, so the record exists as soon as a
        // part does. The bounds are a 200 by 200 square around the given centre.
        GetThisClass();
        SetBounds({centre.x - 100, centre.y - 100, centre.x + 100, centre.y + 100});
    }
    static const CRuntimeClass* GetThisClass()
    {
        static const CRuntimeClass record("skPart", skPrimitive::GetThisClass(), nullptr, CRuntimeClass::kNoSchema);
        return &record;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
    std::int32_t IsCountedInTotal() const override { return counted ? 1 : 0; }
    double GetStorageSize() const override { return 10; }
    double GetCurrentStorage() const override { return 4; }
    double GetWatt() const override { return 100; }
    double GetMovableArea() const override { return 0.5; }
    double ComputeSolidArea() override { return 0.25; }
    double GetWorkArea() const override { return 1; }
    bool counted;
};

TEST_F(ZoneTest, TableTotalsCountThePartsStandingInTheZone)
{
    auto* z = add(zone());
    add(std::make_unique<TestPart>(skPoint(1000, 1000), true));
    add(std::make_unique<TestPart>(skPoint(4000, 1500), true)); // centre on the outline
    add(std::make_unique<TestPart>(skPoint(2000, 2000), false)); // not counted in totals
    add(std::make_unique<TestPart>(skPoint(9000, 9000), true));  // outside
    skZoneTableRow row;
    // Of the four parts, the one inside and the one centred on the outline count; the uncounted
    // one and the one outside do not. The sums are therefore 2 × 10 = 20 storage, 2 × 100 = 200
    // power and 2 × 0.25 = 0.5 solid area. The zone's own 4000 × 3000 is listed as 12.0, that is,
    // divided by a million.
    EXPECT_EQ(skZone::ComputeTableTotals(row, *z, &list()), 2);
    EXPECT_EQ(row.names[1], QStringLiteral("会議室"));
    EXPECT_EQ(row.zone, z);
    EXPECT_DOUBLE_EQ(row.area, 12.0);
    EXPECT_DOUBLE_EQ(row.storageCapacity, 20);
    EXPECT_DOUBLE_EQ(row.power, 200);
    EXPECT_DOUBLE_EQ(row.solidArea, 0.5);

    z->Reverse();
    skZoneTableRow clockwise;
    skZone::ComputeTableTotals(clockwise, *z, &list());
    EXPECT_DOUBLE_EQ(clockwise.area, 12.0) << "a zone drawn clockwise lists its area as it is";

    // Without a list the call returns 0 and leaves the row as the caller filled it, shown by the 7
    // that survives.
    skZoneTableRow untouched;
    untouched.power = 7;
    EXPECT_EQ(skZone::ComputeTableTotals(untouched, *z, nullptr), 0);
    EXPECT_EQ(untouched.power, 7);
}

TEST_F(ZoneTest, StorageStreamsInBothTextForms)
{
    auto z = zone();
    for (int version : {103, 100}) {
        Image image(version);
        ASSERT_TRUE(z->LoadSaveOle(image.cs, true, 3));
        image.Reopen();
        ASSERT_TRUE(image.cs.OpenStorage(u"Zone"));
        EXPECT_EQ(image.Stream("Zone.3._1"), int32s({12}));
        const QByteArray name = image.Stream("Zone.3");
        // The level comes first, then the length of the name: 3 counts the characters of 会議室,
        // while the older form gives 6, two bytes for each.
        EXPECT_EQ(name.left(8), int32s({1, version > 100 ? 3 : 6}));
        // Removing the stream imitates a file saved without a capacity: the load must still
        // succeed and give 0. The storage is left again so that the load starts from where the
        // save did.
        image.cs.m_current->DestroyElement(QStringLiteral("Zone.3._1"));
        image.cs.LeaveStorage();
        skZone loaded;
        ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 3));
        EXPECT_EQ(loaded.m_name, QStringLiteral("会議室")) << version;
        EXPECT_EQ(loaded.m_level, 1);
        EXPECT_EQ(loaded.m_capacity, 0) << "missing capacity stream";
        EXPECT_EQ(loaded.Points(), z->Points());
    }
}

// Every save format's archive reads back whole: the capacity is written
// exactly when the schema the file carries makes a reader take it (the
// version-25 and version-28 formats included).
TEST_F(ZoneTest, EveryArchiveFormatReadsBack)
{
    auto z = zone();
    for (std::uint32_t schema : {25u, 28u}) {
        // The override lasts for one turn of the loop and spans both writing and reading, so both
        // sides work with the same schema.
        platform::classlib::SchemaOverride older({RUNTIME_CLASS(skZone)}, VERSIONABLE_SCHEMA | schema);
        const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObject(z.get()); });
        skZone* loaded = nullptr;
        ASSERT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> loaded; })) << schema;
        ASSERT_NE(loaded, nullptr);
        // The archive hands back a newly made object that belongs to the caller.
        std::unique_ptr<skZone> owned(loaded);
        EXPECT_EQ(loaded->m_name, QStringLiteral("会議室")) << schema;
        EXPECT_EQ(loaded->m_capacity, 12) << schema;
    }
    const QByteArray name = QByteArray::fromHex("fffeff03") + QByteArray::fromHex("1a4f708ba45b");
    // The archive ends with the level, the name and the capacity, in this order. Below, at schema
    // 21, it ends with the name, so a reader of that format finds no stray number after it.
    EXPECT_TRUE(elementtest::archived(*z).endsWith(int32s({1}) + name + int32s({12})));
    platform::classlib::SchemaOverride oldest({RUNTIME_CLASS(skZone)}, VERSIONABLE_SCHEMA | 21);
    EXPECT_TRUE(elementtest::archived(*z).endsWith(int32s({1}) + name)) << "no capacity below schema 22";

    const std::vector<skPrimitive*> converted = z->ConvertForOldFormat(SaveFormatVersion18);
    // The converted objects belong to the caller. The class record is compared for identity, so a
    // zone, though derived from skPolygon, would not pass.
    const std::unique_ptr<skPrimitive> plain(converted.at(0));
    EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(skPolygon));
}

TEST_F(ZoneTest, CbsAndXml)
{
    auto z = zone();
    z->m_name = QStringLiteral("A\nB");
    // CBS holds one value to a line, so a line break inside a name is written as U+2028. The XML
    // below keeps the same break as it is.
    EXPECT_TRUE(elementtest::cbsText(*z).endsWith(QStringLiteral("ZoneLevel=1\r\nZoneName=A\u2028B\r\n")));
    shelltest::RecordingXml xml;
    z->m_id.SetValue(9);
    z->WriteXml(xml, nullptr, nullptr);
    EXPECT_EQ(xml.names, QStringList{"zone"});
    // Only the last four attributes are compared; those before them are left out of this check.
    EXPECT_EQ(xml.attributes.mid(xml.attributes.size() - 4),
              (QStringList{"PID=9", "ZoneName=A\nB", "CapacitySeats=12", "DrawPolygon=0"}));
}

} // namespace
