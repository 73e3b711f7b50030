// Group part files: the selection stored with its preview and brought into another layout, the
// older archive forms, and damaged files that leave the receiving layout as it was.
#include "DocumentFixture.h"

#include "core/skGroup.h"
#include "document/GroupPartFile.h"
#include "document/SelectionTransfer.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/polyline/skPolyline.h"
#include "elements/room/skRoom.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "parts/groupfile/GroupFileHead.h"
#include "platform/classlib/Archive.h"

#include <QProcess>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace doctest;

namespace {

// Carries a selection from one document to another through group part file bytes and checks both
// ends. The fixture fills a source document with selected objects plus one that is not selected,
// and gives the target a single selected line. Build or OlderFile makes the bytes, and Load reads
// them into the target. A current file puts its objects straight into the target's list, while an
// older one leaves them in the paste state to be placed. Refused input is checked against the
// target's single line, which must still be alone and selected.
const QByteArray kPreview = QByteArrayLiteral("preview bytes");

// Reads without a bounds check, so the caller has to know that four bytes exist at this offset.
std::int32_t int32At(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<std::int32_t>(bytes.data() + at); }

// Holds the source document of the base class and a second document as receiver. Tests that need
// another selection deselect the objects made here and add their own.
class GroupPartFileTest : public DocumentTest
{
protected:
    GroupPartFileTest()
    {
        skFloor::Values values;
        values.name1 = QStringLiteral("会議室");
        auto* room = new skRoom(skPolygon(std::vector<skPoint>{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 2, 0, 0, 0),
                                values);
        skRect bounds;
        room->CalcBounds(bounds, nullptr);
        room->SetBounds(bounds);
        // Starts a new undo step in the source before the objects are added.
        list().NextStep();
        add(room); // with its walls and ceiling
        add(new skString(5, 0, {10, 10}, 0, 0, 0, QStringLiteral("受付"), QStringLiteral("ＭＳ ゴシック"), 200.0, 0.0));
        auto* group = new skGroup(&list(), 5, QStringLiteral("島"));
        add(group);
        // The line belongs to the group through the group's number, passed as the last argument,
        // so the selection also covers an object with a nonzero m_group.
        add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {50, 50}}, group->m_group));
        list().ForEach([](skPrimitive* object) { object->Select(); });
        // Not selected: stays behind.
        add(new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{7, 7}, {9, 9}}));
        target.m_bRunStartWizard = false;
        target.OnNewDocument();
        kept = new skPolyline(2, 0, 2, 0, std::vector<skPoint>{{-500, -500}, {-400, -400}});
        target.GetPrimitiveList()->AddTail(kept);
        // Selected on purpose: a successful load has to take this selection away, and a refused
        // one has to leave it.
        kept->Select();
    }

    GroupPartFile::LoadResult Load(const QByteArray& bytes)
    {
        // The target has to be the application's document while objects come in. The source is put
        // back afterwards because the tests go on to build further files from it.
        application.document = &target;
        GroupPartFile::LoadResult result = GroupPartFile::Load(bytes, target);
        application.document = document.get();
        return result;
    }

    // A file of the older forms: the head, four doubles from version 2.0, the archive form, a preview.
    QByteArray OlderFile(double version)
    {
        const QByteArray body = StoreToBytes([&](CArchive& ar) {
            // The last integer is a placeholder for the preview offset, which is known once the
            // body has been written.
            ar << GroupFileHead::kSignature << version << std::int32_t(0);
            if (version >= 2.0)
                ar << 0.0 << 0.0 << 0.0 << 0.0;
            // Version 1.0 has the objects directly after the 40-byte head; from 2.0 on they start
            // 32 bytes later, at 72.
            SelectionTransfer::WriteSelection(ar, *document, SelectionTransfer::KindCentred);
        });
        QByteArray bytes = body + kPreview;
        // Offset 36 follows the tag (4), the text (24) and the version (8). The body's length is
        // the place where the preview begins.
        qToLittleEndian(std::int32_t(body.size()), bytes.data() + 36);
        return bytes;
    }

    // The receiving layout holds only its own object, still selected.
    void ExpectUntouched(const char* what)
    {
        EXPECT_EQ(target.GetPrimitiveList()->GetCount(), 1) << what;
        EXPECT_TRUE(kept->IsSelected()) << what;
    }

    CCorbelDoc target;
    skPolyline* kept = nullptr;
};

