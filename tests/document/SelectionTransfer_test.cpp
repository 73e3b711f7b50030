// The selection carried from one layout into another through the archive form.
#include "DocumentFixture.h"

#include "core/persist/ClassWords.h"
#include "core/skData.h"
#include "core/skGroup.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "document/SelectionTransfer.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/storage/MemoryBlock.h"
#include "core/persist/CCompoundStorage.h"

using namespace doctest;

namespace {

// A drawing object naming a door master by index.
class IndexedDoor : public skPrimitive, public IDoorMasterUser
{
    // The class takes part in the archive's run-time class scheme, whose other half is the
    // matching macro after this namespace. The transfer reaches the index through IDoorMasterUser
    // and so can renumber it without knowing this class.
    TESSARO_DECLARE_SERIAL(IndexedDoor)
public:
    IndexedDoor() = default;
    explicit IndexedDoor(std::int32_t index) : skPrimitive(5, 0), m_index(index) {}
    std::int32_t GetMasterIndex() const override { return m_index; }
    void SetMasterIndex(std::int32_t index) override { m_index = index; }
    skPrimitive* Clone() const override { return new IndexedDoor(*this); }
    void Serialize(CArchive& ar) override
    {
        // Writing and reading keep the same order, the base first and the index after it. That
        // makes the index the last four bytes of a stored door, which the test with damaged data
        // relies on when it overwrites the end of the bytes.
        skPrimitive::Serialize(ar);
        if (ar.IsStoring())
            ar << m_index;
        else
            ar >> m_index;
    }
    std::int32_t m_index = 0;
};

} // namespace

TESSARO_IMPLEMENT_SERIAL(IndexedDoor, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

class SelectionTransferTest : public DocumentTest
{
protected:
    QByteArray Copy(std::int32_t kind = 1)
    {
        return StoreToBytes([&](CArchive& ar) { SelectionTransfer::WriteSelection(ar, *document, kind); });
    }
    // Reads into a second document; false when the data was refused.
    bool Paste(CCorbelDoc& target, const QByteArray& bytes, const skPoint* at, std::int32_t kind = 1)
    {
        // The target becomes the application's document for the time of the reading, and the
        // source is put back before returning, whether the data was accepted or refused.
        application.document = &target;
        const bool ok = LoadFromBytes(bytes, [&](CArchive& ar) {
            SelectionTransfer::ReadSelection(ar, target, kind, at, nullptr);
        });
        application.document = document.get();
        return ok;
    }
};

TEST_F(SelectionTransferTest, TheSelectionWithItsGroupsAndMastersArrivesMovedInOneStep)
{
    // This line is never selected, so it must not be among the pasted objects.
    auto* kept = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {100, 0}});
    add(kept);
    auto* text = new skString(5, 0, {10, 10}, 0, 0, 0, QStringLiteral("受付"), QStringLiteral("ＭＳ ゴシック"), 200.0, 0.0);
    add(text);
    auto* group = new skGroup(&list(), 5, QStringLiteral("島"));
    add(group);
    // The member is not selected itself. It belongs to the group by number alone and has to travel
    // because the group does.
    auto* member = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {50, 50}}, group->m_group);
    add(member);
    document->AddDoorMaster(new skDoorMaster);
    auto* second = new skDoorMaster;
    second->SizeDefault = 900.0;
    document->AddDoorMaster(second);
    // Index 1 names the second master. Only that one is needed, so it arrives alone at index 0 and
    // the door must be renumbered from 1 to 0.
    auto* door = new IndexedDoor(1);
    add(door);
    for (skPrimitive* selected : {static_cast<skPrimitive*>(text), static_cast<skPrimitive*>(group),
                                  static_cast<skPrimitive*>(door)})
        selected->Select();
    const QByteArray bytes = Copy();

    CCorbelDoc target;
    const skPoint at{1000.0, 2000.0};
    ASSERT_TRUE(Paste(target, bytes, &at));
    const std::vector<skPrimitive*> pasted = target.GetPrimitiveList()->GetAliveMembers();
    // The member is now listed before its group, unlike in the source, so index 1 is the polyline
    // and index 2 the group.
    ASSERT_EQ(pasted.size(), 4u) << "the text, the group with its member, the door";
    EXPECT_EQ(target.GetPrimitiveList()->GetCurrentStep(), 1u) << "one undo step";
    auto* pastedText = dynamic_cast<skString*>(pasted[0]);
    ASSERT_NE(pastedText, nullptr);
    EXPECT_EQ(pastedText->m_text, QStringLiteral("受付"));
    // The given point acts as an offset for each object: the text moves by 1000 in x, and the
    // member's corner at y = 50 ends up at 2050.
    EXPECT_DOUBLE_EQ(pastedText->m_bounds.x1, text->m_bounds.x1 + 1000.0);
    EXPECT_TRUE(pastedText->IsPrimary());
    // The group's member came with it, renumbered to the group's new number and moved along.
    auto* pastedMember = dynamic_cast<skPolyline*>(pasted[1]);
    ASSERT_NE(pastedMember, nullptr);
    EXPECT_EQ(pastedMember->m_group, pasted[2]->m_group);
    EXPECT_DOUBLE_EQ(pastedMember->GetPoint(1).y, 2050.0);
    // The door's master came along as the target's only master.
    auto* pastedDoor = dynamic_cast<IndexedDoor*>(pasted[3]);
    ASSERT_NE(pastedDoor, nullptr);
    EXPECT_EQ(pastedDoor->m_index, 0);
    ASSERT_EQ(target.GetDoorMasters().GetSize(), 1);
    EXPECT_EQ(target.GetDoorMasters().GetAt(0)->SizeDefault, 900.0);
}

