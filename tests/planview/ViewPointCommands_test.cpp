// The plan's commands for the 3D scene over the real document: the seat view point's name and
// camera, the track input's display switch, the room height, and the underlay's 90-degree turns.
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/raster/skRaster.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelView.h"
#include "planview/commands/UnderlayTurnCommands.h"
#include "planview/commands/ViewPointCommands.h"
#include "planview/modes/UnderlayHistory.h"
#include "platform/image/BmpBuilder.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace plantest;
using ViewPointCommands::ModeKind;

namespace {

// Calls the plan's 3D and underlay commands directly on a document, without menus or real dialogs.
// The context joins the document, the modes and the view, as the commands expect them. Chair()
// makes parts with a person, a title and a direction for the seat view points, while the host and
// the log record what reaches the surroundings. The track mode is replaced through a maker
// function that is shared between tests, so the destructor takes it out again.
class ViewPointCommandsTest : public doctest::DocumentTest
{
protected:
    ViewPointCommandsTest() : scope(viewHost, log), view(document.get(), modes), context{*document, modes, &view}
    {
        master.PlanBox = skRect(0, 0, 600, 600);
        modes.SetFirstView(&view);
        modes.SetPlainMode();
    }
    ~ViewPointCommandsTest() override { ViewPointCommands::SetModeMaker(ModeKind::Track, {}); }

    std::unique_ptr<skPart> Chair(const QString& person, const QString& title, double angle)
    {
        auto part = std::make_unique<skPart>(&master, 0, 5, nullptr, angle, 0.0);
        // The attribute texts are numbered from 1 but stored from index 0, which is why text 4
        // sits at index 3.
        part->m_attribText[3] = person; // text 4
        part->m_attribText[2] = title;  // text 3
        return part;
    }

