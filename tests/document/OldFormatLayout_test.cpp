// The oldest save format (version 18) over a first layout: what the save writes opens again
// (a floor with its walls, a door and a window in the walls, desks and chairs with their
// masters), and a file that cannot be read says at which item, entry and class it stopped.
#include "DocumentFixture.h"

#include "core/pickpoint/skPickPoint.h"
#include "core/skColorArray.h"
#include "core/skGroup.h"
#include "document/OldArchiveSchemas.h"
#include "elements/door/DoorOldFormat.h"
#include "elements/door/DoorWallConnections.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/circle/skCircle.h"
#include "elements/dimension/skDimension.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/floor/skFloor.h"
#include "elements/image/skImage.h"
#include "elements/leader/skLeader.h"
#include "elements/pillar/skPillar.h"
#include "elements/raster/skRaster.h"
#include "elements/room/skRoom.h"
#include "elements/string/skString.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "elements/zone/skZone.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/ReadFailure.h"

using namespace doctest;

namespace {

// The application with a door and window catalogue, which the oldest format's doors name.
class CatalogueApplication : public DocumentApplication, public IDoorApplication
{
public:
    // The document tests read the catalogue through this reference, so entries added to the public
    // member before the application is installed are what the door code sees.
    const skDoorMasterArray& GetFittingCatalogue() const override { return catalogue; }
    skDoorMasterArray catalogue;
};

// A door or window of a pair of model files (side letters L and R).
skDoorMaster* PairMaster(const QString& name, const QString& file, double width)
{
    auto* master = new skDoorMaster(name);
    master->Width = width;
    master->Depth = 100;
    master->Height = 2000;
    master->M3dFolder = QStringLiteral("fit");
    // For the name DoorSingle this gives DoorSingleL.M3D and DoorSingleR.M3D, neither of which
    // equals the single name a catalogue entry carries. The caller takes over the new master.
    master->M3dFile = {file + QStringLiteral("L.M3D"), file + QStringLiteral("R.M3D")};
    master->M3dLR = 1;
    return master;
}

// A catalogue entry, which names the pair without its side letter.
skDoorMaster* CatalogueEntry(const QString& name, const QString& file, double width)
{
    skDoorMaster* entry = PairMaster(name, file, width);
    // Both names set by PairMaster are replaced, the second by an empty one, while the width, the
    // folder and the left/right flag stay. DoorSingle becomes DoorSingle.M3D, so a door can match
    // this entry only by leaving its side letter aside.
    entry->M3dFile = {file + QStringLiteral(".M3D"), QString()};
    return entry;
}

// A part master as a part file gives it: symbol, model bytes, areas and pick points.
skPartMaster* FurnitureMaster(const QString& name, double width, double depth)
{
    auto* master = new skPartMaster;
    master->Class1 = QStringLiteral("家具");
    master->Name1 = name;
    master->Width = width;
    master->Depth = depth;
    master->Height = 720;
    // The thousands separator is deliberate input: after a trip through the oldest format the text
    // reads 12000.000000, which the first test checks.
    master->Price = QStringLiteral("12,000");
    auto* outline = new skPolygon({{0, 0}, {width, 0}, {width, depth}, {0, depth}}, 2, 0x112233, 2, 0x445566);
    outline->SetLineWidth(2); // a stored 1 reads as 0
    master->AddSymbol(outline);
    master->AddSymbol(new skPolyline(0, 1, 2, 0x778899, {{0, depth / 2}, {width, depth / 2}}));
    master->PlanBox = skRect(0, 0, width, depth);
    // The length is passed because the literal starts with a zero byte and would otherwise be
    // taken as empty: one zero, five letters and two control bytes make 8. The name in front gives
    // each master different bytes, so swapped models would show.
    master->ModelBytes = name.toUtf8() + QByteArray("\0model\1\2", 8);
    master->SolidArea = 0.84;
    master->AllowedStorage = 55.5;
    master->AddSolidAreaShape(new skPolygon({{0, 0}, {width, 0}, {width, depth}}, 0, 0, 0, 0));
    master->AddPickPoint(new skPickPoint(0, 0, width / 2, 0));
    return master;
}

// Each test starts with a catalogue of one door and one window installed as the application. The
// helpers build a layout, save it in the oldest format and give the objects' bytes in that format,
// so that two documents can be compared without looking into the file.
class OldFormatLayoutTest : public DocumentTest
{
protected:
    OldFormatLayoutTest()
    {
        withCatalogue.document = document.get();
        // The order of these two calls fixes the indexes the first test expects: the door is entry
        // 0 and the window entry 1.
        withCatalogue.catalogue.Add(CatalogueEntry(QStringLiteral("片開き戸"), QStringLiteral("DoorSingle"), 800));
        withCatalogue.catalogue.Add(CatalogueEntry(QStringLiteral("引違い窓"), QStringLiteral("WindowSliding"), 1600));
        ModelServices::SetApplication(&withCatalogue);
        // The notice state lives outside the fixture, so it is cleared before and after each test.
        // Otherwise a replacement in one test would already count as shown in the next.
        DoorOldFormat::ResetReplacementNotice();
    }
    ~OldFormatLayoutTest() override { DoorOldFormat::ResetReplacementNotice(); }