TEST_F(GroupPartFileTest, TheSelectionArrivesSelectedInOneUndoStepInPlaceOfTheOldSelection)
{
    // All living objects of the source except the one line that was added after the selection was
    // made.
    const int carried = int(list().GetAliveMembers().size()) - 1;
    const QByteArray bytes = GroupPartFile::Build(*document, kPreview);
    ASSERT_FALSE(bytes.isEmpty());

    // The layout seen from outside: the signature, the version, the preview offset and the image.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("fffeff0c"));
    EXPECT_EQ(bytes.mid(4, 24), QByteArray(reinterpret_cast<const char*>(u"Corbel Parts"), 24));
    EXPECT_EQ(qFromLittleEndian<double>(bytes.data() + 28), 10.0);
    const std::int32_t previewOffset = int32At(bytes, 36);
    // The preview is the last part of the file, so its 13 bytes end exactly at the end.
    EXPECT_EQ(previewOffset, bytes.size() - kPreview.size());
    // The head including this size field is 44 bytes long, and the image fills the space from
    // there to the preview.
    EXPECT_EQ(int32At(bytes, 40), previewOffset - 44);
    // The eight bytes that open every compound file.
    EXPECT_EQ(bytes.mid(44, 8), QByteArray::fromHex("d0cf11e0a1b11ae1"));
    EXPECT_EQ(GroupFileHead::Preview(bytes), kPreview);

    const std::uint32_t stepBefore = target.GetPrimitiveList()->GetCurrentStep();
    const GroupPartFile::LoadResult result = Load(bytes);
    ASSERT_EQ(result.outcome, GroupPartFile::Outcome::Loaded);
    EXPECT_FALSE(result.olderForm);
    // One step more, however many objects arrive, so a single undo can take back the whole load.
    EXPECT_EQ(target.GetPrimitiveList()->GetCurrentStep(), stepBefore + 1);
    EXPECT_FALSE(kept->IsSelected());
    const std::vector<skPrimitive*> arrived = target.GetPrimitiveList()->GetAliveMembers();
    // The extra one is the target's own line, which loses its selection but stays in the layout.
    ASSERT_EQ(int(arrived.size()), carried + 1);
    int walls = 0, ceilings = 0, rooms = 0;
    for (skPrimitive* object : arrived) {
        if (object == kept)
            continue;
        // Members of a group may arrive unselected themselves, so a nonzero group number is
        // accepted in place of the selection.
        EXPECT_TRUE(object->IsSelected() || object->m_group != 0);
        walls += dynamic_cast<skWall*>(object) != nullptr;
        ceilings += dynamic_cast<skCeiling*>(object) != nullptr;
        rooms += dynamic_cast<skRoom*>(object) != nullptr;
    }
    // The room's four corners give four walls. A load that built them anew in addition to the
    // stored ones would count more.
    EXPECT_EQ(walls, 4);
    EXPECT_EQ(ceilings, 1);
    EXPECT_EQ(rooms, 1);
    // Objects from a current file keep their place.
    skRect source, loaded;
    list().GetSelectedBounds(source);
    // The old line is no longer selected here; otherwise its corner at -500 would widen the loaded
    // bounds.
    target.GetPrimitiveList()->GetSelectedBounds(loaded);
    EXPECT_DOUBLE_EQ(loaded.x1, source.x1);
    EXPECT_DOUBLE_EQ(loaded.y2, source.y2);
}

TEST_F(GroupPartFileTest, AnIndependentReaderFindsTheStoragesOfTheImage)
{
    const QByteArray bytes = GroupPartFile::Build(*document, kPreview);
    const QString image = path(QStringLiteral("image.cfb"));
    // The image is cut out by the size stored at offset 40, so a wrong size would hand the reader
    // a truncated or overlong file.
    WriteFile(image, bytes.mid(44, int32At(bytes, 40)));
    QProcess python;
    // Needs a Python 3 at this path with the olefile module. If the module is missing, the exit
    // code check fails and prints Python's own error.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import olefile,sys\n"
                                 "o=olefile.OleFileIO(sys.argv[1])\n"
                                 "print(o.get_size('OnEditPartSave/OnEditPartSave'))\n"
                                 "print(o.exists('OnEditPartSave/PrimitiveList_SelectedObjects/Data.0'))\n"),
                  image});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Two printed lines: the size of the inner stream, and whether the first data stream of the
    // selected objects exists.
    EXPECT_EQ(python.readAllStandardOutput(), QByteArray("32\nTrue\n"));
}