    skPartMaster master;
    // The order of these members matters, since they are built from top to bottom: the scope takes
    // the host and the log, the view takes the modes, and the context refers to the view and the
    // modes.
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    DocCommandContext context;
};

TEST_F(ViewPointCommandsTest, SeatNamesComeFromThePersonAndAreNumberedWhenTaken)
{
    // The name texts come from the resource library.
    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
        GTEST_SKIP() << "libRes.so is not built in this tree";
    const auto library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
    platform::ui::LibraryResources source(*library);
    platform::ui::ResourceSource* previous = platform::ui::setResourceSource(&source);
    // Declared after the source, so it runs first on leaving the test and puts the previous source
    // back before the local one is destroyed.
    const auto restore = qScopeGuard([previous] { platform::ui::setResourceSource(previous); });

    sk3DViewPointArray points;
    const auto named = Chair(QStringLiteral("山田"), QStringLiteral("部長"), 0);
    // Person, title and suffix are joined, and a name nobody uses yet gets no number.
    EXPECT_EQ(ViewPointCommands::ProposeSeatName(points, *named), QStringLiteral("山田部長の視点"));
    points.Add(std::make_unique<sk3DViewPoint>());
    points.GetAt(0).Name = QStringLiteral("山田部長の視点");
    // The plain name is now taken, so a three-digit number starting at 001 is added.
    EXPECT_EQ(ViewPointCommands::ProposeSeatName(points, *named), QStringLiteral("山田部長の視点001"));

    const auto anonymous = Chair({}, {}, 0);
    // A part without person and title gets the general name, and that carries its number from the
    // first one on, although no such view point is stored yet.
    EXPECT_EQ(ViewPointCommands::ProposeSeatName(points, *anonymous), QStringLiteral("新規視点001"));
    points.Add(std::make_unique<sk3DViewPoint>());
    points.GetAt(1).Name = QStringLiteral("新規視点001");
    // The numbering moves on past names already present: 001 is taken, so 002 follows.
    EXPECT_EQ(ViewPointCommands::ProposeSeatName(points, *anonymous), QStringLiteral("新規視点002"));
}

TEST_F(ViewPointCommandsTest, ASeatLooksTheWayThePartFacesFromSeatedHeight)
{
    struct Row
    {
        double angle;
        double dx, dy;
    };
    // The rows fit a direction of (sin a, -cos a): 90 degrees gives (1, 0), 0 gives (0, -1) and
    // 180 gives (0, 1). An unturned part therefore looks towards negative y.
    for (const Row& row : {Row{90, 1, 0}, Row{0, 0, -1}, Row{180, 0, 1}}) {
        const auto chair = Chair({}, {}, row.angle);
        sk3DViewPoint camera;
        ASSERT_TRUE(ViewPointCommands::MakeSeatViewPoint(*chair, QStringLiteral("席"), camera));
        // Compared with a tolerance because the sine and cosine of angles such as 180 degrees do
        // not come out as exact zeros.
        EXPECT_NEAR(camera.Direction[0], row.dx, 1e-12) << row.angle;
        EXPECT_NEAR(camera.Direction[1], row.dy, 1e-12) << row.angle;
        // The gaze is level; the eye height goes into Eye[2] alone and does not tilt the
        // direction.
        EXPECT_EQ(camera.Direction[2], 0);
        EXPECT_EQ(camera.Eye[2], 1150);
        EXPECT_EQ(camera.ViewAngle, 60);
        EXPECT_EQ(camera.Distance, 6000);
        EXPECT_EQ(camera.Name, QStringLiteral("席"));
    }
    // The view point cannot be made for a part without a master. The function then returns false,
    // so callers have to check the result before they use the camera.
    skPart orphan(nullptr, 0, 5, nullptr, 0, 0);
    sk3DViewPoint camera;
    EXPECT_FALSE(ViewPointCommands::MakeSeatViewPoint(orphan, QStringLiteral("席"), camera)) << "no master";
}

TEST_F(ViewPointCommandsTest, TracksShowWhileOneIsDrawnAndHideAgainWhenTheModeRefuses)
{
    // Read by the maker below each time it makes a mode, so the same maker can first give a
    // refusing mode and later a willing one.
    int begin = 0;
    ViewPointCommands::ModeRequest asked;
    ViewPointCommands::SetModeMaker(ModeKind::Track, [&](CCorbelDoc&, const ViewPointCommands::ModeRequest& request) {
        // Keeps the request so that the test can see what the command passes to the mode.
        asked = request;
        auto mode = std::make_unique<FakeMode>("track", log);
        mode->beginResult = begin;
        return mode;
    });
    // Any layer other than the default would do; it must arrive in the request.
    document->SetCurrentLayer(9, true);
    document->State().m_bShowTracks = 0;
    EXPECT_FALSE(ViewPointCommands::StartTrackInput(context));
    // Starting the input switches the tracks on, so a mode whose Begin returns 0 has to get the
    // old setting back.
    EXPECT_EQ(document->State().m_bShowTracks, 0);
    EXPECT_EQ(asked.layer, 9);

    begin = 1;
    EXPECT_TRUE(ViewPointCommands::StartTrackInput(context));
    // The switch is not undone here, as the user needs to see the track being drawn.
    EXPECT_EQ(document->State().m_bShowTracks, 1) << "stays on after the track input started";
    EXPECT_TRUE(log.contains("track.Begin"));
}

TEST_F(ViewPointCommandsTest, CommandsWithoutTheirModeAreLeftOut)
{
    // The makers are shared by the whole program, so all three are emptied in case another test
    // left one behind.
    for (const ModeKind kind : {ModeKind::ViewDirection, ModeKind::LookAround, ModeKind::Track})
        ViewPointCommands::SetModeMaker(kind, {});
    // Must come after the makers are emptied, because the mapping looks at them to decide which
    // commands get a handler.
    ViewPointCommands::Map(context);
    EXPECT_FALSE(document->HasCommandHandler(32992));
    EXPECT_FALSE(document->HasCommandHandler(33284));
    EXPECT_FALSE(document->HasCommandHandler(33275));
    // These two commands need none of the three modes and are mapped all the same.
    EXPECT_TRUE(document->HasCommandHandler(32991));
    EXPECT_TRUE(document->HasCommandHandler(33036));
}

TEST_F(ViewPointCommandsTest, RoomHeightIsStoredAndMarksTheLayoutModified)
{
    // Hands the height over directly, as the command does once its dialog has been answered.
    ViewPointCommands::ApplyRoomHeight(context, 2750);
    EXPECT_EQ(document->Defaults().m_WallSettings.ceilingHeight, 2750);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(ViewPointCommandsTest, UnderlayObjectsTurnAboutTheirCentreInOneUndoStep)
{
    skPrimitiveList& list = *document->GetPrimitiveList();
    // The first call finds neither a picture nor objects, and must not mark the document as
    // modified.
    UnderlayTurnCommands::Turn(context, true);
    EXPECT_FALSE(document->IsModified()) << "no underlay, no layer-0 objects: nothing happens";

    // Gives the line a step of its own. Without it the undo below could not take back the turn and
    // keep the line.
    list.NextStep();
    auto* line = new skPolyline(0, 0, 0, 0, {{0, 0}, {2000, 0}});
    // Ties the line's birth to the step just opened, so the list counts it as alive from there on.
    line->SetBornAtLast(list);
    list.AddTail(line);
    UnderlayTurnCommands::Turn(context, true);
    const auto turned = list.GetAliveMembers();
    // Exactly one live member: the turn leaves no unturned line beside the turned one.
    ASSERT_EQ(turned.size(), 1u);
    skRect bounds;
    turned[0]->GetBoundsRect(bounds);
    // The line from (0, 0) to (2000, 0) has its centre at (1000, 0). A quarter turn about that
    // point leaves x at 1000 and spreads y from -1000 to 1000.
    EXPECT_NEAR(bounds.x1, 1000, 1e-9);
    EXPECT_NEAR(bounds.x2, 1000, 1e-9);
    // The smaller and the larger value are picked out here because the turn may swap which corner
    // comes first.
    EXPECT_NEAR(std::min(bounds.y1, bounds.y2), -1000, 1e-9);
    EXPECT_NEAR(std::max(bounds.y1, bounds.y2), 1000, 1e-9);
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(turned[0]->IsSelected());

    ASSERT_TRUE(list.Undo());
    const auto back = list.GetAliveMembers();
    ASSERT_EQ(back.size(), 1u);
    back[0]->GetBoundsRect(bounds);
    // The line is level again and still alive, so the undo reached the turn and not the creation.
    EXPECT_NEAR(std::max(bounds.x1, bounds.x2), 2000, 1e-9) << "one step takes the turn back";
}

TEST_F(ViewPointCommandsTest, TheUnderlayPictureTurnsAndItsUndoTakesThePictureBack)
{
    bmptest::Dib dib;
    dib.width = 8;
    dib.height = 4;
    dib.bits = QByteArray(4 * 24, '\x40');
    dib.xPelsPerMeter = dib.yPelsPerMeter = 4; // 250 mm a pixel
    skRaster& raster = *document->GetRaster();
    ASSERT_TRUE(raster.SetFromPackedDib(dib.Bytes()));
    raster.SetPlacement(0, 0, 1.0);
    const skRect before = raster.GetBounds();
    const double width = before.x2 - before.x1, height = before.y2 - before.y1;
    // The picture has to be oblong, since a square one would pass the swap test below without
    // being turned.
    ASSERT_NEAR(width, 2 * height, 1e-6);

    skPrimitiveList& list = *document->GetPrimitiveList();
    // The flag picks the sense of rotation. Bounds alone cannot tell the two apart, so this test
    // covers the swap of the sides only.
    UnderlayTurnCommands::Turn(context, false);
    const skRect turned = raster.GetBounds();
    EXPECT_NEAR(turned.x2 - turned.x1, height, 1e-6) << "a quarter turn swaps width and height";
    EXPECT_NEAR(turned.y2 - turned.y1, width, 1e-6);

    // Read before Undo(), which changes the current step, because the history needs the number of
    // the step that is taken back.
    const std::uint32_t step = list.GetCurrentStep();
    ASSERT_TRUE(list.Undo());
    // The list's undo does not touch the picture; this call restores it, and it returns true
    // because a state was stored for the step.
    EXPECT_TRUE(UnderlayHistory::ApplyUndo(*document, step)) << "the turn was recorded with its step";
    const skRect back = raster.GetBounds();
    EXPECT_NEAR(back.x2 - back.x1, width, 1e-6);
    EXPECT_NEAR(back.y2 - back.y1, height, 1e-6);
}

} // namespace