    skWall* Wall(const skPoint& start, const skPoint& end)
    {
        skWall::Attrs attrs;
        attrs.layer = 2;
        auto* wall = new skWall(attrs);
        wall->SetLineWidth(3);
        wall->m_points = {start, end};
        // The points are assigned directly to the member, so the closed state has to be worked out
        // afterwards from the two ends.
        wall->UpdateClosedState();
        Place(wall);
        return wall;
    }
    void Place(skPrimitive* object)
    {
        // The bounds are computed and stored before the object joins the list, so whatever shape,
        // position or width it is to have must be set before Place is called.
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        object->SetBounds(bounds);
        object->SetBorn(list());
        add(object);
    }
    // The start wizard's floor with a wall along each edge, a room of four more walls, a door
    // and a window placed into those walls from their part files (not from the catalogue), two
    // desks and two chairs, one desk turned.
    void BuildFirstLayout()
    {
        skFloor::Attrs floorAttrs;
        floorAttrs.layer = 2;
        auto* floor = new skFloor(floorAttrs);
        // The corners run round the floor once without repeating the first, which the wall loop
        // below relies on to close the ring.
        const std::vector<skPoint> outline{{-1000, -1000}, {8000, -1000}, {8000, 6000}, {-1000, 6000}};
        floor->m_points = outline;
        floor->m_lineWidth = 2; // a stored 1 reads as 0
        Place(floor);
        // The remainder joins the last corner to the first: for i = 3 the wall runs from (-1000,
        // 6000) back to (-1000, -1000). This ring and the room's give the eight walls the tests
        // count.
        for (std::size_t i = 0; i < outline.size(); ++i)
            Wall(outline[i], outline[(i + 1) % outline.size()]);
        const std::vector<skPoint> room{{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}};
        for (std::size_t i = 0; i < room.size(); ++i)
            Wall(room[i], room[(i + 1) % room.size()]);

        // Both positions are the middle of a room wall: (3000, 0) lies on the wall from (0, 0) to
        // (6000, 0), and (6000, 2000) on the one from (6000, 0) to (6000, 4000), hence the angle
        // of 90. Moved off those lines, they would no longer sit in a wall as the first test
        // requires.
        for (const auto& [master, at, angle] :
             {std::tuple{PairMaster(QStringLiteral("片開き戸"), QStringLiteral("DoorSingle"), 800), skPoint(3000, 0), 0.0},
              std::tuple{PairMaster(QStringLiteral("引違い窓"), QStringLiteral("WindowSliding"), 1600),
                         skPoint(6000, 2000), 90.0}}) {
            // The door is built on the master the document holds at this index, not on the local
            // pointer. The sizes are still read through that pointer, so it has to stay valid
            // after the call.
            const int index = document->AddDoorMaster(master);
            skDoor::Size size;
            size.angle = angle;
            size.width = master->Width;
            size.depth = master->Depth;
            size.height = master->Height;
            auto* door = new skDoor(document->GetDoorMasters().GetAt(index), 0, 4, 0, at, size);
            // The door keeps the index beside the pointer it was constructed with, and both must
            // name the same master.
            door->m_masterIndex = index;
            Place(door);
        }

        const int desk = document->AddPartMaster(FurnitureMaster(QStringLiteral("デスク"), 1200, 700));
        const int chair = document->AddPartMaster(FurnitureMaster(QStringLiteral("チェア"), 500, 500));
        // Four parts share two masters, so a reopened file must again hold two and not four. The
        // parts are also the last objects placed, which the test of cut files uses to work out the
        // first part's entry number.
        for (const auto& [master, at, angle] : {std::tuple{desk, skPoint(1500, 2500), 90.0},
                                                std::tuple{desk, skPoint(4000, 2500), 0.0},
                                                std::tuple{chair, skPoint(1500, 1200), 0.0},
                                                std::tuple{chair, skPoint(4000, 1200), 0.0}}) {
            auto* part = new skPart(document->GetPartMasterAt(master), 0, 5, nullptr, angle, 0.0);
            part->SetMasterIndex(master);
            // The move comes before Place because Place stores the bounds at the position the part
            // has then.
            part->MoveBy(at.x, at.y);
            Place(part);
        }
        // This runs once all walls and fittings are in the list: first the joints between walls,
        // then the openings the fittings make in them, then the flags that say whether a fitting
        // is in a wall. The first test reads those flags as m_inWall.
        list().UpdateWallJoints(nullptr);
        DoorWallConnections::RecalcWallOpenings(list());
        DoorWallConnections::UpdateAllDoorWallFlags(list());
    }

