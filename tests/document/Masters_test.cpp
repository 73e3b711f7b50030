// Masters after loading: objects whose master index the file does not hold are
// left out with one warning that counts them; the document's masters are shared.
#include "DocumentFixture.h"

#include "core/persist/ClassWords.h"
#include "core/skData.h"
#include "document/PartPreviewModel.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/polyline/skPolyline.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Stream.h"

using namespace doctest;

namespace {

// Checks how objects are tied to their masters by index, mostly through real files. The tests fill
// the fixture's document, save it with DoSave and open the result in a second CCorbelDoc;
// application.document must point at that reader while it works and be set back before the reader
// goes away. What the fixture records in host and boxes then shows which warnings and questions
// the user would have met. Further tests work in memory on the preview model, on master sharing
// and on a list written straight to compound storage, and the last one uses a recording primitive
// to watch a flag through several saves.
class MastersTest : public DocumentTest
{
protected:
    // The index goes in unchecked, so a test can make a door that names a master the document does
    // not have.
    skDoor* door(std::int32_t index)
    {
        auto* made = new skDoor;
        made->m_layer = 5;
        made->m_masterIndex = index;
        add(made);
        return made;
    }
};

TEST_F(MastersTest, DoorsNamingMastersTheFileLacksKeepAStandInAndTheFileCountsAsDamaged)
{
    ASSERT_EQ(document->AddDoorMaster(new skDoorMaster), 0);
    door(0);
    door(0);
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {10, 10}}));
    const QString target = path(QStringLiteral("doors.q3d"));
    // Saved before the two bad doors are added, so this file holds three objects: two doors and
    // the polyline. The end of the test opens it for comparison.
    ASSERT_TRUE(document->DoSave(target, true));

    // The same layout with two more doors whose indexes lie outside the one master: -3 and 5.
    door(-3);
    door(5);
    const QString damaged = path(QStringLiteral("damaged.q3d"));
    ASSERT_TRUE(document->DoSave(damaged, true));
    document->OnNewDocument(); // lets the file go

    CCorbelDoc reader;
    // The reader takes the place of the fixture's document here. It is a local object, so the last
    // line of the test has to put the old pointer back before the reader is destroyed.
    application.document = &reader;
    host.messages.clear();
    boxes.clear();
    ASSERT_TRUE(reader.OnOpenDocument(damaged));
    // Three objects from the first save plus the doors with -3 and 5 make five, so no door was
    // dropped.
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 5) << "the doors keep their place";
    EXPECT_EQ(reader.GetDoorMasters().GetSize(), 2) << "one stand-in for both";
    ASSERT_EQ(boxes.size(), 1) << "one report with the count";
    EXPECT_TRUE(boxes[0].contains(QLatin1String("2"))) << boxes[0].toStdString();

    // The first save over the damaged file asks before replacing it.
    host.replaceDamaged = false;
    // Refusing makes the save fail and settles nothing: the next save has to ask again.
    EXPECT_FALSE(reader.DoFileSave());
    EXPECT_EQ(host.damagedQuestions, 1);
    host.replaceDamaged = true;
    EXPECT_TRUE(reader.DoFileSave());
    EXPECT_TRUE(reader.DoFileSave());
    // The refused save asked once and the accepted one asked again, which makes 2. The third save
    // adds no question because the damaged file has already been replaced.
    EXPECT_EQ(host.damagedQuestions, 2) << "asked once, before the first replacing save";

    // The sound file opens without a word.
    boxes.clear();
    host.messages.clear();
    // The same reader is used again on purpose: nothing of the damage noted for the first file may
    // carry over to this one.
    ASSERT_TRUE(reader.OnOpenDocument(target));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 3);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    application.document = document.get();
}

