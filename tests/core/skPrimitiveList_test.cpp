// The document's container of drawing objects: adding with IDs, search by ID
// through undo, the selection, picking, drawing order, both stored forms and groups.
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/skGroup.h"
#include "core/skLayer.h"
#include "core/skPrimitiveIDCreator.h"
#include "core/skPrimitiveList.h"
#include "PrimitiveListFixtures.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <memory>

using platform::gdi::Op;
using platform::storage::MemoryBlock;

// A second class under another word, so that a mixed list round-trips.
class TestPillar : public TestBox
{
    TESSARO_DECLARE_SERIAL(TestPillar)
public:
    using TestBox::TestBox;
    // Without this override a clone would be a TestBox and would be stored under the other word.
    skPrimitive* Clone() const override { return new TestPillar(*this); }
    // Must equal the word registered in the round-trip test, since loading picks the class by it.
    QString Word() const override { return QStringLiteral("Pillar"); }
};
TESSARO_IMPLEMENT_SERIAL(TestPillar, TestBox, VERSIONABLE_SCHEMA | 25)

TEST_F(PrimitiveListTest, NewObjectsTakeTheNextIdAndRaiseEventFifteenOnce)
{
    TestBox* a = Add(4, {0, 0, 10, 10});
    TestBox* b = Add(4, {0, 0, 10, 10});
    // The first ID handed out in this fixture is 2; other tests rely on that when they search for
    // a fixed ID.
    EXPECT_EQ(a->m_id.GetValue(), 2u);
    EXPECT_EQ(b->m_id.GetValue(), 3u);
    // An object that arrives with an ID keeps it and raises nothing.
    list.GetObjects().RemoveTail();
    list.AddTail(b);
    EXPECT_EQ(b->m_id.GetValue(), 3u);
    EXPECT_EQ(host.arranged, (std::vector<std::uint64_t>{2, 3}));

    // A hit list never notifies.
    doc.ids.SetCounter(0x1'0000'0005ull);
    skPrimitiveList hits(list);
    // Switches off the event but not the numbering: c still gets an ID from the document.
    hits.m_notify = 0;
    // The counter holds the last ID issued, so c takes 0x100000006. The box added to the main list
    // afterwards takes 0x100000007, because both lists draw on the same counter.
    auto* c = new TestBox(4, {0, 0, 1, 1});
    hits.AddTail(c);
    EXPECT_EQ(c->m_id.GetValue(), 0x1'0000'0006ull);
    EXPECT_EQ(host.arranged.size(), 2u);
    hits.DeleteAll();
    // The event carries the whole ID, both halves.
    Add(4, {0, 0, 1, 1});
    EXPECT_EQ(host.arranged.back(), 0x1'0000'0007ull);
}

TEST_F(PrimitiveListTest, FindByIdFollowsMovesUndoTruncationAndPurge)
{
    std::vector<TestBox*> boxes;
    for (int i = 0; i < 50; ++i)
        boxes.push_back(Add(4, {double(i), 0, double(i) + 1, 1}));
    TestBox* old = boxes[20];
    const std::uint64_t id = old->m_id.GetValue();

    // A move: a successor takes over the ID and is inserted after the old one.
    list.NextStep();
    auto* moved = static_cast<TestBox*>(old->Clone());
    moved->MoveBy(100, 0);
    moved->SetBornAtLast(list);
    old->ReplaceBy(list, moved);
    list.InsertAfter(list.GetObjects().Find(old), moved);
    // Old and new box are now both in the list under one ID, and the search must return whichever
    // is alive at the current step.
    EXPECT_EQ(list.FindByID(std::uint32_t(id), 0), moved);
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(list.FindByID(std::uint32_t(id), 0), old);
    ASSERT_TRUE(list.Redo());

    // Truncation removes what came after the step; the index follows.
    list.TruncateToStep(0);
    EXPECT_EQ(list.FindByID(std::uint32_t(id), 0), old);
    // Down from 51: truncation removes the successor for good, whereas undo only hides it and
    // leaves it open to redo.
    EXPECT_EQ(list.GetCount(), 50);

    list.NextStep();
    old->MarkDeleted(list);
    // Until the purge the deleted box stays in the list for undo. Purging drops it, and the search
    // must then neither find it nor lose its neighbours.
    list.PurgeHistory();
    EXPECT_EQ(list.FindByID(std::uint32_t(id), 0), nullptr);
    EXPECT_EQ(list.FindByID(std::uint32_t(boxes[21]->m_id.GetValue()), 0), boxes[21]);
    EXPECT_EQ(list.FindByID(12345, 0), nullptr);
}