TEST_F(GroupPartFileTest, OlderFormsWaitForThePasteModeWithTheirLayersMoved)
{
    // The fixture's room, text and group would otherwise be written along with the two lines.
    list().ForEach([](skPrimitive* object) { object->Deselect(); });
    auto* first = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{300, 500}, {400, 500}});
    auto* second = new skPolyline(11, 0, 2, 0, std::vector<skPoint>{{300, 600}, {400, 650}});
    add(first);
    add(second);
    first->Select();
    second->Select();
    const PasteState& paste = target.GetPasteState();
    // One version on each side of 2.0, so the form with the four doubles and the form without them
    // are both read.
    for (double version : {2.5, 1.0}) {
        SCOPED_TRACE(version);
        const GroupPartFile::LoadResult result = Load(OlderFile(version));
        ASSERT_EQ(result.outcome, GroupPartFile::Outcome::Loaded);
        EXPECT_TRUE(result.olderForm);
        EXPECT_EQ(result.objects, 2);
        ExpectUntouched("the objects wait to be placed");
        std::vector<int> layers;
        // Starts inside out, with the minima at 1e9 and the maxima at -1e9, so the first union
        // takes over the first object's bounds.
        skRect block(1e9, 1e9, -1e9, -1e9);
        paste.m_pPasteList->ForEach([&](skPrimitive* object) {
            layers.push_back(object->m_layer);
            skRect bounds;
            object->CalcBounds(bounds, nullptr);
            skRect::Union(block, bounds.Normalized(), block);
        });
        // Layers 1 and 11 arrive as 2 and 13. In the second round this also shows that the new
        // objects replace those waiting from the first, since four entries would not match.
        EXPECT_EQ(layers, (std::vector<int>{2, 13}));
        // The upper-left corner at the origin, the size noted for the mode's outline.
        EXPECT_DOUBLE_EQ(block.x1, 0.0);
        EXPECT_DOUBLE_EQ(block.y2, 0.0);
        EXPECT_DOUBLE_EQ(paste.m_Width, 100.0);
        // The lines span x 300 to 400 and y 500 to 650, which gives 100 by 150. Moved by (-300,
        // -650), the block reaches from y -150 up to 0.
        EXPECT_DOUBLE_EQ(paste.m_Height, 150.0);
    }
    // A layer index the older scheme did not have is damage; what waits stays.
    second->m_layer = 40;
    // Index 40 lies outside 0 to 11. The refusal comes before the paste list is touched, so the
    // two objects of the last good load remain.
    EXPECT_EQ(Load(OlderFile(2.5)).outcome, GroupPartFile::Outcome::Damaged);
    ExpectUntouched("damaged older file");
    EXPECT_EQ(paste.m_pPasteList->GetCount(), 2);
}

TEST_F(GroupPartFileTest, DamagedFilesLeaveTheLayoutAndItsSelectionAsTheyWere)
{
    const QByteArray good = GroupPartFile::Build(*document, kPreview);
    // Overwrites one 32-bit field in a copy of the good file: 36 is the preview offset, 40 the
    // size of the image.
    auto with = [&](qsizetype at, std::int32_t value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    QByteArray brokenImage = good;
    // Replaces the first 512 bytes of the image by as many others, so the offsets and sizes in the
    // head still agree and the image itself has to be rejected.
    brokenImage.replace(44, 512, QByteArray(512, '\x5a'));
    QByteArray otherSignature = good;
    otherSignature[6] = 'X';
    struct Case
    {
        const char* what;
        QByteArray bytes;
        GroupPartFile::Outcome outcome;
    };
    // A wrong or absent signature gives NotGroupFile; once the signature is right, anything
    // inconsistent behind it gives Damaged.
    const std::vector<Case> cases{
        {"a layout file", QByteArrayLiteral("\xff\xfe\xff\x06T\0e\0s\0s\0a\0r\0o\0"), GroupPartFile::Outcome::NotGroupFile},
        {"another signature", otherSignature, GroupPartFile::Outcome::NotGroupFile},
        {"empty", QByteArray(), GroupPartFile::Outcome::NotGroupFile},
        {"storage larger than the file", with(40, std::int32_t(good.size())), GroupPartFile::Outcome::Damaged},
        {"negative storage size", with(40, -8), GroupPartFile::Outcome::Damaged},
        {"preview beyond the end", with(36, std::int32_t(good.size() + 1)), GroupPartFile::Outcome::Damaged},
        {"preview inside the head", with(36, 20), GroupPartFile::Outcome::Damaged},
        {"broken storage", brokenImage, GroupPartFile::Outcome::Damaged},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.bytes).outcome, c.outcome) << c.what;
        // The same target serves all cases, so a trace left by one of them would also show in
        // those that follow.
        ExpectUntouched(c.what);
    }
    // Cut anywhere, the file is refused whole.
    for (qsizetype length = 0; length < good.size() - kPreview.size(); length += 97) {
        // Every length tried ends before the preview, so part of the head or of the image is
        // missing. The outcome varies: an empty file is no group file, a longer piece may count as
        // damaged.
        EXPECT_NE(Load(good.left(length)).outcome, GroupPartFile::Outcome::Loaded) << length;
        ExpectUntouched("cut");
    }
}