TEST_F(MastersTest, PartsPointAtTheirMastersAfterOpeningAndPartsPastTheMastersAreLeftOut)
{
    // The order of adding sets the indexes: 机 becomes master 0 and 椅子 master 1.
    for (const char* name : {"机", "椅子"}) {
        auto* master = new skPartMaster;
        master->Name1 = QString::fromUtf8(name);
        document->AddPartMaster(master);
    }
    auto part = [&](std::int32_t index) {
        auto* made = new skPart(nullptr, 0, 3, nullptr, 0.0, 0.0);
        made->m_masterIndex = index;
        add(made);
    };
    // The parts name the masters in reverse order, so a loader that linked by list position
    // instead of by index would fail the name check below.
    part(1);
    part(0);
    for (std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion25}) {
        const QString target = path(QStringLiteral("parts%1.q3d").arg(selector));
        document->SetSaveFormatSelector(selector);
        ASSERT_TRUE(document->DoSave(target, false)) << selector;
        CCorbelDoc reader;
        application.document = &reader;
        ASSERT_TRUE(reader.OnOpenDocument(target)) << selector;
        std::vector<skPart*> parts;
        for (skPrimitive* object : reader.GetPrimitiveList()->GetAliveMembers())
            if (auto* found = dynamic_cast<skPart*>(object))
                parts.push_back(found);
        ASSERT_EQ(parts.size(), 2u) << selector;
        for (skPart* found : parts) {
            ASSERT_NE(found->m_pMaster, nullptr) << selector;
            // Compares pointers, not contents: the part must point into the reader's own master
            // array, not at an equal copy.
            EXPECT_EQ(found->m_pMaster, reader.GetPartMasters().GetAt(found->m_masterIndex)) << selector;
        }
        EXPECT_EQ(parts[0]->m_pMaster->Name1, QStringLiteral("椅子")) << selector;
        // The reader dies at the end of each pass, so the pointer is put back inside the loop.
        application.document = document.get();
    }
    document->SetSaveFormatSelector(SaveFormatCurrent);

    // An index past the masters is damage: that part is left out, with one warning. A negative
    // index names the first master.
    part(2);
    part(-1);
    const QString target = path(QStringLiteral("damaged.q3d"));
    ASSERT_TRUE(document->DoSave(target, false));
    {
        CCorbelDoc reader;
        application.document = &reader;
        ASSERT_TRUE(reader.OnOpenDocument(target));
        EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 3);
        // Comparing the whole list proves that there is exactly one warning and that it counts one
        // part. Four parts were saved and three are alive, so the part with -1 was not counted.
        EXPECT_EQ(reader.GetLoadWarnings(), QStringList{DocumentMessages::Text(DocumentMessages::PartsWithoutMaster).arg(1)});
        for (skPrimitive* object : reader.GetPrimitiveList()->GetAliveMembers())
            if (auto* found = dynamic_cast<skPart*>(object))
                EXPECT_NE(found->m_pMaster, nullptr);
        application.document = document.get();
    }

    // A file that holds no masters keeps its parts, without a master.
    document->OnNewDocument();
    // Index 1 would be past the end of an empty master array, yet with no masters at all this is
    // not treated as damage and gives no warning.
    part(1);
    part(-1);
    const QString masterless = path(QStringLiteral("masterless.q3d"));
    ASSERT_TRUE(document->DoSave(masterless, false));
    CCorbelDoc reader;
    application.document = &reader;
    ASSERT_TRUE(reader.OnOpenDocument(masterless));
    EXPECT_EQ(reader.GetPrimitiveList()->CountAlive(), 2);
    EXPECT_TRUE(reader.GetLoadWarnings().isEmpty());
    for (skPrimitive* object : reader.GetPrimitiveList()->GetAliveMembers())
        if (auto* found = dynamic_cast<skPart*>(object))
            EXPECT_EQ(found->m_pMaster, nullptr);
    application.document = document.get();
}