TEST_F(PrimitiveListTest, SelectedIdsKeepIndexZeroForThePrimaryEvenWhenItIsLast)
{
    TestBox* a = Add(4, {0, 0, 1, 1});
    TestBox* b = Add(4, {0, 0, 1, 1});
    TestBox* primary = Add(4, {0, 0, 1, 1});
    a->Select();
    b->Select();
    primary->SelectPrimary();

    // Room for one ID only. The primary must get it although two other selected objects come
    // before it in the list.
    std::uint64_t one[1] = {0xDEAD};
    EXPECT_EQ(list.GetSelectedIDs(one, 1), 1);
    EXPECT_EQ(one[0], primary->m_id.GetValue());

    std::uint64_t three[3] = {};
    EXPECT_EQ(list.GetSelectedIDs(three, 3), 3);
    EXPECT_EQ(three[0], primary->m_id.GetValue());
    EXPECT_EQ(three[1], a->m_id.GetValue());
    EXPECT_EQ(three[2], b->m_id.GetValue());

    // Without a primary, index 0 stays as it was and the others still start at 1.
    primary->Deselect();
    std::uint64_t two[3] = {0xDEAD, 0, 0};
    // The result includes the reserved slot 0: 3 for two selected objects. A caller can tell a
    // missing primary only by what it put there beforehand.
    EXPECT_EQ(list.GetSelectedIDs(two, 3), 3);
    EXPECT_EQ(two[0], 0xDEADu);
    EXPECT_EQ(two[1], a->m_id.GetValue());
    EXPECT_EQ(two[2], b->m_id.GetValue());
}

TEST_F(PrimitiveListTest, PickPrefersTheSelectedObjectThenTheTopmost)
{
    TestBox* lower = Add(4, {0, 0, 10, 10});
    TestBox* upper = Add(4, {5, 5, 15, 15});
    skPrimitive* hit = nullptr;
    // The point lies in both boxes. The result 0 does not mean a miss: it says that the object
    // found was not selected, while 1 below says that it was.
    EXPECT_EQ(list.PickAt({7, 7}, hit, 0.0), 0);
    EXPECT_EQ(hit, upper);
    lower->Select();
    EXPECT_EQ(list.PickAt({7, 7}, hit, 0.0), 1);
    EXPECT_EQ(hit, lower);
    // Nothing lies under the selected lower box at this point, so the search comes round to the
    // topmost one again.
    EXPECT_EQ(list.PickNextBelow({7, 7}, 0.0), upper);
}

TEST_F(PrimitiveListTest, DrawsByLayerOrderSkipsHiddenLayersAndPutsTheSelectionOnTop)
{
    Add(1, {0, 0, 1, 1}, "frame");
    Add(12, {0, 0, 1, 1}, "twelve");
    Add(4, {0, 0, 1, 1}, "four")->SelectPrimary();
    Add(0, {0, 0, 1, 1}, "underlay");
    Add(6, {0, 0, 1, 1}, "hidden");
    Add(13, {0, 0, 1, 1}, "thirteen");
    Add(5, {0, 0, 1, 1}, "five")->Select();
    doc.layers[6]->m_visible = 0;

    platform::gdi::RecordingDC dc;
    ASSERT_EQ(list.Draw(ViewTransform{}, dc, skRect(-10, -10, 10, 10), 4, false, nullptr, 0, 0), 1);
    // Drawing order is not numeric: layer 0 comes first, then 12, 4 and 5, with layer 1 last, and
    // layer 13 is left out like the hidden 6. The selected boxes are then drawn a second time,
    // with 255 for the primary and 16711680 for the other.
    EXPECT_EQ(Drawn(dc), (std::vector<QString>{"underlay:0:-1:0", "twelve:0:-1:0", "four:0:-1:0", "five:0:-1:0",
                                               "frame:0:-1:0", "four:2:255:0", "five:2:16711680:0"}));

    // Only layer 5, then all but layer 5.
    dc.Clear();
    // The arguments 1 and 5 restrict the drawing to layer 5. The selection pass obeys them as
    // well, so the selected box on layer 4 is missing from both passes.
    list.Draw(ViewTransform{}, dc, skRect(-10, -10, 10, 10), 4, false, nullptr, 1, 5);
    EXPECT_EQ(Drawn(dc), (std::vector<QString>{"five:0:-1:0", "five:2:16711680:0"}));

    // Draw depends on the application object and returns 0 without it, against 1 for a completed
    // drawing.
    ModelServices::SetApplication(nullptr);
    EXPECT_EQ(list.Draw(ViewTransform{}, dc, skRect(), 4, false, nullptr, 0, 0), 0);
}