    QString SaveOldFormat(const QString& name)
    {
        const QString target = path(name);
        document->SetSaveFormatSelector(SaveFormatVersion18);
        // A failed save is reported without leaving the function, so the selector is still put
        // back and later saves do not stay in the oldest format.
        EXPECT_TRUE(document->DoSave(target, false)) << host.messages.join(u'\n').toStdString();
        document->SetSaveFormatSelector(SaveFormatCurrent);
        return target;
    }

    // Every live object of a document as the oldest format writes it (what stands for it there).
    std::vector<QByteArray> OldFormBytes(CCorbelDoc& of)
    {
        // Objects are written with the application pointing at their own document, since the one
        // compared may be the reopened one. The former document is put back at the end.
        IModelDocument* const current = withCatalogue.document;
        withCatalogue.document = &of;
        of.SetSaveFormatSelector(SaveFormatVersion18);
        std::vector<QByteArray> out;
        {
            // The schemas are in force only inside this block, which covers every write and ends
            // before the selector returns to the current format.
            const OldArchiveSchemas schemas;
            // One object may become several stored ones or none, so the result can differ in
            // length from the list. The track adds nothing here, which is why the original and the
            // reopened layout can compare equal.
            for (skPrimitive* object : of.GetPrimitiveList()->GetAliveMembers())
                for (skPrimitive* converted : object->ConvertForOldFormat(SaveFormatVersion18)) {
                    // The conversion hands over new objects, and this pointer frees each one after
                    // it is written.
                    const std::unique_ptr<skPrimitive> owned(converted);
                    // Each object gets a store of its own, so the comparison works object by
                    // object and a difference points to the one that caused it.
                    out.push_back(StoreToBytes([&](CArchive& ar) { ar.WriteObject(converted); }));
                }
        }
        of.SetSaveFormatSelector(SaveFormatCurrent);
        withCatalogue.document = current;
        return out;
    }

