/*
 * Tests the life of model objects across undo steps and the list that holds them. An object
 * carries the step it was born in and the last step it is alive in, the list carries the current
 * and the last step, and being alive is decided by comparing the two. The first tests move the
 * steps and watch lives change, get discarded, purged or merged. The later ones write lists to an
 * archive or to a compound storage, some damaged on purpose, and compare the reloaded objects, the
 * load report and the storage depth. Objects put into a list belong to it, so the tests create
 * them with new and leave deleting to the list.
 */
#include "core/skDataList.h"

#include "ModelTestDoubles.h"

#include "core/controlpoint/skControlPoint.h"

#include "platform/classlib/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

using namespace modeltest;

namespace {

// Serves in both slots: as the died step it means not deleted, as the born step it means never
// alive.
constexpr std::uint32_t kNo = skData::kNoStep;

skData* makeData(std::uint32_t born, std::uint32_t died)
{
    // The caller gets a bare pointer that becomes the list's to delete once it is added. The life
    // is written straight into the fields, so an object can claim a birth or deletion in a step
    // the list has not reached yet.
    auto* data = new skData;
    data->m_born = born;
    data->m_died = died;
    return data;
}

// A list at the given steps, as undo and redo leave it.
void setSteps(skDataList& list, std::uint32_t current, std::uint32_t last)
{
    // SetSteps puts the current and the last step at the same number, and each Undo then lowers
    // only the current one: for 3 and 6, three undos leave current 3 and last 6. Current must not
    // exceed last, or the loop does not run and both stay at last.
    list.SetSteps(last);
    while (list.GetCurrentStep() > current)
        list.Undo();
}

std::vector<skData*> objectsOf(const skDataList& list)
{
    // Gives the objects in list order, dead ones included, as borrowed pointers. GetNext returns
    // the object at the position and moves the position on, which turns null after the tail; an
    // empty list gives an empty vector.
    std::vector<skData*> objects;
    POSITION position = list.GetObjects().GetHeadPosition();
    while (position)
        objects.push_back(list.GetObjects().GetNext(position));
    return objects;
}

} // namespace

TEST(skData, NewObjectAndLifeSlots)
{
    skDataList list;
    // Stays out of the list, which would otherwise delete an object on the stack. The list is
    // passed only for its step numbers.
    skData data;
    EXPECT_EQ(data.m_born, 0u);
    EXPECT_EQ(data.m_died, kNo);
    EXPECT_TRUE(data.IsAlive(list));

    setSteps(list, 3, 6);
    // Takes the last step, 6, while the list shows step 3, so the object is not yet alive. SetBorn
    // below takes the current step instead, which makes it alive at once.
    data.SetBornAtLast(list);
    EXPECT_EQ(data.GetBorn(), 6u);
    EXPECT_FALSE(data.IsAlive(list));
    EXPECT_TRUE(data.IsBornAtOrAfter(list));
    data.SetBorn(list);
    EXPECT_EQ(data.GetBorn(), 3u);
    EXPECT_TRUE(data.IsAlive(list));

    data.MarkDeleted(list); // died = last - 1
    EXPECT_EQ(data.GetDied(), 5u);
    // Died 5 means the first dead step is 6, which is the list's last step.
    EXPECT_TRUE(data.IsDeletedInLastStep(list));
    data.ResetLife(list);
    EXPECT_EQ(data.GetBorn(), 0u);
    EXPECT_EQ(data.GetDied(), kNo);
}

TEST(skData, AliveOnlyBetweenBornAndDied)
{
    // Deleted in step 5: alive up to step 4, dead from 5 on.
    skData deleted;
    // Both ends count as alive: the object lives from step 2 through step 4.
    deleted.m_born = 2;
    deleted.m_died = 4;
    // Thrown away with the redo history: never alive.
    skData never;
    never.m_born = kNo;
    struct Case { std::uint32_t step; bool deletedAlive; };
    // Tries the step before birth, both inclusive ends, the first dead step and a very large step,
    // at which an object born at kNo must still be dead.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, true}, Case{5, false}, Case{0xFFFFFFFEu, false}}) {
        skDataList list;
        // Equal numbers need no undo, so even the huge step is set without looping.
        setSteps(list, c.step, c.step);
        EXPECT_EQ(deleted.IsAlive(list), c.deletedAlive) << c.step;
        EXPECT_FALSE(never.IsAlive(list)) << c.step;
    }
}