TEST_F(PrimitiveListTest, LayerIndexesOfOldFilesPassThroughEveryTableInTurn)
{
    TestBox* a = Add(1, {});
    TestBox* b = Add(-3, {});
    TestBox* c = Add(1, {});
    list.ConvertLayerIndexes(3);
    EXPECT_EQ(a->m_layer, 8);
    EXPECT_EQ(b->m_layer, 8); // the first table's "other" entry 8, then 5, 6 and 8
    c->m_layer = 1;
    // The argument decides where in the chain of tables the conversion enters: layer 1 ends at 8
    // when started from 3 but at 2 from 12. Boxes a and b are converted a second time here, so
    // only c is checked.
    list.ConvertLayerIndexes(12);
    EXPECT_EQ(c->m_layer, 2);
}

namespace {

QByteArray saveImage(skPrimitiveList& list)
{
    auto block = MemoryBlock::allocate(0);
    CCompoundStorage cs;
    EXPECT_TRUE(cs.CreateOnHGlobal(block));
    list.LoadSaveOle(cs, true, -1);
    // Read before Close, while the storage can still be asked. The block is then cut to this
    // length so that two images can be compared byte for byte.
    const std::uint32_t size = cs.GetSize();
    cs.Close();
    return block->bytes().left(size);
}

QByteArray archive(skPrimitiveList& list)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
        // A storing archive buffers its output; closing it flushes the rest into the file, which
        // has to happen before Detach takes the bytes.
        ar.Close();
    }
    return file.Detach();
}

} // namespace

TEST_F(PrimitiveListTest, MixedListRoundTripsByteForByteInBothForms)
{
    // Loading creates each object through the factory registered for its stored word, so both
    // words must be known before the image is opened. The registrations end with the test.
    ClassWords::ScopedRegistration polyline(u"Polyline", []() -> skData* { return new TestBox; });
    ClassWords::ScopedRegistration pillar(u"Pillar", []() -> skData* { return new TestPillar; });
    Add(4, {0, 0, 10, 5}, "desk");
    list.AddTail(new TestPillar(2, {1, 2, 3, 4}, "pillar"));
    Add(5, {-1, -1, 1, 1}, "日本語");

    const QByteArray image = saveImage(list);
    skPrimitiveList loaded;
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.OpenOnHGlobal(MemoryBlock::fromBytes(image)));
        ASSERT_TRUE(loaded.LoadSaveOle(cs, false, -1));
    }
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_FALSE(loaded.HasSkippedEntries());
    // The pillar was added second and so has ID 3. Finding it by that ID and casting it shows that
    // both the ID and the class came through.
    EXPECT_NE(dynamic_cast<TestPillar*>(loaded.FindByID(3, 0)), nullptr);
    // Saving the loaded list again and comparing the bytes covers every stored field and the order
    // of the objects without naming them.
    EXPECT_EQ(saveImage(loaded), image);

    const QByteArray bytes = archive(list);
    skPrimitiveList fromArchive;
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        fromArchive.Serialize(ar);
    }
    ASSERT_EQ(fromArchive.GetCount(), 3);
    EXPECT_EQ(archive(fromArchive), bytes);
}

TEST_F(PrimitiveListTest, LoadReportsWhenTheStorageOrEntriesAreMissing)
{
    ClassWords::ScopedRegistration polyline(u"Polyline", []() -> skData* { return new TestBox; });
    auto block = MemoryBlock::allocate(0);
    CCompoundStorage empty;
    ASSERT_TRUE(empty.CreateOnHGlobal(block));
    skPrimitiveList loaded;
    // Loading returns true even though the list's storage is not there. The loss shows only in
    // HasSkippedEntries, so a caller has to ask for it.
    EXPECT_TRUE(loaded.LoadSaveOle(empty, false, -1));
    EXPECT_TRUE(loaded.HasSkippedEntries());

    // A deleted object is counted in "Size" but not stored: no damage.
    Add(4, {0, 0, 1, 1});
    list.NextStep();
    Add(4, {0, 0, 1, 1})->MarkDeleted(list);
    const QByteArray image = saveImage(list);
    CCompoundStorage cs;
    ASSERT_TRUE(cs.OpenOnHGlobal(MemoryBlock::fromBytes(image)));
    // Reuses the list from the failed load, whose flag was set: a load must clear the previous
    // report and contents. Of the two objects counted one is stored, which leaves 1 deleted entry.
    EXPECT_TRUE(loaded.LoadSaveOle(cs, false, -1));
    EXPECT_EQ(loaded.GetCount(), 1);
    EXPECT_FALSE(loaded.HasSkippedEntries());
    EXPECT_EQ(loaded.GetLoadReport().deletedEntries, 1u);
}