    template <class T>
    static std::vector<T*> LiveOf(CCorbelDoc& of)
    {
        std::vector<T*> found;
        // The cast also accepts derived classes, so a search for floors finds rooms too. Results
        // keep the order of the list, which lets tests pair objects of two documents by index. The
        // pointers still belong to the document.
        for (skPrimitive* object : of.GetPrimitiveList()->GetAliveMembers())
            if (auto* typed = dynamic_cast<T*>(object))
                found.push_back(typed);
        return found;
    }

    CatalogueApplication withCatalogue;
};

TEST_F(OldFormatLayoutTest, AFirstLayoutSavedInTheOldestFormatOpensAgainEqual)
{
    BuildFirstLayout();
    // A walk-through track has no counterpart in the format: left out, and the save says so.
    Place(new skTrack(skPolyline(0, 0, 1, 0, std::vector<skPoint>{{500, 500}, {5000, 500}})));
    // These checks come before the save: if a fitting were not in its wall here, the comparison
    // after reopening would prove nothing about walls.
    ASSERT_EQ(LiveOf<skDoor>(*document).size(), 2u);
    for (const skDoor* door : LiveOf<skDoor>(*document))
        ASSERT_EQ(door->m_inWall, 1);
    const QString target = SaveOldFormat(QStringLiteral("first.q3d"));
    // The door and the window came from part files: replaced by their catalogue entries, said once.
    EXPECT_TRUE(DoorOldFormat::ReplacementNoticeShown());
    // The message is matched with its count filled in, so it must speak of exactly one track and
    // appear exactly once.
    EXPECT_EQ(host.messages.filter(DocumentMessages::Text(DocumentMessages::TracksNotKept).arg(1)).size(), 1) << host.messages.join(u'\n').toStdString();

    CCorbelDoc reopened;
    // The application has to name the new document before it is opened, and is pointed back at the
    // end of the test, before the local document goes away.
    withCatalogue.document = &reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(target)) << host.messages.join(u'\n').toStdString();
    EXPECT_TRUE(reopened.GetLoadWarnings().isEmpty()) << reopened.GetLoadWarnings().join(u'\n').toStdString();

    // Everything the format carries comes back, object by object.
    ExpectSameBytes(OldFormBytes(reopened), OldFormBytes(*document), "objects in the oldest form");
    EXPECT_EQ(LiveOf<skWall>(reopened).size(), 8u);
    EXPECT_TRUE(LiveOf<skTrack>(reopened).empty());
    const std::vector<skDoor*> doors = LiveOf<skDoor>(reopened);
    ASSERT_EQ(doors.size(), 2u);
    for (const skDoor* door : doors) {
        EXPECT_EQ(door->m_inWall, 1) << door->m_position.x;
        ASSERT_NE(door->m_master, nullptr);
    }
    // The indexes follow the order in which the fixture filled the catalogue, and the list order
    // brings the door before the window.
    EXPECT_EQ(doors[0]->m_catalogueIndex, 0);
    EXPECT_EQ(doors[1]->m_catalogueIndex, 1);
    EXPECT_EQ(doors[1]->m_angle, 90.0);

    // Parts point at their masters, which keep their symbols and model bytes (the format
    // carries no areas).
    const std::vector<skPart*> parts = LiveOf<skPart>(reopened);
    ASSERT_EQ(parts.size(), 4u);
    const std::vector<skPart*> originals = LiveOf<skPart>(*document);
    // Parts are paired by position, which holds because the file keeps the order of the drawing
    // list.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const skPartMaster* master = parts[i]->GetMaster();
        const skPartMaster* original = originals[i]->GetMaster();
        ASSERT_NE(master, nullptr) << i;
        EXPECT_EQ(master->Name1, original->Name1) << i;
        EXPECT_EQ(master->ModelBytes, original->ModelBytes) << i;
        // The two symbols are the outline and the line across its middle that FurnitureMaster
        // adds.
        EXPECT_EQ(master->Symbols.GetSize(), 2) << i;
        EXPECT_EQ(master->Price, QStringLiteral("12000.000000")) << i;
        EXPECT_EQ(parts[i]->m_angle, originals[i]->m_angle) << i;
    }
    EXPECT_EQ(reopened.GetPartMasters().GetSize(), 2);
    withCatalogue.document = document.get();
}