// A line with a place that is no number or lies beyond any plan stays out of a group file's
// objects in both forms, as it does when a layout opens; the rest arrives.
TEST_F(GroupPartFileTest, ObjectsBeyondAnyPlanStayOutInBothForms)
{
    list().ForEach([](skPrimitive* object) { object->Deselect(); });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first end point is an ordinary one. The others are out of reach by size, by not being a
    // number, and by lying just past the limit of 1e9 on the negative side.
    for (const skPoint& end : {skPoint(300, 500), skPoint(1e300, 0), skPoint(0, nan), skPoint(-1.5e9, 0)}) {
        auto* line = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{0, 0}, end});
        add(line);
        line->Select();
    }
    const int carried = 1;
    const auto placedWithinReach = [](skPrimitive* object) {
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        // A comparison with NaN is false, so a coordinate that is no number fails this test as
        // well as one that is too large.
        return std::fabs(bounds.x1) <= 1e9 && std::fabs(bounds.x2) <= 1e9 && std::fabs(bounds.y1) <= 1e9
               && std::fabs(bounds.y2) <= 1e9;
    };

    const GroupPartFile::LoadResult current = Load(GroupPartFile::Build(*document, kPreview));
    ASSERT_EQ(current.outcome, GroupPartFile::Outcome::Loaded);
    EXPECT_EQ(current.outOfPlan, 3);
    const std::vector<skPrimitive*> arrived = target.GetPrimitiveList()->GetAliveMembers();
    // The surviving line and the target's own one, which also lies within reach and so passes the
    // check below.
    EXPECT_EQ(int(arrived.size()), carried + 1);
    EXPECT_TRUE(std::all_of(arrived.begin(), arrived.end(), placedWithinReach));

    const GroupPartFile::LoadResult older = Load(OlderFile(2.5));
    ASSERT_EQ(older.outcome, GroupPartFile::Outcome::Loaded);
    EXPECT_EQ(older.outOfPlan, 3);
    // The older form leaves the target's list alone, so its objects are looked for in the paste
    // state.
    const skPrimitiveList& waiting = *target.GetPasteState().m_pPasteList;
    EXPECT_EQ(int(waiting.GetAliveMembers().size()), carried);
    const std::vector<skPrimitive*> placed = waiting.GetAliveMembers();
    EXPECT_TRUE(std::all_of(placed.begin(), placed.end(), placedWithinReach));
    // The block the paste mode outlines is the size of what arrived, not of what stayed out.
    EXPECT_LT(target.GetPasteState().m_Width, 1e5);
}

TEST(GroupPartFileLayers, TheOlderTwelveLayersMapToTodaysLayers)
{
    // Valid indexes run from 0 to 11. The pairs cover both ends, the first index past the end, one
    // far beyond it and a negative one; the invalid ones give -1.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 2}, {2, 4}, {3, 5}, {11, 13}, {12, -1}, {40, -1}, {-1, -1}};
    for (const auto& [index, layer] : cases)
        EXPECT_EQ(GroupPartFile::LayerOfOlderIndex(index), layer) << index;
}

} // namespace