TEST(skDataList, StepsUndoRedo)
{
    skDataList list;
    EXPECT_EQ(list.GetCurrentStep(), 0u);
    EXPECT_FALSE(list.CanUndo());
    // At step 0 there is nothing to go back to; Undo reports this by returning false and does not
    // wrap the unsigned step.
    EXPECT_FALSE(list.Undo());
    EXPECT_EQ(list.NextStep(), 1u);
    EXPECT_EQ(list.GetCurrentStep(), 1u);
    EXPECT_EQ(list.GetLastStep(), 1u);
    list.NextStep();
    list.NextStep();
    EXPECT_TRUE(list.Undo());
    EXPECT_TRUE(list.Undo());
    EXPECT_EQ(list.GetCurrentStep(), 1u);
    // Two undos took the step from 3 to 1, so two redos succeed and the third fails because
    // current has reached last again.
    EXPECT_TRUE(list.Redo());
    EXPECT_TRUE(list.Redo());
    EXPECT_FALSE(list.Redo());
    EXPECT_EQ(list.GetCurrentStep(), 3u);
    EXPECT_EQ(list.GetLastStep(), 3u);
}

TEST(skDataList, NextStepAfterUndoDiscardsRedoHistory)
{
    skDataList list;
    // The lives are set up front for steps 1 and 2, which the list only reaches in the loop below.
    // Died holds the last living step, so a deletion in step 2 is written as 1 and one in step 1
    // as 0.
    skData* old = makeData(0, kNo);
    skData* deletedInStep2 = makeData(0, 1);  // revived: its deletion is discarded
    skData* deletedInStep1 = makeData(0, 0);  // stays dead: its deletion is kept
    skData* bornInStep2 = makeData(2, kNo);   // never alive: its creation is discarded
    skData* bornInStep1 = makeData(1, kNo);
    for (skData* data : {old, deletedInStep2, deletedInStep1, bornInStep2, bornInStep1})
        list.AddTailObject(data);
    for (int i = 0; i < 3; ++i)
        list.NextStep();
    // Leaves current at 1 and last at 3, so steps 2 and 3 are the redo history.
    list.Undo();
    list.Undo();

    // The new step takes number 2 again, so anything the old step 2 did must go first, or it would
    // seem to belong to the new one. A died of 1 or more becomes kNo, and a birth after step 1
    // becomes kNo; died 0 and born 1 belong to step 1 and stay.
    EXPECT_EQ(list.NextStep(), 2u);
    EXPECT_EQ(list.GetCurrentStep(), 2u);
    EXPECT_EQ(list.GetLastStep(), 2u);
    EXPECT_EQ(deletedInStep2->GetDied(), kNo);
    EXPECT_EQ(deletedInStep1->GetDied(), 0u);
    EXPECT_EQ(bornInStep2->GetBorn(), kNo);
    EXPECT_EQ(bornInStep1->GetBorn(), 1u);
    EXPECT_TRUE(old->IsAlive(list));
    EXPECT_FALSE(bornInStep2->IsAlive(list));

    // Without an undo the new step follows the last one and nothing changes.
    EXPECT_EQ(list.NextStep(), 3u);
    EXPECT_EQ(deletedInStep1->GetDied(), 0u);
}

