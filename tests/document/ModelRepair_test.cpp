// The document's side of the model repair: the plan is repaired after every
// open, connection points survive saves, the ceiling, beam and pillar
// switches and ceiling settings reach the elements, and pasted rooms take
// back the walls and ceiling pasted with them.
#include "DocumentFixture.h"

#include "core/controlpoint/skControlPoint.h"
#include "core/persist/CCompoundStorage.h"
#include "document/SelectionTransfer.h"
#include "elements/beam/skBeam.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/circle/skCircle.h"
#include "elements/pillar/skPillar.h"
#include "elements/polyline/skPolyline.h"
#include "elements/room/skRoom.h"
#include "elements/wall/skWall.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/MemoryBlock.h"

#include <QFile>

#include <limits>
#include <set>

using namespace doctest;

namespace {

// Builds small plans of walls, rooms and parts, sends them through a save and reopen or through
// copy and paste, and checks that the geometry and the links between elements are whole
// afterwards. The file tests go through SaveAndReopen, which hands back a second document and
// leaves application.document pointing at it, so each test resets that pointer before the returned
// document is destroyed. The paste test stays in one document and uses
// ExpectRoomsOwnTheirEnclosure to follow links from rooms to walls and ceilings and back. Adding a
// room also brings its walls and ceiling into the list, which several tests count on.
class ModelRepairTest : public DocumentTest
{
protected:
    skWall* addWall(const std::vector<skPoint>& points)
    {
        skWall::Attrs attrs;
        attrs.layer = 2;
        auto* wall = new skWall(skPolyline(2, 0, 0, 0, points), attrs);
        add(wall);
        return wall;
    }
    // The bounds are worked out and set by hand before the room enters the list. Tests get more
    // than the returned room: a room with four corners adds four walls and one ceiling as well.
    skRoom* addRoom(const std::vector<skPoint>& points)
    {
        skFloor::Values values;
        values.name1 = QStringLiteral("会議室");
        auto* room = new skRoom(skPolygon(points, 2, 0, 0, 0), values);
        skRect bounds;
        room->CalcBounds(bounds, nullptr);
        room->SetBounds(bounds);
        list().NextStep();
        add(room);
        return room;
    }
    // Keeps the list's order, so index 0 is the first live object of that type. Objects of derived
    // types match too.
    template <typename T>
    static std::vector<T*> liveOf(const skPrimitiveList& objects)
    {
        std::vector<T*> out;
        for (skPrimitive* object : objects.GetAliveMembers())
            if (auto* typed = dynamic_cast<T*>(object))
                out.push_back(typed);
        return out;
    }
    // The format selector applies to this one save and is set back at once. The checks are EXPECT,
    // not ASSERT, because ASSERT cannot be used in a function that returns a value; after a
    // failure the caller still gets a document. The caller has to reset application.document
    // before letting go of the result.
    std::unique_ptr<CCorbelDoc> SaveAndReopen(std::int32_t selector)
    {
        const QString target = path(QStringLiteral("plan%1.q3d").arg(selector));
        document->SetSaveFormatSelector(selector);
        EXPECT_TRUE(document->DoSave(target, false)) << host.messages.join(u'\n').toStdString();
        document->SetSaveFormatSelector(SaveFormatCurrent);
        auto reopened = std::make_unique<CCorbelDoc>();
        application.document = reopened.get();
        EXPECT_TRUE(reopened->OnOpenDocument(target)) << host.messages.join(u'\n').toStdString();
        return reopened;
    }
    // Every room's wall links name live walls that name the room, and its ceiling link a live ceiling.
    static void ExpectRoomsOwnTheirEnclosure(const skPrimitiveList& objects, const char* what)
    {
        for (skRoom* room : liveOf<skRoom>(objects)) {
            // A closed outline has as many sides as corners, so there must be one wall link for
            // each point.
            ASSERT_EQ(room->m_wallLinks.size(), room->m_points.size()) << what;
            for (const CLinkObjInfo& link : room->m_wallLinks) {
                // FindByID takes the 64-bit ID in two halves, low half first: 0x0000000100000002
                // is passed as 2 and then 1.
                auto* wall = dynamic_cast<skWall*>(objects.FindByID(std::uint32_t(link.id), std::uint32_t(link.id >> 32)));
                ASSERT_NE(wall, nullptr) << what;
                // Being found by ID is not taken as proof that the wall is live, so that is
                // checked separately.
                EXPECT_TRUE(objects.IsLive(wall)) << what;
                // The link has to hold in both directions: the room names the wall and the wall
                // names the room.
                EXPECT_EQ(wall->m_ownerPID, room->m_id.GetValue()) << what;
            }
            ASSERT_EQ(room->m_ceilingLinks.size(), 1u) << what;
            const std::uint64_t id = room->m_ceilingLinks[0].id;
            auto* ceiling = dynamic_cast<skCeiling*>(objects.FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
            ASSERT_NE(ceiling, nullptr) << what;
            EXPECT_EQ(ceiling->m_ownerRoomID, room->m_id.GetValue()) << what;
        }
    }
};

TEST_F(ModelRepairTest, EveryOpenRepairsWallJointsAndEdgeLines)
{
    // An L of two walls meeting at (4000, 0).
    addWall({{0, 0}, {4000, 0}});
    addWall({{4000, 0}, {4000, 3000}});
    for (std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion28, SaveFormatVersion25}) {
        std::unique_ptr<CCorbelDoc> reopened = SaveAndReopen(selector);
        const std::vector<skWall*> walls = liveOf<skWall>(*reopened->GetPrimitiveList());
        ASSERT_EQ(walls.size(), 2u) << selector;
        // The shared point is the end of the first wall and the start of the second, so those are
        // the two joints that must be set.
        EXPECT_EQ(walls[0]->m_endJoint.flag, 1) << selector;
        EXPECT_EQ(walls[1]->m_startJoint.flag, 1) << selector;
        ASSERT_TRUE(walls[0]->m_outline[0]) << selector;
        // The mitred corner: the outer face runs on to (4050, -50).
        EXPECT_EQ(walls[0]->m_outline[0]->m_points[2].x, 4050.0) << selector;
        EXPECT_EQ(walls[0]->m_outline[0]->m_points[2].y, -50.0) << selector;
        EXPECT_FALSE(walls[0]->m_children.empty()) << "edge lines, format " << selector;
        EXPECT_FALSE(walls[1]->m_children.empty()) << "edge lines, format " << selector;
        application.document = document.get();
    }
}

TEST_F(ModelRepairTest, ConnectionPointsOfPartsSurviveEverySaveWhileNoWireIsInTheLayout)
{
    auto* master = new skPartMaster;
    master->Name1 = QStringLiteral("机");
    document->AddPartMaster(master);
    auto* desk = new skPart(nullptr, 0, 3, nullptr, 0.0, 0.0);
    desk->m_masterIndex = 0;
    desk->SetBounds(skRect(0, 0, 1200, 700));
    // A socket waiting for a wire and one whose wire 7 is not in the layout.
    desk->m_controlPoints.push_back(std::make_unique<skControlPoint>(skPoint(100, 100), 3, 0,
                                                                     skControlPoint::MarkerDiagonalCross,
                                                                     std::vector<std::int32_t>{}, std::vector<std::int32_t>{}));
    // The wire number must come back as it was, even though no object in the layout answers to it.
    desk->m_controlPoints.push_back(std::make_unique<skControlPoint>(skPoint(1100, 100), 3, 0,
                                                                     skControlPoint::MarkerHidden, std::vector{7},
                                                                     std::vector{0}));
    add(desk);
    // Only the current format stores connection points.
    std::unique_ptr<CCorbelDoc> reopened = SaveAndReopen(SaveFormatCurrent);
    const std::vector<skPart*> parts = liveOf<skPart>(*reopened->GetPrimitiveList());
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0]->GetControlPointCount(), 2);
    EXPECT_DOUBLE_EQ(parts[0]->GetControlPoint(0)->GetPosition().x, 100);
    EXPECT_DOUBLE_EQ(parts[0]->GetControlPoint(0)->GetPosition().y, 100);
    EXPECT_EQ(parts[0]->GetControlPoint(1)->GetWireNumbers(), std::vector<std::int32_t>{7});
    application.document = document.get();
    // Saving must not strip the points from the objects in memory either.
    EXPECT_EQ(desk->GetControlPointCount(), 2) << "the open layout keeps them too";
}