TEST_F(OldFormatLayoutTest, AFileThatCannotBeReadSaysWhichItemEntryAndClass)
{
    BuildFirstLayout();
    const QByteArray bytes = fileBytes(SaveOldFormat(QStringLiteral("first.q3d")));
    // The archive writes a class by name at its first object, so this finds the start of the first
    // part. The search would also match skPartMaster, but the masters are stored after the drawing
    // objects.
    const qsizetype firstPart = bytes.indexOf(QByteArray("skPart"));
    ASSERT_GT(firstPart, 0);
    // Entries count from 1 and the parts come last, one stored object each. If the floor, eight
    // walls, two fittings and four parts each give one object, this is 15 - 4 + 1 = 12.
    const std::size_t partEntry = std::size_t(OldFormBytes(*document).size() - LiveOf<skPart>(*document).size() + 1);
    struct Case
    {
        const char* what;
        QByteArray content;
        QString where;
    };
    // The table is completed before the loop because its expected counts come from the document
    // that the loop then tries to load into. The part cut keeps 20 bytes from the start of the
    // class name, so the six letters are whole and the reader fails inside the object, not while
    // naming it.
    const Case cases[] = {
        // The underlay flag and the end of the last master's model bytes are cut off.
        {"last master cut", bytes.left(bytes.size() - 8),
         DocumentMessages::Text(DocumentMessages::ReadingPartMasters) + QStringLiteral(" > skPartMasterArray > entry 2 of 2 > skPartMaster")},
        {"first part cut", bytes.left(firstPart + 20),
         DocumentMessages::Text(DocumentMessages::ReadingDrawingObjects) + QStringLiteral(" > skPrimitiveList > entry %1 of %2 > skPart")
             .arg(partEntry)
             .arg(OldFormBytes(*document).size())},
        {"layers cut", bytes.left(40), DocumentMessages::Text(DocumentMessages::ReadingLayers) + QStringLiteral(" > skLayer")},
    };
    for (const Case& c : cases) {
        const QString bad = path(QStringLiteral("bad.q3d"));
        QFile file(bad);
        // Every case reuses the same path, and truncating keeps the tail of a longer earlier case
        // out of a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        // The list is emptied so that the last message is sure to come from this case.
        host.messages.clear();
        EXPECT_FALSE(document->OnOpenDocument(bad)) << c.what;
        ASSERT_FALSE(host.messages.isEmpty()) << c.what;
        EXPECT_TRUE(host.messages.last().startsWith(DocumentMessages::Text(DocumentMessages::LoadFailed))) << c.what;
        EXPECT_TRUE(host.messages.last().contains(c.where)) << c.what << ": " << host.messages.last().toStdString();
    }
}