TEST(skDataList, PurgeHistoryKeepsTheShownState)
{
    ModelFixture fixture;
    // The counts are compared with this value, not with zero, so shapes living elsewhere do not
    // disturb the test.
    const int before = TestShape::liveCount;
    {
        // The inner scope ends the list before the last check, which then sees what its destructor
        // deleted.
        skDataList list;
        auto* alive = new TestShape(4, 1);
        auto* dead = new TestShape(4, 2);
        auto* undone = new TestShape(4, 3);
        list.AddTailObject(alive);
        list.AddTailObject(dead);
        list.AddTailObject(undone);
        list.NextStep();
        // The last step is 1 here, so died becomes 0 and the object is dead from step 1 on.
        dead->MarkDeleted(list);
        list.NextStep();
        undone->SetBornAtLast(list);
        // Current is now 1 and last 2: one object died at 0, another is born only at 2, and just
        // the first is alive.
        list.Undo();

        // Purging deletes the dead object and the undone one, since neither can come back without
        // a history, then resets the survivor's life and both steps to 0.
        list.PurgeHistory();
        EXPECT_EQ(TestShape::liveCount, before + 1);
        ASSERT_EQ(objectsOf(list), std::vector<skData*>{alive});
        EXPECT_EQ(alive->GetBorn(), 0u);
        EXPECT_EQ(alive->GetDied(), kNo);
        EXPECT_EQ(list.GetCurrentStep(), 0u);
        EXPECT_EQ(list.GetLastStep(), 0u);
    }
    EXPECT_EQ(TestShape::liveCount, before) << "the list deletes what it owns";
}

TEST(skDataList, MergeHelpersAndPositions)
{
    skDataList target;
    setSteps(target, 4, 4);
    skDataList source;
    skData* a = makeData(3, 3);
    skData* b = makeData(0, kNo);
    source.AddTailObject(a);
    source.AddTailObject(b);
    // Gives the objects the step of the list they are about to join, 4, and clears their deletion:
    // the first had died at 3 and would otherwise arrive dead.
    source.MarkAllBornInStep(target);
    EXPECT_EQ(a->GetBorn(), 4u);
    EXPECT_EQ(a->GetDied(), kNo);

    skData* head = makeData(0, kNo);
    target.AddHead(head);
    // The merge passes on the pointers themselves, not copies. Until the source is emptied both
    // lists hold the same objects, and both would delete them.
    target.AddTailDataList(source);
    EXPECT_EQ(objectsOf(target), (std::vector<skData*>{head, a, b}));
    source.GetObjects().RemoveAll(); // the target owns them now

    CObList plain;
    skData* c = makeData(0, kNo);
    skData* d = makeData(0, kNo);
    plain.AddTail(c);
    plain.AddTail(d);
    // The added objects keep their order among themselves and come before the old head.
    target.AddHeadList(plain);
    EXPECT_EQ(objectsOf(target), (std::vector<skData*>{c, d, head, a, b}));

    // A null position is refused by an exception; the list keeps its objects.
    EXPECT_THROW(target.SetAt(nullptr, c), CInvalidArgException);

    // Resets the list's steps along with the lives, so that birth 0 and step 0 agree again.
    target.ResetAllLives();
    EXPECT_EQ(target.GetLastStep(), 0u);
    EXPECT_EQ(a->GetBorn(), 0u);
}