// A group of parts measures itself with its members' symbols in both forms: measured before the
// parts know their master, it would find no extent in them (the group's own bounds leave out a
// member without extent, tests/core/skGroup_test.cpp).
TEST_F(SelectionTransferTest, APastedGroupOfPartsSpansItsPartsSymbols)
{
    auto* master = new skPartMaster;
    // The symbol is 600 wide and 500 deep. With the second chair 1000 to the right, the group must
    // span 1000 + 600 = 1600 by 500.
    master->AddSymbol(new skPolygon({{0, 0}, {600, 0}, {600, 500}, {0, 500}}, 1, 0, 0, 0));
    document->AddPartMaster(master);
    auto* group = new skGroup(&list(), 5, QStringLiteral("椅子"));
    add(group);
    for (double x : {0.0, 1000.0}) {
        auto* chair = new skPart(document->GetPartMasterAt(0), 0, 5, nullptr, 0.0, 0.0);
        chair->SetMasterIndex(0);
        chair->MoveBy(x, 0.0);
        chair->m_group = group->m_group;
        add(chair);
    }
    group->Select();

    // Positions are compared with the first chair and not with fixed coordinates, because the
    // archive form is pasted at a point while the compound form is loaded without one.
    const auto expectSpan = [](CCorbelDoc& target, const char* form) {
        const std::vector<skPrimitive*> pasted = target.GetPrimitiveList()->GetAliveMembers();
        ASSERT_EQ(pasted.size(), 3u) << form;
        const skRect& first = pasted[0]->m_bounds;
        EXPECT_DOUBLE_EQ(first.x2 - first.x1, 600.0) << form;
        const skRect& box = pasted[2]->m_bounds;
        EXPECT_DOUBLE_EQ(box.x1, first.x1) << form;
        EXPECT_DOUBLE_EQ(box.y1, first.y1) << form;
        EXPECT_DOUBLE_EQ(box.x2 - box.x1, 1600.0) << form;
        EXPECT_DOUBLE_EQ(box.y2 - box.y1, 500.0) << form;
    };
    CCorbelDoc archived;
    const skPoint at{1000.0, 2000.0};
    ASSERT_TRUE(Paste(archived, Copy(), &at));
    expectSpan(archived, "archive");

    CCorbelDoc compound;
    ThroughCompoundImage([&](CCompoundStorage& writer) { SelectionTransfer::SaveSelectedObjects(writer, *document); },
                         [&](CCompoundStorage& reader) {
                             // The document is switched only when reading begins, since the writer
                             // before it still works on the source.
                             application.document = &compound;
                             // The count takes the group as one object, although three objects
                             // join the list.
                             EXPECT_EQ(SelectionTransfer::LoadSelectedObjects(reader, compound).objects, 1);
                         });
    application.document = document.get();
    expectSpan(compound, "compound");
}

