// Masters after loading: objects whose master index the file does not hold are
// left out with one warning that counts them; the document's masters are shared.
#include "DocumentFixture.h"

#include "core/persist/ClassWords.h"
#include "core/skData.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/polyline/skPolyline.h"
#include "parts/master/skPartMaster.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Stream.h"

using namespace doctest;

namespace {

// A drawing object that names a door master by index, stored under the door's word.
class IndexedDoor : public skPrimitive, public IDoorMasterUser
{
public:
    IndexedDoor() = default;
    explicit IndexedDoor(std::int32_t index) : skPrimitive(5, 0), m_index(index) {}
    std::int32_t GetMasterIndex() const override { return m_index; }
    void SetMasterIndex(std::int32_t index) override { m_index = index; }
    skPrimitive* Clone() const override { return new IndexedDoor(*this); }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        if (!EnterStorage(storage, u"Door", save))
            return false;
        skPrimitive::LoadSaveOle(storage, save, index);
        bool ok = false;
        if (const auto stream = OpenStream(storage, u"Door", save))
            ok = save ? stream->WriteInt32(m_index) : stream->ReadInt32(m_index);
        CommitAndLeave(storage);
        return ok;
    }
    static skData* Make() { return new IndexedDoor; }

    std::int32_t m_index = 0;
};

class MastersTest : public DocumentTest
{
protected:
    ClassWords::ScopedRegistration m_door{u"Door", &IndexedDoor::Make};
};

TEST_F(MastersTest, DoorsNamingMastersTheFileLacksAreLeftOutWithOneWarning)
{
    auto* master = new skDoorMaster;
    ASSERT_EQ(document->AddDoorMaster(master), 0);
    add(new IndexedDoor(0));
    add(new IndexedDoor(0));
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {10, 10}}));
    const QString target = path(QStringLiteral("doors.q3d"));
    ASSERT_TRUE(document->DoSave(target, true));
    EXPECT_TRUE(document->GetLoadWarnings().isEmpty());

    // The same layout with the doors' indexes outside the one master: -3 and 1.
    list().GetAliveMembers()[0]->m_layer = 5;
    static_cast<IndexedDoor*>(list().GetAliveMembers()[0])->m_index = -3;
    static_cast<IndexedDoor*>(list().GetAliveMembers()[1])->m_index = 1;
    const QString damaged = path(QStringLiteral("damaged.q3d"));
    ASSERT_TRUE(document->DoSave(damaged, true));
    document->OnNewDocument(); // lets the file go

    CCorbelDoc reader;
    application.document = &reader;
    host.messages.clear();
    ASSERT_TRUE(reader.OnOpenDocument(damaged));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 1);
    EXPECT_EQ(reader.GetPrimitiveList()->GetCount(), 1) << "the left-out doors are gone, not kept for undo";
    EXPECT_FALSE(reader.GetPrimitiveList()->CanUndo());
    ASSERT_EQ(reader.GetLoadWarnings().size(), 1);
    EXPECT_TRUE(reader.GetLoadWarnings()[0].contains(QLatin1String("2 doors")));
    ASSERT_EQ(host.messages.size(), 1);

    // The first save over the damaged file asks before replacing it.
    host.replaceDamaged = false;
    EXPECT_FALSE(reader.DoFileSave());
    EXPECT_EQ(host.damagedQuestions, 1);
    host.replaceDamaged = true;
    EXPECT_TRUE(reader.DoFileSave());
    EXPECT_TRUE(reader.DoFileSave());
    EXPECT_EQ(host.damagedQuestions, 2) << "asked once, before the first replacing save";

    // The sound file opens without a word.
    host.messages.clear();
    ASSERT_TRUE(reader.OnOpenDocument(target));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 3);
    EXPECT_TRUE(host.messages.isEmpty());
    application.document = document.get();
}

TEST_F(MastersTest, AnEqualMasterIsSharedAndTheNewOneDiscarded)
{
    auto* first = new skPartMaster;
    first->Name1 = QStringLiteral("机");
    EXPECT_EQ(document->AddPartMaster(first), 0);
    EXPECT_EQ(document->AddPartMaster(first), 0) << "the entry itself is never deleted";
    auto* same = new skPartMaster;
    same->Name1 = QStringLiteral("机");
    EXPECT_EQ(document->AddPartMaster(same), 0);
    auto* other = new skPartMaster;
    other->Name1 = QStringLiteral("椅子");
    EXPECT_EQ(document->AddPartMaster(other), 1);
    EXPECT_EQ(document->GetPartMasters().GetSize(), 2);
}

TEST_F(MastersTest, ASoundFileWithObjectsSavedDeletedOpensWithoutAWarning)
{
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {10, 10}}));
    list().NextStep();
    auto* deleted = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{5, 5}, {10, 10}});
    add(deleted);
    deleted->MarkDeleted(list());
    // Written as a list that keeps its deleted objects (as older programs did), not purged first.
    auto block = platform::storage::MemoryBlock::allocate(0);
    CCompoundStorage writer;
    ASSERT_TRUE(writer.CreateOnHGlobal(block));
    writer.m_version = 103;
    list().LoadSaveOle(writer, true, -1);
    writer.Close();
    CCompoundStorage reader;
    ASSERT_TRUE(reader.OpenOnHGlobal(block));
    reader.m_version = 103;
    skPrimitiveList loaded;
    loaded.LoadSaveOle(reader, false, -1);
    EXPECT_FALSE(loaded.HasSkippedEntries());
    EXPECT_EQ(loaded.CountAlive(), 1);
}

} // namespace

namespace {

// Records the layout-only switch that the storage cursor carries when it is saved or read.
class SwitchRecorder : public skPrimitive
{
public:
    SwitchRecorder() : skPrimitive(5, 0) {}
    skPrimitive* Clone() const override { return new SwitchRecorder(*this); }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        (save ? saved : read).push_back(storage.m_flag);
        if (!EnterStorage(storage, u"Zone", save))
            return false;
        skPrimitive::LoadSaveOle(storage, save, index);
        CommitAndLeave(storage);
        return true;
    }
    static skData* Make() { return new SwitchRecorder; }
    static inline std::vector<int> saved;
    static inline std::vector<int> read;
};

TEST_F(MastersTest, LayoutDataOnlyAppliesToTheOneSaveThatAskedForIt)
{
    ClassWords::ScopedRegistration word(u"Zone", &SwitchRecorder::Make);
    SwitchRecorder::saved.clear();
    SwitchRecorder::read.clear();
    add(new SwitchRecorder);
    const QString target = path(QStringLiteral("layout.q3d"));
    ASSERT_TRUE(document->DoSave(target, true, true));
    ASSERT_TRUE(document->DoFileSave());
    ASSERT_TRUE(document->DoSave(path(QStringLiteral("other.q3d")), true, false));
    ASSERT_TRUE(document->OnOpenDocument(target));
    EXPECT_EQ(SwitchRecorder::saved, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(SwitchRecorder::read, (std::vector<int>{0}));
}

} // namespace
