// The ceiling: default names, attribute changes, the owner room through
// deletion, replacement and loading, the lock switch and face colours.
#include "elements/ceiling/ShellFixture.h"

#include "elements/ceiling/skCeiling.h"
#include "elements/shell/skCeilingAttr.h"
#include "platform/resource/ResourceLibrary.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using shelltest::outline;
using shelltest::rectangle;

// A room as its ceiling sees it: one ceiling link.
class TestRoom : public skPolygon, public ICeilingOwnerRoom
{
public:
    // Clears the link only if it names this very ceiling, so deleting another one leaves the
    // room's own ceiling linked.
    void UnlinkCeiling(skPrimitiveList&, skPrimitive& ceiling) override
    {
        if (ceiling.m_id.GetValue() == linked)
            linked = 0;
    }
    // The link follows the successor's ID; without a successor the room is left with none.
    void OnCeilingReplaced(skPrimitiveList&, skPrimitive& old, skPrimitive* successor) override
    {
        if (old.m_id.GetValue() == linked)
            linked = successor ? successor->m_id.GetValue() : 0;
    }
    // Refuses only when the link names a different ceiling that the list can still find. An empty
    // link, the same ceiling or a link to an object that is gone all lead to adoption.
    bool AdoptCeiling(skPrimitiveList& list, skPrimitive* ceiling) override
    {
        // The list takes the ID in two halves, low 32 bits first: 0x0000000200000007 is looked up
        // as 7 and 2.
        if (linked != 0 && linked != ceiling->m_id.GetValue() &&
            list.FindByID(std::uint32_t(linked), std::uint32_t(linked >> 32)))
            return false;
        linked = ceiling->m_id.GetValue();
        return true;
    }
    // ID of the room's ceiling; 0 stands for no ceiling.
    std::uint64_t linked = 0;
};

class CeilingTest : public shelltest::ShellTest
{
protected:
    std::unique_ptr<skCeiling> ceiling(std::int32_t method = skCeiling::HeightManual, double height = 2400)
    {
        return std::make_unique<skCeiling>(outline(rectangle(0, 0, 1000, 500)),
                                           skCeiling::Values{QStringLiteral("C"), method, height, 100, 3, 4});
    }
    // A room in the list and a ceiling over it that names it.
    std::pair<TestRoom*, skCeiling*> roomWithCeiling()
    {
        // Both objects must be in the list before they are linked, because adding is what gives
        // them the IDs that the links store.
        auto* room = add(std::make_unique<TestRoom>());
        room->m_points = rectangle(0, 0, 1000, 500);
        auto* c = add(ceiling());
        c->m_ownerRoomID = room->m_id.GetValue();
        room->linked = c->m_id.GetValue();
        return {room, c};
    }
};

// Default names take their text from the resource library, so this fixture loads it; the other
// ceiling tests give a name and do without.
class CeilingNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    // GoogleTest calls this even when SetUp has skipped, so it also runs with no resources set.
    void TearDown() override { platform::resource::resetCurrentResources(); }
    modeltest::ModelFixture model;
};

TEST_F(CeilingNameTest, EmptyNamesTakeNumberedDefaultsFromOneCounter)
{
    // Asking for the next number does not use it up. The counter may already have been moved by
    // other tests, so the names are checked relative to it: if it stands at 5, the two unnamed
    // ceilings take 5 and 6, and 7 is next.
    const std::int32_t next = skCeiling::NextNameNumber();
    skCeiling first(outline(rectangle(0, 0, 10, 10)), {});
    skCeiling second(7, 0, 0, 1, 0, {});
    skCeiling named(outline(rectangle(0, 0, 10, 10)), {QStringLiteral("Hall")});
    EXPECT_EQ(first.m_name, QStringLiteral("天井%1").arg(next));
    EXPECT_EQ(second.m_name, QStringLiteral("天井%1").arg(next + 1));
    EXPECT_EQ(named.m_name, QStringLiteral("Hall"));
    EXPECT_EQ(skCeiling::NextNameNumber(), next + 2) << "a given name leaves the counter";
}