TEST_F(SelectionTransferTest, DamagedDataAddsNothing)
{
    auto* door = new IndexedDoor(0);
    add(door);
    document->AddDoorMaster(new skDoorMaster);
    door->Select();
    const QByteArray good = Copy();

    CCorbelDoc target;
    // The door's index beyond the one master the data carries.
    QByteArray badIndex = good;
    // The bytes are little-endian, so this stores index 5 while the data brings only master 0.
    badIndex.replace(badIndex.size() - 4, 4, QByteArray::fromHex("05000000")); // the door's index, written last
    // An island pattern count with no pattern after it.
    QByteArray patterns = good;
    {
        // version, instance, reserved, kind, count, 4 bounds, part masters 0, colours 0: then the pattern count.
        const qsizetype patternCount = 4 * 5 + 8 * 4 + 4 + 4;
        patterns.replace(patternCount, 4, QByteArray::fromHex("01000000"));
    }
    QByteArray version3 = good;
    // The first four bytes are the version. 3 is what the hand-written compound stream further
    // down begins with, and the archive form must refuse it.
    version3.replace(0, 4, QByteArray::fromHex("03000000"));
    // Dropping three bytes cuts into the last integer, so the data ends in the middle of a value.
    for (const QByteArray& bytes : {badIndex, patterns, version3, good.left(good.size() - 3)}) {
        EXPECT_FALSE(Paste(target, bytes, nullptr));
        EXPECT_EQ(target.GetPrimitiveList()->GetCount(), 0);
        // The masters stand in the data before the objects, so a fault found later must not leave
        // masters that were already read in the target.
        EXPECT_EQ(target.GetDoorMasters().GetSize(), 0);
    }
    // The target that refused four damaged copies takes the intact one, which shows that the
    // refusals left nothing behind to hinder it.
    EXPECT_TRUE(Paste(target, good, nullptr));
    EXPECT_EQ(target.GetPrimitiveList()->CountAlive(), 1);
}

} // namespace

namespace {

TEST_F(SelectionTransferTest, TheCompoundFormCarriesTheSameSelection)
{
    auto* text = new skString(5, 0, {10, 10}, 0, 0, 0, QStringLiteral("受付"), QStringLiteral("ＭＳ ゴシック"), 200.0, 0.0);
    add(text);
    auto* group = new skGroup(&list(), 5, QStringLiteral("島"));
    add(group);
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {50, 50}}, group->m_group));
    // An unselected line outside the group. If it came along, the list would hold four objects
    // instead of three.
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{7, 7}, {9, 9}}));
    text->Select();
    group->Select();

    CCorbelDoc target;
    ThroughCompoundImage([&](CCompoundStorage& writer) { SelectionTransfer::SaveSelectedObjects(writer, *document); },
                         [&](CCompoundStorage& reader) {
                             application.document = &target;
                             // Two objects were selected, the text and the group. The group's
                             // member is not counted, though it is the third object in the list.
                             EXPECT_EQ(SelectionTransfer::LoadSelectedObjects(reader, target).objects, 2);
                         });
    const std::vector<skPrimitive*> pasted = target.GetPrimitiveList()->GetAliveMembers();
    ASSERT_EQ(pasted.size(), 3u) << "the text, the group's member and the group";
    EXPECT_EQ(dynamic_cast<skString*>(pasted[0])->m_text, QStringLiteral("受付"));
    EXPECT_EQ(pasted[1]->m_group, pasted[2]->m_group);
    EXPECT_TRUE(pasted[0]->IsPrimary());
    application.document = document.get();
}

} // namespace