TEST_F(ModelRepairTest, ALayoutWithWallsBeyondAnyDrawingOpensWithItsSoundWallsAndLeavesTheOthersOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    addWall({{0, 0}, {4000, 0}});
    addWall({{-1e200, 5000}, {1e200, 5000}});
    // Far smaller than the wall before it, but still outside what the plan accepts.
    addWall({{0, 1e14}, {1e14, 1e14}});
    // A single NaN is enough to rule a wall out. Comparisons with NaN are false, so a test that
    // only asks whether a value is too large would let it through.
    addWall({{0, nan}, {4000, 8000}});
    auto* circle = new skCircle();
    // A circle, to show that the limit is not just for walls.
    circle->m_x = -1e12;
    add(circle);
    for (std::int32_t selector : {SaveFormatCurrent, SaveFormatVersion25}) {
        std::unique_ptr<CCorbelDoc> reopened = SaveAndReopen(selector);
        const std::vector<skWall*> walls = liveOf<skWall>(*reopened->GetPrimitiveList());
        ASSERT_EQ(walls.size(), 1u) << selector;
        // Three walls and the circle make 4, reported together in a single warning.
        EXPECT_EQ(reopened->GetLoadWarnings(), QStringList{DocumentMessages::Text(DocumentMessages::ObjectsOutOfPlan).arg(4)})
            << selector;
        // The wall left over stands alone and has its full set of four edge lines, so the repair
        // still ran after the others were left out.
        EXPECT_EQ(walls[0]->m_children.size(), 4u) << "edge lines of the sound wall, format " << selector;
        application.document = document.get();
    }
}