// The plan view takes the file's transform only once the whole file was read: a file cut short
// after its view values fails to open and leaves the view as it was.
TEST_F(OldFormatLayoutTest, AFileCutAfterItsViewLeavesTheViewAsItWas)
{
    BuildFirstLayout();
    // The three values are exact in binary, so they can be searched for as bytes and compared
    // without a tolerance. Uneven values also make a chance match elsewhere in the file unlikely.
    host.firstView = ViewTransform{1234.5, -678.25, 37.5, 0};
    const QString whole = SaveOldFormat(QStringLiteral("view.q3d"));
    const QByteArray bytes = fileBytes(whole);
    QByteArray view;
    // The pattern is 24 bytes, three doubles in the machine's byte order, and is found only if the
    // file stores them one after another in this order.
    for (const double value : {1234.5, -678.25, 37.5})
        view += QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
    const qsizetype at = bytes.indexOf(view);
    ASSERT_GT(at, 0);

    const QString cut = path(QStringLiteral("cut.q3d"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The cut keeps the complete view values and four bytes more, so the reader has the transform
    // in hand when it runs out of data.
    file.write(bytes.left(at + view.size() + 4));
    file.close();
    // Views set before this point do not count, so the list shows only what the open itself passes
    // on.
    host.viewsSet.clear();
    EXPECT_FALSE(document->OnOpenDocument(cut));
    EXPECT_TRUE(host.viewsSet.empty());

    // The whole file opens in the same document after the failed attempt and sets the view exactly
    // once.
    ASSERT_TRUE(document->OnOpenDocument(whole)) << host.messages.join(u'\n').toStdString();
    ASSERT_EQ(host.viewsSet.size(), 1u);
    EXPECT_EQ(host.viewsSet[0].originX, 1234.5);
    EXPECT_EQ(host.viewsSet[0].originY, -678.25);
    EXPECT_EQ(host.viewsSet[0].scale, 37.5);
}

// Each class the oldest format's save writes, written as that save writes it and read back: the
// reader takes exactly the bytes written, and what it read writes the same bytes again.
TEST_F(OldFormatLayoutTest, EveryStoredClassReadsBackWhatTheOldestFormatWrites)
{
    BuildFirstLayout();
    const skPolygon square(std::vector<skPoint>{{0, 0}, {900, 0}, {900, 900}, {0, 900}}, 2, 0x00FF00, 2, 0xC0C0C0);
    const QString face = QStringLiteral("ＭＳ ゴシック");
    std::vector<std::unique_ptr<CObject>> objects;
    list().PurgeHistory(); // as a save does: the undo steps are not the file's
    // Clones are taken so that this test can own and alter them while the list keeps its
    // originals.
    for (skPrimitive* object : list().GetAliveMembers())
        objects.emplace_back(object->Clone());
    // These add classes the first layout does not place. The vector takes over each one as it is
    // listed.
    for (skPrimitive* object : std::initializer_list<skPrimitive*>{
             new skPolyline(5, 1, 2, 0x0000FF, std::vector<skPoint>{{0, 0}, {1000, 0}, {1000, 800}}),
             new skPolygon(square),
             new skString(12, 0, {100, 200}, 0, 0, 0, QStringLiteral("受付"), face, 300.0, 15.0),
             new skDimension(7, 0, 0, 0, 2, 0, 0, 0, face, 250.0),
             new skGroup(&list(), 5, QStringLiteral("島")),
             new skCeiling(square, {}),
             new skPillar(square, {}),
             new skBeam(square, {}),
             new skZone(square, 1, QStringLiteral("営業")),
             new skRoom(square, {}),
             new skLeader(7, 0, 0, 2, 0, QStringLiteral("引出"), face, 0, 0, 5, 250.0, 100.0, 8.0),
             new skEllipse(2000.0, 1200.0),
             new skCircle(),
             new skPickPoint(0, 5, 100, 200),
             new skImage(0, 0),
         })
        objects.emplace_back(object);
    // A stored line width of 1 reads as 0 in every format: the lines here are wider.
    for (const std::unique_ptr<CObject>& object : objects)
        if (auto* line = dynamic_cast<skPolyline*>(object.get()); line && line->GetLineWidth() == 1)
            line->SetLineWidth(2);
    auto viewPoints = std::make_unique<sk3DViewPointArray>();
    auto viewPoint = std::make_unique<sk3DViewPoint>(QStringLiteral("入口"), std::array<double, 3>{1, 2, 3},
                                                     std::array<double, 3>{0, 1, 0}, 45, 0, 10);
    viewPoint->IntList = {1, 0, 1};
    viewPoints->Add(std::move(viewPoint));
    objects.push_back(std::move(viewPoints));
    auto lights = std::make_unique<sk3DLightArray>();
    lights->Add(std::make_unique<sk3DLight>());
    objects.push_back(std::move(lights));
    auto colors = std::make_unique<skColorArray>();
    colors->SetDefaultColors();
    objects.push_back(std::move(colors));
    auto masters = std::make_unique<skPartMasterArray>();
    masters->Add(FurnitureMaster(QStringLiteral("デスク"), 1200, 700));
    objects.push_back(std::move(masters));
    objects.push_back(std::make_unique<skRaster>());
    auto layer = std::make_unique<skLayer>();
    layer->m_name = QStringLiteral("備品");
    layer->m_visible = 0;
    objects.push_back(std::move(layer));

    // The selector and the schemas are set up afresh for each write, so reading in between happens
    // with the current selector.
    const auto oldForm = [&](const CObject* object) {
        document->SetSaveFormatSelector(SaveFormatVersion18);
        const OldArchiveSchemas schemas;
        QByteArray bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(object); });
        document->SetSaveFormatSelector(SaveFormatCurrent);
        return bytes;
    };
    for (const std::unique_ptr<CObject>& object : objects) {
        std::vector<std::unique_ptr<CObject>> pieces;
        // Drawing objects are tested in the form a save gives them, piece by piece. One that
        // converts to nothing has no pieces, and the loop below passes over it.
        if (auto* primitive = dynamic_cast<skPrimitive*>(object.get())) {
            for (skPrimitive* piece : primitive->ConvertForOldFormat(SaveFormatVersion18))
                pieces.emplace_back(piece);
        } else {
            // An empty entry stands for the object itself, which is written unconverted. The
            // pointer cannot go in here because the outer vector already owns it and would free it
            // a second time.
            pieces.emplace_back(static_cast<CObject*>(nullptr));
        }
        for (const std::unique_ptr<CObject>& piece : pieces) {
            const CObject* written = piece ? piece.get() : object.get();
            const char* name = written->GetRuntimeClass()->GetClassName();
            const QByteArray bytes = oldForm(written);
            std::unique_ptr<CObject> read;
            bool whole = false;
            try {
                CMemFile file(bytes);
                CArchive ar(&file, CArchive::load);
                read.reset(ar.ReadObject(nullptr));
                // Equal bytes alone would not show a reader that stops early, so the end position
                // is checked as well.
                whole = file.GetPosition() == file.GetLength();
            } catch (const CException&) {
                ADD_FAILURE() << name << ": unreadable at "
                              << platform::classlib::ReadFailurePath().join(QStringLiteral(" > ")).toStdString();
                // Going on to the next piece lets one run report every class that cannot be read.
                continue;
            }
            ASSERT_NE(read, nullptr) << name;
            EXPECT_TRUE(whole) << name << " left bytes unread";
            // Objects are written on the old layer numbers; the reader of the layout maps them back.
            skPrimitiveList holder;
            if (auto* primitive = dynamic_cast<skPrimitive*>(read.get())) {
                // The layer mapping works on a list, so the object joins a temporary one. The list
                // then owns it, and the pointer must let go or the object would be freed twice.
                // Without the mapping, the second write would start from the old layer numbers.
                holder.AddTail(primitive);
                read.release();
                holder.ConvertLayerIndexes(18);
                ExpectSameBytes({oldForm(primitive)}, {bytes}, name);
            } else {
                ExpectSameBytes({oldForm(read.get())}, {bytes}, name);
            }
        }
    }
}