namespace {

// A count of door masters far beyond the entries the data holds ends at the first one missing,
// instead of making masters until memory runs out.
TEST_F(SelectionTransferTest, AWildMasterCountInTheCompoundFormEndsAtTheFirstMissingEntry)
{
    CCorbelDoc target;
    ThroughCompoundImage(
        [](CCompoundStorage& writer) {
            const QString name = QStringLiteral("PrimitiveList_SelectedObjects");
            // The storage and the stream inside it bear the same name, and both have to be there
            // for the loader to get as far as the counts.
            ASSERT_TRUE(skData::EnterStorage(writer, name, true));
            const auto stream = skData::OpenStream(writer, name, true);
            ASSERT_TRUE(stream);
            for (std::int32_t v : {3, 0, 0, 0, 0})  // version, instance, reserved, kind, count
                stream->WriteInt32(v);
            // The four bounds follow the five header integers, in the same order as in the archive
            // form.
            for (int i = 0; i < 4; ++i)
                stream->WriteDouble(0.0);
            // The last count claims 2147483647 door masters and the stream ends right after it, so
            // the first entry is already missing.
            for (std::int32_t v : {0, 0, 0x7fffffff})  // part masters, colours, door masters
                stream->WriteInt32(v);
            skData::CommitAndLeave(writer);
        },
        [&](CCompoundStorage& reader) {
            application.document = &target;
            EXPECT_THROW(SelectionTransfer::LoadSelectedObjects(reader, target), CArchiveException);
        });
    application.document = document.get();
    // The failure must leave the target empty, without a master made for the missing entry.
    EXPECT_EQ(target.GetDoorMasters().GetSize(), 0);
    EXPECT_EQ(target.GetPrimitiveList()->GetCount(), 0);
}

TEST_F(SelectionTransferTest, TheFrameLayerTravelsInBothFormsIntoTheGivenList)
{
    // The frame: a border line and a group with a text; beside it a plan line and,
    // on the frame layer, a wall (a class the frame's compound form does not carry).
    add(new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{0, 0}, {29700, 0}}));
    auto* group = new skGroup(&list(), 1, QStringLiteral("表題"));
    add(group);
    add(new skString(1, group->m_group, {100, 100}, 0, 0, 0, QStringLiteral("図面名"), QStringLiteral("ＭＳ ゴシック"),
                     300.0, 0.0));
    // This line lies on layer 5 and must be missing from both forms, which take layer 1 only.
    add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {10, 10}}));
    skWall::Attrs attrs;
    attrs.layer = 1;
    add(new skWall(skPolyline(1, 0, 0, 0, std::vector<skPoint>{{0, 0}, {1000, 0}}), attrs));

    // Class names in list order show both what arrived and that a group's members stand before the
    // group.
    auto classes = [](const skPrimitiveList& objects) {
        QStringList names;
        for (skPrimitive* object : objects.GetAliveMembers())
            names.append(QString::fromLatin1(object->GetRuntimeClass()->GetClassName()));
        return names;
    };

    // Archive form: every frame-layer object.
    const QByteArray bytes = StoreToBytes([&](CArchive& ar) { SelectionTransfer::WriteFrameObjects(ar, *document, 1); });
    skPrimitiveList frame;
    const std::uint32_t steps = list().GetCurrentStep();
    SelectionTransfer::ReadResult result;
    ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) {
        // The objects go into the separate list handed over last. The document is still passed
        // along, but its own undo step must stay as it was.
        result = SelectionTransfer::ReadFrameObjects(ar, *document, 1, nullptr, &frame);
    }));
    EXPECT_FALSE(result.intoTarget) << "no size pair";
    // Objects inside a group are not counted, so the result is 3 while the list holds four with
    // the text.
    EXPECT_EQ(result.objects, 3) << "the line, the group, the wall";
    EXPECT_EQ(classes(frame), (QStringList{"skPolyline", "skString", "skGroup", "skWall"}));
    EXPECT_EQ(list().GetCurrentStep(), steps) << "a target list takes no undo step in the document";

    // Compound form: the plain classes and their groups only.
    skPrimitiveList stored;
    ThroughCompoundImage([&](CCompoundStorage& writer) { SelectionTransfer::SaveFrameObjects(writer, *document, 1); },
                         [&](CCompoundStorage& reader) {
                             result = SelectionTransfer::LoadFrameObjects(reader, *document, &stored);
                         });
    EXPECT_FALSE(result.intoTarget);
    // The wall is left out of this form, which leaves the line and the group. The text again comes
    // in without being counted.
    EXPECT_EQ(result.objects, 2);
    EXPECT_EQ(classes(stored), (QStringList{"skPolyline", "skString", "skGroup"}));
    const std::vector<skPrimitive*> members = stored.GetAliveMembers();
    EXPECT_EQ(members[1]->m_group, members[2]->m_group) << "the text stays in its group";
    // A new number is given even though the objects land in a list of their own, so nothing may
    // look them up by the number they had in the source.
    EXPECT_NE(members[2]->m_group, group->m_group) << "under a new group number";
}

} // namespace