TEST_F(ModelRepairTest, LockSwitchesAndCeilingSettingsReachTheElements)
{
    // A reference into the document's defaults, so the assignments below change the document
    // itself.
    CeilingSettings& settings = document->Defaults().m_CeilingSettings;
    settings.name = QStringLiteral("事務室天井");
    settings.heightMethod = 1;
    settings.thickness = 150.0;
    settings.upperColor = 4;
    settings.lowerColor = 5;
    // The ceiling height is kept with the wall settings, and GetCeilingSettings has to bring it
    // together with the values set above.
    document->Defaults().m_WallSettings.ceilingHeight = 2750.0;
    const skCeilingValues values = document->GetCeilingSettings();
    EXPECT_EQ(values.name, settings.name);
    EXPECT_EQ(values.heightMethod, 1);
    EXPECT_EQ(values.height, 2750.0);
    EXPECT_EQ(values.thickness, 150.0);
    EXPECT_EQ(values.colorUpper, 4);
    EXPECT_EQ(values.colorLower, 5);

    // A room's ceiling takes its name from the document.
    addRoom({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    const std::vector<skCeiling*> ceilings = liveOf<skCeiling>(list());
    // The ceiling was not added by the test; it came with the room.
    ASSERT_EQ(ceilings.size(), 1u);
    EXPECT_EQ(ceilings[0]->m_name, settings.name);

    auto* beam = new skBeam;
    beam->m_layer = 5;
    add(beam);
    auto* pillar = new skPillar;
    pillar->m_layer = 5;
    add(pillar);
    const std::vector<skPrimitive*> shells{ceilings[0], beam, pillar};
    // Paired with shells by position: ceiling, beam, pillar. Both lists must keep the same order.
    std::vector<bool*> switches{&document->m_bCeilingLocked, &document->m_bBeamLocked, &document->m_bPillarLocked};
    for (std::size_t locked = 0; locked < shells.size(); ++locked) {
        *switches[locked] = true;
        for (std::size_t i = 0; i < shells.size(); ++i)
            EXPECT_EQ(shells[i]->IsEditable(), i != locked) << "lock " << locked << ", element " << i;
        *switches[locked] = false;
    }
}

TEST_F(ModelRepairTest, ARoomPastedBeforeItsWallsTakesThemBack)
{
    skRoom* room = addRoom({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    ASSERT_EQ(liveOf<skWall>(list()).size(), 4u);
    // The room stands before its walls and ceiling in the list, as it does when drawn.
    EXPECT_EQ(list().GetAliveMembers().front(), room);

    // Each form copies the selection and pastes it into the same layout (group files carry no offset).
    struct Form
    {
        const char* name;
        std::function<void()> copyAndPaste;
    };
    // Moves the copy to x = 10000 and beyond, clear of the 5000 limit that picks out the first
    // room below.
    const skPoint offset{10000.0, 0.0};
    // The compound form passes no offset and stands last. If its copy lands on the original, a
    // form run after it would select both rooms.
    const std::vector<Form> forms{
        {"archive",
         [&] {
             const QByteArray bytes =
                 StoreToBytes([&](CArchive& ar) { SelectionTransfer::WriteSelection(ar, *document, 1); });
             ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) {
                 SelectionTransfer::ReadSelection(ar, *document, 1, &offset, nullptr);
             }));
         }},
        {"compound",
         [&] {
             ThroughCompoundImage(
                 [&](CCompoundStorage& writer) { SelectionTransfer::SaveSelectedObjects(writer, *document); },
                 [&](CCompoundStorage& reader) {
                     // One room, four walls and one ceiling.
                     EXPECT_EQ(SelectionTransfer::LoadSelectedObjects(reader, *document).objects, 6);
                 });
         }},
    };
    int rooms = 1;
    for (const Form& form : forms) {
        // Starts from an empty selection, so nothing left selected by an earlier paste is copied
        // along.
        list().DeselectAll(nullptr);
        for (skPrimitive* object : list().GetAliveMembers())
            if (object->m_bounds.x1 < 5000.0) // the first room with its enclosure
                object->Select();
        form.copyAndPaste();
        ++rooms;
        EXPECT_EQ(liveOf<skRoom>(list()).size(), std::size_t(rooms)) << form.name;
        // The first paste gives 8 walls and the second 12. A higher count would mean that the
        // pasted room made new walls instead of taking back those that came with it.
        EXPECT_EQ(liveOf<skWall>(list()).size(), std::size_t(4 * rooms)) << form.name << ": no second walls";
        EXPECT_EQ(liveOf<skCeiling>(list()).size(), std::size_t(rooms)) << form.name << ": no second ceiling";
        ExpectRoomsOwnTheirEnclosure(list(), form.name);
        std::set<std::uint64_t> ids;
        // The insert reports false for a value already in the set, so a pasted object that kept
        // its source's ID fails here.
        for (skPrimitive* object : list().GetAliveMembers())
            EXPECT_TRUE(ids.insert(object->m_id.GetValue()).second) << form.name << ": ID shared";
        // Undo takes the whole paste away again.
        list().Undo();
        // Back to the count before this paste: 4 walls in the first pass, 8 in the second.
        EXPECT_EQ(liveOf<skWall>(list()).size(), std::size_t(4 * (rooms - 1))) << form.name;
        // The paste is put back because the next pass counts on it, and so that the final check
        // also covers links after an undo and redo.
        list().Redo();
    }
    EXPECT_EQ(liveOf<skRoom>(list()).front(), room);
    // Goes through every live room, the pasted ones included.
    ExpectRoomsOwnTheirEnclosure(list(), "the original");
}

} // namespace