TEST(skDataList, ArchiveFormIsTheObjectList)
{
    ModelFixture fixture;
    skDataList list;
    list.AddTailObject(new TestShape(3, 7));
    list.AddTailObject(new TestShape(5, 8));
    // A step other than 0 is needed here, or the check after loading could not tell whether the
    // steps were archived.
    list.SetSteps(4);
    const QByteArray bytes = stored([&](CArchive& ar) { list.Serialize(ar); });

    skDataList loaded;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.GetCurrentStep(), 0u) << "the steps are not archived";
    const auto objects = objectsOf(loaded);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(static_cast<TestShape*>(objects[1])->value, 8);
    // Storing the loaded list again must give the same bytes, which also covers what the single
    // checks above do not look at.
    EXPECT_EQ(stored([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

// --- the "DataList" storage ---

namespace {

// A list of ten shapes of which the first seven are alive.
void fillTenWithSevenAlive(skDataList& list)
{
    // MarkDeleted sets died to the last step less one, so a step must exist first. With last at 1
    // the final three shapes get died 0 and are dead at the current step.
    list.NextStep();
    for (int i = 0; i < 10; ++i) {
        // The third shape sits on layer 9 so that the loading test can see it come back on layer
        // 8. The values 0 to 9 show the order.
        auto* shape = new TestShape(i == 2 ? 9 : 4, i);
        list.AddTailObject(shape);
        if (i >= 7)
            shape->MarkDeleted(list);
    }
}

// A "DataList" whose "Size" claims 0xFFFFFFFF entries but which holds one shape under entry,
// optionally beside a storage of another name.
void writeCountFarBeyondEntries(CCompoundStorage& cs, const char16_t* entry, const char16_t* beside = nullptr)
{
    cs.CreateStorage(u"DataList");
    // No "Stored" stream is written beside it, so a loader has only this count and the entries it
    // finds.
    skData::OpenStream(cs, u"Size", true)->WriteUInt32(0xFFFFFFFFu);
    if (beside) {
        // Left empty, so it would count as unreadable if its name were taken for an entry. One
        // name used is Data.4294967296, that is 2 to the 32nd, which cut to 32 bits would pass for
        // entry 0.
        cs.CreateStorage(beside);
        cs.LeaveStorage();
    }
    TestShape shape(4, 5);
    cs.CreateStorage(entry);
    shape.LoadSaveOle(cs, true, -1);
    cs.LeaveStorage();
    cs.LeaveStorage();
}

// The image of a list of shapes valued by their entry, but for the odd entries: each of those
// holds only a storage of the word given, or is missing where the word is null.
QByteArray listImage(std::uint32_t entries, const std::map<std::uint32_t, const char16_t*>& odd)
{
    Image image;
    image.cs.CreateStorage(u"DataList");
    // Counts the missing entries too, which is what lets a loader notice them.
    skData::OpenStream(image.cs, u"Size", true)->WriteUInt32(entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const auto word = odd.find(i);
        // An entry not in the map is an ordinary shape, so the end must be ruled out before the
        // word is looked at. A null word skips the storage altogether.
        if (word != odd.end() && !word->second)
            continue;
        image.cs.CreateStorage(QStringLiteral("Data.%1").arg(i));
        if (word != odd.end()) {
            image.cs.CreateStorage(word->second);
            image.cs.LeaveStorage();
        } else {
            // The value equals the entry number, so the loaded values show order and gaps
            // directly.
            TestShape shape(4, std::int32_t(i));
            shape.LoadSaveOle(image.cs, true, -1);
        }
        image.cs.LeaveStorage();
    }
    image.cs.LeaveStorage();
    return image.Bytes();
}

std::vector<std::int32_t> valuesOf(const skDataList& list)
{
    std::vector<std::int32_t> values;
    for (skData* object : objectsOf(list)) {
        const auto* shape = dynamic_cast<TestShape*>(object);
        // Entry numbers are never negative, so -1 marks an object of another class without
        // matching an expected value.
        values.push_back(shape ? shape->value : -1);
    }
    return values;
}

// A shape whose reading fails by throwing.
class ThrowingShape : public TestShape
{
public:
    // Being a TestShape, it is included in liveCount, so one left behind by the failed reading
    // would show up there.
    bool LoadSaveOle(CCompoundStorage&, bool, int) override { throw std::runtime_error("unreadable"); }
};

} // namespace

TEST(skDataList, StorageCountsAllAndStoresTheLive)
{
    ModelFixture fixture;
    Image image;
    skDataList list;
    fillTenWithSevenAlive(list);
    EXPECT_TRUE(list.LoadSaveOle(image.cs, true, 0));
    EXPECT_EQ(image.cs.m_depth, 0);

    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(u"DataList"));
    // The count is a 32-bit number with its low byte first: 10 objects in the list, dead ones
    // included. "Stored" below holds 7 in the same form.
    EXPECT_EQ(image.Stream(QStringLiteral("Size")), QByteArray::fromHex("0a000000"));
    EXPECT_EQ(image.Elements(), (QStringList{"Data.0/", "Data.1/", "Data.2/", "Data.3/", "Data.4/", "Data.5/",
                                             "Data.6/", "Size", "Stored"}));
    EXPECT_EQ(image.Stream(QStringLiteral("Stored")), QByteArray::fromHex("07000000"));
    ASSERT_TRUE(image.cs.OpenStorage(u"Data.0"));
    EXPECT_EQ(image.Elements(), QStringList{"Polyline/"});
    // Both storages opened for looking must be left again, because the list opens "DataList"
    // itself from the root.
    image.cs.LeaveStorage();
    image.cs.LeaveStorage();

    skDataList loaded;
    EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 0));
    EXPECT_EQ(image.cs.m_depth, 0);
    const auto objects = objectsOf(loaded);
    ASSERT_EQ(objects.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const auto* shape = dynamic_cast<TestShape*>(objects[std::size_t(i)]);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->value, i);
        EXPECT_EQ(shape->GetBorn(), 0u);
        EXPECT_EQ(shape->GetDied(), kNo);
    }
    EXPECT_EQ(static_cast<TestShape*>(objects[2])->m_layer, 8) << "layer 9 of older files becomes 8";
    // The three counted but unstored entries were deleted objects: no damage.
    EXPECT_FALSE(loaded.GetLoadReport().HasSkipped());
    // Ten are counted and seven stored, and seven are found: none is missing, and the other three
    // are put down as deleted.
    EXPECT_EQ(loaded.GetLoadReport().missingEntries, 0u);
    EXPECT_EQ(loaded.GetLoadReport().deletedEntries, 3u);
    EXPECT_EQ(loaded.GetLoadReport().unreadableEntries, 0u);
}