TEST_F(MastersTest, ThePreviewModelSharesEqualMastersLinksItsPartsAndFitsTheView)
{
    PartPreviewModel model;
    auto* desk = new skPartMaster;
    desk->Name1 = QStringLiteral("机");
    EXPECT_EQ(model.AddPartMaster(desk), 0);
    auto* same = new skPartMaster;
    same->Name1 = QStringLiteral("机");
    // The model has taken over the pointer and discarded it, so the test must not touch it after
    // this call.
    EXPECT_EQ(model.AddPartMaster(same), 0) << "the equal master is reused, the copy deleted";
    auto* chair = new skPartMaster;
    chair->Name1 = QStringLiteral("椅子");
    EXPECT_EQ(model.AddPartMaster(chair), 1);

    // Keeps the last margin and rectangle and counts the updates, so a test can tell a fit that
    // did nothing from one that ran.
    struct RecordingView : IPreviewView
    {
        void ZoomToRect(double m, const skRect& r) override { margin = m, target = r; }
        void Update() override { ++updates; }
        double margin = 0.0;
        skRect target;
        int updates = 0;
    } view;
    model.ZoomToFit(view);
    EXPECT_EQ(view.updates, 0) << "nothing to fit";

    // The index also sets the position: index 5 gives a part from x 5000 to 5600, and no master
    // has that index.
    for (std::int32_t index : {1, 0, 5}) {
        auto* part = new skPart(nullptr, 0, 3, nullptr, 0.0, 0.0);
        part->m_masterIndex = index;
        part->SetBounds(skRect(index * 1000.0, 0, index * 1000.0 + 600, 400));
        model.List().AddTail(part);
    }
    model.LinkPartMasters();
    const std::vector<skPrimitive*> parts = model.List().GetAliveMembers();
    EXPECT_EQ(static_cast<skPart*>(parts[0])->m_pMaster, chair);
    EXPECT_EQ(static_cast<skPart*>(parts[1])->m_pMaster, desk);
    EXPECT_EQ(static_cast<skPart*>(parts[2])->m_pMaster, nullptr) << "an index past the masters links none";

    model.ZoomToFit(view);
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(view.margin, 1.05);
    EXPECT_EQ(view.target.x1, 0.0);
    // The spans are 1000 to 1600, 0 to 600 and 5000 to 5600, so the union runs from 0 to 5600. The
    // part without a master still counts towards the view.
    EXPECT_EQ(view.target.x2, 5600.0);
}

TEST_F(MastersTest, AnEqualMasterIsSharedAndTheNewOneDiscarded)
{
    auto* first = new skPartMaster;
    first->Name1 = QStringLiteral("机");
    EXPECT_EQ(document->AddPartMaster(first), 0);
    // Adding the stored pointer again must not take the path for equal copies: deleting it would
    // leave the array with a dangling entry.
    EXPECT_EQ(document->AddPartMaster(first), 0) << "the entry itself is never deleted";
    auto* same = new skPartMaster;
    same->Name1 = QStringLiteral("机");
    EXPECT_EQ(document->AddPartMaster(same), 0);
    auto* other = new skPartMaster;
    other->Name1 = QStringLiteral("椅子");
    EXPECT_EQ(document->AddPartMaster(other), 1);
    EXPECT_EQ(document->GetPartMasters().GetSize(), 2);
    // Parts find their masters through the document; an index outside the array finds none.
    EXPECT_EQ(document->GetPartMasterAt(1), other);
    // With two masters, 2 is the first index past the end.
    EXPECT_EQ(document->GetPartMasterAt(2), nullptr);
    EXPECT_EQ(document->GetPartMasterAt(-1), nullptr);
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
    // The list is written without a document around it, so the test sets the version itself, and
    // the reader below needs the same value.
    writer.m_version = 103;
    list().LoadSaveOle(writer, true, -1);
    // Closed before the reader opens the same memory block.
    writer.Close();
    CCompoundStorage reader;
    ASSERT_TRUE(reader.OpenOnHGlobal(block));
    reader.m_version = 103;
    skPrimitiveList loaded;
    loaded.LoadSaveOle(reader, false, -1);
    // An entry saved as deleted must not be mistaken for one that could not be read.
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
    // Notes the flag before entering the storage, so a call that fails to enter is still recorded.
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
    // Static because reading creates new recorders through Make. Values outlive a test, so each
    // user has to clear both lists first.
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
    // One recorder is in the list, so each save adds one entry: 1 for the save with the third
    // argument true, then 0 for the plain save and 0 for the last one.
    EXPECT_EQ(SwitchRecorder::saved, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(SwitchRecorder::read, (std::vector<int>{0}));
}

} // namespace