TEST_F(PrimitiveListTest, GroupBoundsMembersDeletionAndRotation)
{
    auto* group = new skGroup(&list, 4, "g");
    list.AddTail(group);
    // No members: empty bounds rather than an inverted rectangle.
    EXPECT_EQ(group->m_bounds.x1, 0.0);
    EXPECT_EQ(group->m_bounds.x2, 0.0);

    TestBox* a = Add(4, {0, 0, 10, 10});
    TestBox* b = Add(4, {20, 0, 30, 10});
    a->m_group = b->m_group = group->m_group;
    // Assigning m_group does not tell the group about its members. A move by nothing makes it work
    // out its bounds again, now 0 to 30 across.
    group->MoveBy(0, 0);
    EXPECT_EQ(group->m_bounds.x2, 30.0);
    EXPECT_EQ(list.CountSelected(), 0);
    group->Select();
    EXPECT_EQ(list.CountSelected(), 1);
    // The group carries the same number as its members but is not counted among them.
    EXPECT_EQ(list.CountGroupMembers(group->m_group), 2);

    // A corner dragged by 44 degrees turns the members by 45 with a 15 degree step.
    const skPoint centre = group->m_bounds.Center();
    const double r = std::hypot(15.0, 5.0);
    // Corner 0 lies at (-15, -5) from the centre (15, 5). The target is that corner turned by 44
    // degrees on the same circle, and 44 / 15 = 2.93 rounds to 3 steps, hence 45 degrees.
    const double start = std::atan2(-5.0, -15.0) + 44.0 * M_PI / 180.0;
    group->SetPointAt(0, {centre.x + r * std::cos(start), centre.y + r * std::sin(start)});
    EXPECT_NEAR(a->m_turned, M_PI / 4, 1e-12);
    app.step = 0.0;
    // With a step of 0 the drag turns nothing, so the members keep the 45 degrees from before.
    group->SetPointAt(0, {0, 50});
    EXPECT_NEAR(a->m_turned, M_PI / 4, 1e-12);

    list.NextStep();
    group->MarkDeleted(list);
    // Marking the group alone takes both members with it, all in one step, so a single undo brings
    // back all three.
    EXPECT_EQ(list.CountAlive(), 0);
    list.Undo();
    EXPECT_EQ(list.CountAlive(), 3);
}

TEST_F(PrimitiveListTest, MovingAGroupKeepsMemberIdsCopyingMakesNewOnes)
{
    auto* group = new skGroup(&list, 4, "");
    list.AddTail(group);
    TestBox* a = Add(4, {0, 0, 10, 10});
    a->m_group = group->m_group;
    const std::uint64_t id = a->m_id.GetValue();

    list.NextStep();
    // Duplicate puts the members' successors into the list but hands the new group to the caller,
    // who owns it here. The successors already carry the new group's number.
    std::unique_ptr<skPrimitive> moved(group->Duplicate());
    EXPECT_NE(moved->m_group, group->m_group);
    skPrimitive* successor = list.FindByID(std::uint32_t(id), 0);
    ASSERT_NE(successor, nullptr);
    EXPECT_NE(successor, a);
    EXPECT_EQ(successor->m_group, moved->m_group);

    ModelState::SetCurrentTransformMode(ModelState::TransformCopy);
    list.NextStep();
    const int before = list.CountAlive();
    auto* moved2 = static_cast<skGroup*>(moved.get());
    // The duplicate was never added to the list, so the test gives it the one in which its own
    // Duplicate looks for members.
    moved2->m_list = &list;
    std::unique_ptr<skPrimitive> copy(moved2->Duplicate());
    // One more alive, the member's copy; the group's copy is held outside the list. The ID still
    // leads to the earlier successor because the copy got its own.
    EXPECT_EQ(list.CountAlive(), before + 1);
    EXPECT_EQ(list.FindByID(std::uint32_t(id), 0), successor);
}

TEST_F(PrimitiveListTest, RenumberingGivesDenseNumbersInTheMapOrder)
{
    TestBox* a = Add(4, {});
    TestBox* b = Add(4, {});
    TestBox* c = Add(4, {});
    a->m_group = 7;
    b->m_group = 12;
    c->m_group = 7;
    // Group 12 becomes 1 and group 7 becomes 2. Objects that shared a number must share the new
    // one, as a and c do.
    RenumberGroupIds(&list, nullptr);
    // Both numbers share the first bucket, where the newer key comes first.
    EXPECT_EQ(b->m_group, 1);
    EXPECT_EQ(a->m_group, 2);
    EXPECT_EQ(c->m_group, 2);
    // One past the greatest number given, so the next group does not collide with the renumbered
    // ones.
    EXPECT_EQ(ModelState::GroupCounter(), 3);
}