TEST(skDataList, StorageRoundTripIsByteStable)
{
    ModelFixture fixture;
    // Starts a fresh image on each call, so two results differ only if the lists do.
    auto imageOf = [](skDataList& list) {
        Image image;
        list.LoadSaveOle(image.cs, true, 0);
        return image.Bytes();
    };
    skDataList list;
    list.AddTailObject(new TestShape(4, 11));
    auto* withPoints = new TestShape(5, 12);
    withPoints->AppendControlPoint(new skControlPoint(skPoint(1.5, -2), 0));
    // An ID wider than 32 bits, so that cutting it short would change the second image.
    withPoints->SetID(0x1234567890ull);
    list.AddTailObject(withPoints);
    const QByteArray first = imageOf(list);

    Image reread;
    reread.cs.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(first));
    // This storage is opened from raw bytes here, so the version is set by hand before anything is
    // loaded.
    reread.cs.m_version = 103;
    skDataList loaded;
    loaded.LoadSaveOle(reread.cs, false, 0);
    EXPECT_FALSE(loaded.GetLoadReport().HasSkipped());
    EXPECT_EQ(imageOf(loaded), first);
}

TEST(skDataList, DamagedStorageIsSkippedAndReported)
{
    ModelFixture fixture;
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*damage)(CCompoundStorage&);
        bool storageMissing, sizeMissing;
        std::uint32_t missing, unreadable, loaded;
        // Counted beyond the last stored entry: objects saved deleted, as far as an image without
        // "Stored" tells.
        std::uint32_t deleted = 0;
    };
    const Case cases[] = {
        {"no DataList", [](CCompoundStorage&) {}, true, false, 0, 0, 0},
        {"no Size",
         [](CCompoundStorage& cs) {
             cs.CreateStorage(u"DataList");
             cs.LeaveStorage();
         },
         false, true, 0, 0, 0},
        {"unknown word, refused entry and a gap",
         [](CCompoundStorage& cs) {
             cs.CreateStorage(u"DataList");
             // Four are counted: entries 0 and 1 are there but unreadable, 2 is missing and 3
             // loads. Entry 3 is also the last one counted, so nothing is left over to call
             // deleted.
             skData::OpenStream(cs, u"Size", true)->WriteUInt32(4);
             cs.CreateStorage(u"Data.0"); // a word no class answers to
             cs.CreateStorage(u"Sofa");
             cs.LeaveStorage();
             cs.LeaveStorage();
             cs.CreateStorage(u"Data.1"); // a shape without its value
             cs.CreateStorage(u"Polyline");
             cs.LeaveStorage();
             cs.LeaveStorage();
             TestShape shape(4, 5); // Data.2 is missing
             cs.CreateStorage(u"Data.3");
             shape.LoadSaveOle(cs, true, -1);
             cs.LeaveStorage();
             cs.LeaveStorage();
         },
         false, false, 1, 2, 1},
        {"a count far beyond the entries",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"Data.0"); }, false, false, 0, 0, 1, 0xFFFFFFFEu},
        {"a count far beyond the entries with one numbered far out",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"Data.4000000000"); }, false, false,
         4000000000u, 0, 1, 0xFFFFFFFFu - 4000000001u},
        {"a count far beyond the entries beside a storage of another name",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"Data.0", u"Thumbnail"); }, false, false, 0, 0,
         1, 0xFFFFFFFEu},
        // Names a writer never gives an entry are no entries: else each would count as unreadable.
        {"an entry named in other case beside a number with a leading zero",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"data.0", u"Data.01"); }, false, false, 0, 0, 1,
         0xFFFFFFFEu},
        {"beside a number past 32 bits",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"Data.0", u"Data.4294967296"); }, false, false, 0,
         0, 1, 0xFFFFFFFEu},
        {"beside a number followed by a letter",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"Data.0", u"Data.1a"); }, false, false, 0, 0, 1,
         0xFFFFFFFEu},
        {"beside a number with a sign",
         [](CCompoundStorage& cs) { writeCountFarBeyondEntries(cs, u"Data.0", u"Data.+1"); }, false, false, 0, 0, 1,
         0xFFFFFFFEu},
    };
    // Gaps before the highest entry found are missing, numbers after it are deleted. With a count
    // of 4294967295 and only Data.0, that leaves 4294967294 deleted. With only Data.4000000000,
    // the 4000000000 numbers below it are missing and 4294967295 - 4000000001 = 294967294 are
    // deleted. Trying each counted number in turn would take billions of lookups.
    for (const Case& c : cases) {
        Image image;
        c.damage(image.cs);
        image.Reopen();
        skDataList list;
        // Loading succeeds even from a damaged image; what was lost is told by the report alone.
        EXPECT_TRUE(list.LoadSaveOle(image.cs, false, 0)) << c.what;
        const auto& report = list.GetLoadReport();
        // Deleted entries do not count as skipped, however many there are.
        EXPECT_EQ(report.HasSkipped(), c.storageMissing || c.sizeMissing || c.missing || c.unreadable) << c.what;
        EXPECT_EQ(report.deletedEntries, c.deleted) << c.what;
        EXPECT_EQ(report.storageMissing, c.storageMissing) << c.what;
        EXPECT_EQ(report.sizeMissing, c.sizeMissing) << c.what;
        EXPECT_EQ(report.missingEntries, c.missing) << c.what;
        EXPECT_EQ(report.unreadableEntries, c.unreadable) << c.what;
        EXPECT_EQ(list.GetCount(), qsizetype(c.loaded)) << c.what;
        // The storage must be back at its root after damage too, or whatever is read next would
        // start in the wrong place.
        EXPECT_EQ(image.cs.m_depth, 0) << c.what;
    }
}