// The first layout with a room and a text in every save format: each file opens again with every
// kind of object. These files are the layout reader's fuzz seeds: with TESSARO_WRITE_FUZZ_SEEDS
// naming a folder the test writes them there, and the seeds kept with the tests open the same way.
TEST_F(OldFormatLayoutTest, AFirstLayoutWithARoomAndATextOpensInEveryFormat)
{
    BuildFirstLayout();
    skFloor::Values values;
    values.name1 = QStringLiteral("会議室");
    values.height = 150;
    values.thickness = 200;
    skPolygon outline(0, 0x102030, 1, 0, 6, 0, 0x405060, 2);
    // The room starts at x = 9000, clear of the floor that ends at 8000.
    outline.m_points = {{9000, 0}, {13000, 0}, {13000, 3000}, {9000, 3000}};
    Place(new skRoom(outline, values));
    Place(new skString(13, 0, skPoint(3000, 2000), 0, 0x11, 0x000000, QStringLiteral("執務室"),
                       QStringLiteral("ＭＳ ゴシック"), 250, 0.0));

    struct Format
    {
        SaveFormat selector;
        const char* version;
    };
    const Format formats[] = {{SaveFormatCurrent, "103"}, {SaveFormatVersion28, "28"},
                              {SaveFormatVersion25, "25"}, {SaveFormatVersion18, "18"}};
    // Each file is opened into a fresh document and counted by class, so the same check serves the
    // files just written and the kept ones.
    const auto expectEveryKind = [this](const QString& file, bool keepsRooms) {
        SCOPED_TRACE(file.toStdString());
        CCorbelDoc reopened;
        withCatalogue.document = &reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(file)) << host.messages.join(u'\n').toStdString();
        EXPECT_TRUE(reopened.GetLoadWarnings().isEmpty()) << reopened.GetLoadWarnings().join(u'\n').toStdString();
        EXPECT_GE(LiveOf<skWall>(reopened).size(), 8u);
        const std::vector<skDoor*> doors = LiveOf<skDoor>(reopened);
        ASSERT_EQ(doors.size(), 2u) << "a door and a window";
        for (const skDoor* door : doors)
            EXPECT_NE(door->m_master, nullptr);
        // A room counts as a floor here. In version 18 it comes back as a plain floor, so this
        // stays 2 while the count of rooms drops to 0.
        EXPECT_EQ(LiveOf<skFloor>(reopened).size(), 2u) << "the floor and the room";
        EXPECT_EQ(LiveOf<skRoom>(reopened).size(), keepsRooms ? 1u : 0u);
        EXPECT_EQ(LiveOf<skPart>(reopened).size(), 4u);
        EXPECT_EQ(LiveOf<skString>(reopened).size(), 1u);
        withCatalogue.document = document.get();
    };
    // An unset variable reads as empty, and then no seeds are written.
    const QString seeds = qEnvironmentVariable("TESSARO_WRITE_FUZZ_SEEDS");
    for (const Format& format : formats) {
        const QString name = QStringLiteral("first-layout-%1.q3d").arg(QLatin1String(format.version));
        document->SetSaveFormatSelector(format.selector);
        ASSERT_TRUE(document->DoSave(path(name), false)) << host.messages.join(u'\n').toStdString();
        document->SetSaveFormatSelector(SaveFormatCurrent);
        expectEveryKind(path(name), format.selector != SaveFormatVersion18);
        if (!seeds.isEmpty()) {
            // QFile::copy does not overwrite an existing file, so the earlier seed is removed
            // first.
            QFile::remove(QDir(seeds).filePath(name));
            EXPECT_TRUE(QFile::copy(path(name), QDir(seeds).filePath(name)));
        }
    }
    const QDir kept(QStringLiteral(TESSARO_TEST_DATA "/document/fuzz"));
    const QStringList keptSeeds = kept.entryList({QStringLiteral("first-layout-*.q3d")}, QDir::Files);
    // There must be one kept seed for each format in the table, so a format added there needs a
    // seed as well.
    EXPECT_EQ(keptSeeds.size(), std::size(formats));
    for (const QString& name : keptSeeds) {
        // A copy in the test's own folder is opened, which leaves the kept seed untouched.
        const QString copy = path(QStringLiteral("kept-") + name);
        ASSERT_TRUE(QFile::copy(kept.filePath(name), copy));
        // The version is told from the end of the name: first-layout-18.q3d is checked without
        // rooms, the other three with one.
        expectEveryKind(copy, !name.endsWith(QLatin1String("-18.q3d")));
    }
}

} // namespace