TEST_F(CeilingTest, ConstructionSetsThePenAndKeepsOrDropsColours)
{
    const skCeiling c(outline(rectangle(0, 0, 10, 10)), {QStringLiteral("A"), 1, 2400, 120, 5, 6});
    EXPECT_EQ(c.m_lineStyle, 0);
    EXPECT_EQ(c.m_lineWidth, 1);
    EXPECT_EQ(c.m_hatchColor, 0x405060u);
    EXPECT_EQ(c.m_colorUpper, 5);
    EXPECT_EQ(c.m_ownerRoomID, 0u);
    // Colours 5 and 6 are passed in but not taken over, while the thickness of 150 is.
    const skCeiling fromText(7, 3, 0x112233, 2, 0x445566, {QStringLiteral("B"), 0, 0, 150, 5, 6});
    EXPECT_EQ(fromText.m_colorUpper, 0) << "the CBS reader's constructor leaves both colours 0";
    EXPECT_EQ(fromText.m_colorLower, 0);
    EXPECT_EQ(fromText.m_layer, 7);
    EXPECT_EQ(fromText.m_group, 3);
    EXPECT_EQ(fromText.m_thickness, 150);
    // The mask is the bit at the position of the kind ID: 1 << 10 = 0x400.
    EXPECT_EQ(c.GetKindMask(), 0x400u);
    EXPECT_EQ(c.GetKindId(), 10u);
    EXPECT_FALSE(c.IsPlainPolyline());
}

TEST_F(CeilingTest, AttributeChangeSetsOnlyFlaggedValues)
{
    auto c = ceiling();
    skCeiling::AttrChange change;
    change.attr = c->GetAttr();
    change.attr.lineColor = 0xABCDEF;
    change.attr.values.thickness = 300;
    // Set without its flag, as the line colour is, so that a change applied without looking at the
    // flags would show.
    change.attr.values.height = 9999;
    change.attr.values.colorLower = 8;
    change.setThickness = true;
    change.setColorLower = true;
    c->ApplyAttrChange(change);
    EXPECT_EQ(c->m_thickness, 300);
    EXPECT_EQ(c->m_colorLower, 8);
    EXPECT_EQ(c->m_height, 2400) << "not flagged";
    EXPECT_EQ(c->m_lineColor, 0x102030u) << "not flagged";
}

TEST_F(CeilingTest, UndersideFollowsTheDocumentInAutomaticMode)
{
    EXPECT_EQ(ceiling(skCeiling::HeightManual, 2400)->GetUnderside(), 2400);
    document.ceilingHeight = 2700;
    // The ceiling's own 2400 is ignored in this mode.
    EXPECT_EQ(ceiling(skCeiling::HeightAuto, 2400)->GetUnderside(), 2700);
    // With no document there is nothing to take an automatic height from, and the result is 0.
    model.CloseDocument();
    application.document = nullptr;
    EXPECT_EQ(ceiling(skCeiling::HeightAuto, 2400)->GetUnderside(), 0);
}

TEST_F(CeilingTest, OwnerRoomIsTheOwnerAndHearsOfDeletionAndReplacement)
{
    auto [room, c] = roomWithCeiling();
    EXPECT_EQ(c->GetOwner(), room);

    list().NextStep();
    skPrimitive* copy = c->Clone();
    // The clone carries the owner's ID along, which is how the room is found and moves its link to
    // the successor.
    list().ReplaceAt(list().GetObjects().Find(c), c, copy);
    EXPECT_EQ(room->linked, copy->m_id.GetValue());
    EXPECT_FALSE(list().IsLive(c));

    list().NextStep();
    copy->MarkDeleted(list());
    EXPECT_EQ(room->linked, 0u) << "the room clears its link";

    auto* free = add(ceiling());
    // 77 is not this ceiling's ID. With owner ID 0 no room is told of the deletion, so the value
    // has to survive.
    room->linked = 77;
    free->MarkDeleted(list());
    EXPECT_EQ(room->linked, 77u) << "a free ceiling touches no room";
    EXPECT_EQ(free->GetOwner(), free);
}

TEST_F(CeilingTest, LoadingRelinksOrRemovesCeilingsByTheirOwner)
{
    // A room read without its links takes back the ceiling that names it.
    auto [room, c] = roomWithCeiling();
    // Only the room's side of the link is lost; the ceiling still names the room, and `AfterLoad`
    // restores the link from that.
    room->linked = 0;
    c->AfterLoad(list());
    EXPECT_EQ(room->linked, c->m_id.GetValue());
    EXPECT_EQ(c->m_ownerRoomID, room->m_id.GetValue());

    // A second ceiling naming the room is a stale copy: it leaves the list.
    auto* stale = add(ceiling());
    // The room is already linked to `c`, which is still in the list, so `AdoptCeiling` refuses and
    // the second ceiling is taken out.
    stale->m_ownerRoomID = room->m_id.GetValue();
    const qsizetype before = list().GetCount();
    stale->AfterLoad(list());
    EXPECT_EQ(list().GetCount(), before - 1);
    EXPECT_EQ(room->linked, c->m_id.GetValue());

    // A ceiling whose room is gone becomes a free ceiling.
    auto* orphan = add(ceiling());
    orphan->m_ownerRoomID = 0x12345678;
    orphan->AfterLoad(list());
    EXPECT_EQ(orphan->m_ownerRoomID, 0u);
    EXPECT_EQ(orphan->GetOwner(), orphan);
}