// A list long enough to be read on several threads: its objects come in the order of their entries
// and its damaged entries are skipped and counted, whether its tree was read before or is read
// alongside; what an entry's reading throws is thrown once the entries before it are listed.
TEST(skDataList, ALongListIsReadInTheOrderOfItsEntries)
{
    ModelFixture fixture;
    // Lets entries under "Zone" build the throwing shape for as long as this test runs.
    ClassWords::ScopedRegistration throwing(u"Zone", []() -> skData* { return new ThrowingShape; });
    constexpr std::uint32_t kEntries = 3000;
    // Entry 7 has an unknown word, 1600 a shape without its value and 2500 no storage, which gives
    // two unreadable and one missing. The expected values are the other 2997.
    const std::map<std::uint32_t, const char16_t*> damaged{{7, u"Sofa"}, {1600, u"Polyline"}, {2500, nullptr}};
    std::vector<std::int32_t> expected;
    for (std::uint32_t i = 0; i < kEntries; ++i) {
        if (!damaged.contains(i))
            expected.push_back(std::int32_t(i));
    }
    struct Case
    {
        const char* what;
        std::map<std::uint32_t, const char16_t*> odd;
        platform::storage::TreeReading reading;
        std::uint32_t throwsAt = kEntries; // none
    };
    std::map<std::uint32_t, const char16_t*> throwing2100 = damaged;
    // Lies between the damaged entries 1600 and 2500, so the list up to the throw already has
    // skipped entries in it.
    throwing2100[2100] = u"Zone";
    const Case cases[] = {
        {"read before", damaged, platform::storage::TreeReading::Whole},
        {"read alongside", damaged, platform::storage::TreeReading::Alongside},
        {"an entry that throws", throwing2100, platform::storage::TreeReading::Alongside, 2100},
    };
    const int shapesBefore = TestShape::liveCount;
    for (const Case& c : cases) {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.OpenOnHGlobal(platform::storage::MemoryBlock::fromBytes(listImage(kEntries, c.odd)), c.reading))
            << c.what;
        cs.m_version = 103;
        {
            // The list must be gone before the shapes are counted below.
            skDataList list;
            if (c.throwsAt < kEntries) {
                EXPECT_THROW(list.LoadSaveOle(cs, false, 0), std::runtime_error) << c.what;
                // Entry 2100 is among the expected values, so the search finds it and the copy
                // stops just before it: 0 to 2099 without 7 and 1600, 2098 values.
                std::vector<std::int32_t> before(expected.begin(), std::find(expected.begin(), expected.end(), std::int32_t(c.throwsAt)));
                EXPECT_EQ(valuesOf(list), before) << c.what;
            } else {
                EXPECT_TRUE(list.LoadSaveOle(cs, false, 0)) << c.what;
                EXPECT_EQ(valuesOf(list), expected) << c.what;
                EXPECT_EQ(list.GetLoadReport().missingEntries, 1u) << c.what;
                EXPECT_EQ(list.GetLoadReport().unreadableEntries, 2u) << c.what;
                EXPECT_EQ(cs.m_depth, 0) << c.what;
            }
        }
        // Holds for the throwing case as well: shapes read from entries after 2100 never reach the
        // list and must still be deleted.
        EXPECT_EQ(TestShape::liveCount, shapesBefore) << c.what << ": every shape read is listed or deleted";
        cs.Close();
        EXPECT_EQ(cs.m_result, platform::storage::StgOk) << c.what;
    }
}

TEST(ClassWords, FixedOrderAndRegistration)
{
    EXPECT_EQ(ClassWords::LoaderOrder.front(), u"Ceiling");
    EXPECT_EQ(ClassWords::LoaderOrder[18], u"StringW");
    EXPECT_EQ(ClassWords::LoaderOrder.back(), u"Zone");
    // Kept in a variable so that the lookups below can be compared with this very factory.
    const ClassWords::Factory factory = []() -> skData* { return new skData; };
    EXPECT_EQ(ClassWords::Register(u"Sofa", factory), nullptr);
    // The damage tests rely on this: "Sofa" stays a word without a class.
    EXPECT_EQ(ClassWords::Find(u"Sofa"), nullptr) << "only the loader's words are taken";
    {
        ClassWords::ScopedRegistration scoped(u"Zone", factory);
        EXPECT_EQ(ClassWords::Find(u"Zone"), factory);
    }
    // Leaving the scope takes the factory out again. The check asks only that it is gone, not what
    // the word now finds.
    EXPECT_NE(ClassWords::Find(u"Zone"), factory);
}