// Archives carry no owner ID, so after such a load a room's ceiling can be told only by its
// outline matching the one that `OutlineOverRoom` gives.
TEST_F(CeilingTest, ArchiveLoadedCeilingIsRecognisedByTheRoomOutline)
{
    auto* room = add(std::make_unique<TestRoom>());
    room->m_points = {{0, 0}, {0, 500}, {1000, 500}, {1000, 0}}; // clockwise
    const std::vector<skPoint> over = skCeiling::OutlineOverRoom(*room);
    // A room of four corners gives eight points, and they run counter-clockwise although this room
    // is drawn clockwise.
    ASSERT_EQ(over.size(), 8u);
    skPolygon check;
    check.m_points = over;
    EXPECT_GT(check.GetArea(), 0) << "counter-clockwise";

    auto drawn = ceiling();
    // Covers exactly the same rectangle as the room but with four points, so covering the room is
    // not enough to be taken for its ceiling.
    auto* other = add(std::move(drawn));
    other->AfterLoad(list());
    EXPECT_EQ(other->m_ownerRoomID, 0u) << "a drawn ceiling is not the room's";

    auto* built = add(ceiling());
    // The same eight points, still with no owner ID; loading now sets the link on both sides.
    built->m_points = over;
    built->AfterLoad(list());
    EXPECT_EQ(built->m_ownerRoomID, room->m_id.GetValue());
    EXPECT_EQ(room->linked, built->m_id.GetValue());
}

TEST_F(CeilingTest, LockSwitchAndFaceColours)
{
    auto c = ceiling();
    EXPECT_TRUE(c->IsEditable());
    document.locks.insert(IShellDocument::LockCeilings);
    EXPECT_FALSE(c->IsEditable());

    // Shape numbers set by hand, since no engine runs in this test.
    c->m_upperSlab = 11;
    c->m_lowerSlab = 12;
    // The colour comes first, then the picked shape: 12 is the lower slab, so only the lower
    // colour changes.
    c->SetFaceColor({9, 12});
    EXPECT_EQ(c->m_colorLower, 9);
    EXPECT_EQ(c->m_colorUpper, 3);
    c->SetFaceColor({7, 99});
    EXPECT_EQ(c->m_colorUpper, 7) << "any other object sets the upper colour";
    EXPECT_EQ(c->GetFaceColor(12), 9);
    EXPECT_EQ(c->GetFaceColor(11), 7);

    // The clone never enters a list, so the test has to own it. It keeps the slab numbers, and a
    // pick still finds the right face.
    const std::unique_ptr<skPrimitive> copy(c->Clone());
    auto* same = dynamic_cast<skCeiling*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->m_lowerSlab, 12);
    EXPECT_EQ(same->m_name, QStringLiteral("C"));
}

} // namespace

namespace {

// The name and thickness come from the document's settings, the pen and hatch from the room's
// polygon.
TEST_F(CeilingTest, RoomsMakeTheirCeilingWithTheDocumentSettings)
{
    const skPolygon room = outline(rectangle(0, 0, 3000, 2000), 0x111111, 2, 0x222222);
    const std::unique_ptr<skPrimitive> made(RoomCeilingFactory::Make(room));
    auto* c = dynamic_cast<skCeiling*>(made.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_name, QStringLiteral("設定"));
    EXPECT_EQ(c->m_thickness, 120);
    EXPECT_EQ(c->m_hatchStyle, 2);
    EXPECT_EQ(c->m_lineColor, 0x111111u);

    skCeilingAttr values;
    values.m_heightMethod = 1;
    values.m_height = 2450;
    values.m_thickness = 80;
    values.m_colorUpper = 4;
    values.m_colorLower = 5;
    IRoomCeiling& asRoomCeiling = *c;
    // Replaces what the settings gave, such as the height of 2300 by 2450 and the lower colour 9
    // by 5, and leaves the name alone.
    asRoomCeiling.SetRoomCeilingValues(values);
    // No room with ID 99 exists; the setter stores the number without looking it up.
    asRoomCeiling.SetOwnerRoomID(99);
    EXPECT_EQ(c->m_height, 2450);
    EXPECT_EQ(c->m_colorLower, 5);
    EXPECT_EQ(c->m_name, QStringLiteral("設定")) << "only the name comes from the document";
    EXPECT_EQ(asRoomCeiling.GetOwnerRoomID(), 99u);
}

} // namespace
