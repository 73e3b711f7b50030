// A pick in the real parts palette over the shipped catalogue makes the plan view's part placing
// mode current with that part; a door pick does the same for the door placing mode; a wall button
// starts the wall input and an assistant button the underlay's size correction, each shown
// pressed while its mode runs.
#include "CatalogueFixture.h"

#include "elements/polyline/skPolyline.h"
#include "palettes/ElementPalettes.h"
#include "palettes/StepPalettes.h"
#include "palettes/PlanPaletteServices.h"
#include "palettes/skModeButton.h"
#include "palettes/skPartPalette.h"
#include "palettes/skWindowPro2Palette.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/modes/InputModeCommands.h"
#include "uikit/CTSFileDialog.h"

using namespace palettetest;

namespace {

// Stands for the placing modes: keeps the master it was given.
class PlacingMode : public skMode
{
public:
    // Filled by the part maker and null in a mode made for a door, so a test can tell which kind
    // of pick arrived.
    std::unique_ptr<skPartMaster> part;
    std::unique_ptr<skDoorMaster> door;
};

// The plan view's own palette services, with just the document and the layer folders taken from
// the fixture's recording services. Picks and buttons thus run the real code against the test's
// data. It holds a reference, so the recording services must outlive it.
class PlanServices : public PlanPaletteServices
{
public:
    PlanServices(PlanModes& modes, RecordingServices& folders) : PlanPaletteServices(modes), m_folders(folders) {}
    CCorbelDoc* GetDocument() const override { return m_folders.GetDocument(); }
    QString GetLayerFolder(int layer) const override { return m_folders.GetLayerFolder(layer); }

private:
    RecordingServices& m_folders;
};

// Connects the palettes to real plan modes and replaces the makers of the part and door modes with
// ones that keep the master they receive. A click then runs from the palette through the services
// and the maker to the current mode, which Placing returns.
class PlanPlacementTest : public CatalogueTest
{
protected:
    PlanPlacementTest() : view(document.get(), modes), plan(modes, services)
    {
        modes.SetPlainMode();
        PaletteServices::Set(&plan);
        InputModeCommands::SetMaker(InputModeKind::Part, [](CCorbelDoc&, const InputModeRequest& request) {
            auto mode = std::make_unique<PlacingMode>();
            // The request carries a raw pointer, and the mode takes ownership of it here.
            mode->part.reset(request.partMaster);
            // The conversion is spelled out because the lambda's return type is deduced and would
            // otherwise be a pointer to PlacingMode.
            return std::unique_ptr<skMode>(std::move(mode));
        });
        InputModeCommands::SetMaker(InputModeKind::Door, [](CCorbelDoc&, const InputModeRequest& request) {
            auto mode = std::make_unique<PlacingMode>();
            mode->door.reset(request.doorMaster);
            return std::unique_ptr<skMode>(std::move(mode));
        });
    }
    ~PlanPlacementTest() override
    {
        // The makers are static and would stay in place for later tests, so both are taken out
        // again.
        InputModeCommands::SetMaker(InputModeKind::Part, nullptr);
        InputModeCommands::SetMaker(InputModeKind::Door, nullptr);
        // The palette window goes first, while the services and modes it works with still exist.
        // Members of this class are destroyed before those of its base, so left to itself the
        // window would outlive them.
        window.reset();
        modes.SetPlainMode();
    }
    // Null when no mode is current or when it is of another kind, so the tests check it before
    // using it.
    PlacingMode* Placing() const { return dynamic_cast<PlacingMode*>(modes.Current()); }

    // Declared before the view and the services because both are constructed with it; members are
    // initialised in the order of declaration.
    PlanModes modes;
    CCorbelView view;
    PlanServices plan;
};

} // namespace

TEST_F(PlanPlacementTest, APickOnAThumbnailMakesThePartPlacingModeCurrent)
{
    auto* palette = Make<skPartPalette>(151, 5);
    Settle();
    ASSERT_EQ(palette->GetGrid()->GetCount(), 1);
    Click(*palette->GetGrid(), 0);
    ASSERT_NE(Placing(), nullptr);
    ASSERT_TRUE(Placing()->part);
    EXPECT_EQ(Placing()->part->FilePath, palette->GetItemPaths()[0]);
    // The expected name is read afresh from the file, so the check does not depend on the
    // catalogue's wording.
    EXPECT_EQ(Placing()->part->Name1, skPartMaster(palette->GetItemPaths()[0]).Name1);
}

TEST_F(PlanPlacementTest, ADoorPickMakesTheDoorPlacingModeCurrentWithThePair)
{
    auto* palette = Make<skWindowPro2Palette>(204, 4);
    Settle();
    // The pair is a single entry whose path contains a question mark. Its position among the paths
    // is also its position in the grid, and indexOf gives -1 when it is missing.
    const int pair = int(palette->GetItemPaths().indexOf(data.filePath("fit/DoorSingle?.M3D")));
    ASSERT_GE(pair, 0);
    Click(*palette->GetGrid(), pair);
    ASSERT_TRUE(Placing() && Placing()->door);
    EXPECT_EQ(Placing()->door->M3dLR, 1);
}

TEST_F(PlanPlacementTest, TheWallButtonStartsTheWallInputAndShowsPressedWhileItRuns)
{
    auto* palette = Make<skFloorPalette>(194, 2);
    skModeButton* wall = palette->GetToolButton(1242);
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->IsShownPressed());
    QTest::mouseClick(wall, Qt::LeftButton);
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_STREQ(modes.Current()->GetRuntimeClass()->GetClassName(), "skInputWallMode");
    // The button shows the current mode: it was not pressed before the click, and the other wall
    // button must stay released while this mode runs.
    EXPECT_TRUE(wall->IsShownPressed());
    EXPECT_FALSE(palette->GetToolButton(1201)->IsShownPressed()) << "the polyline wall is another input kind";
}

TEST_F(PlanPlacementTest, TheAssistantsSizeButtonStartsTheSizeCorrectionOnAnUnderlayDrawing)
{
    auto* step4 = Make<skAssistPalette>(1574, 0, 4);
    skModeButton* size = step4->GetButton(1273);
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(size->isEnabled()) << "nothing to calibrate";
    auto* line = new skPolyline(0, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}});
    document->GetPrimitiveList()->AddTail(line);
    // The line was added to the list directly, so the buttons are told to look at the document
    // again.
    step4->UpdateButtons();
    ASSERT_TRUE(size->isEnabled());
    QTest::mouseClick(size, Qt::LeftButton);
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_STREQ(modes.Current()->GetRuntimeClass()->GetClassName(), "skRasterDistanceMode");
    EXPECT_TRUE(size->IsShownPressed());
}

// Both buttons start the same mode class, so the class name cannot tell them apart. The level the
// mode was started with decides which is shown pressed, and starting the other one has to release
// the first.
TEST_F(PlanPlacementTest, ZoneAreaAndSpaceButtonsShowPressedOnlyForTheirOwnLevel)
{
    auto* palette = Make<skZonePalette>(1614, 3);
    skModeButton* zoneRect = palette->GetToolButton(1241);
    skModeButton* areaRect = palette->GetToolButton(1242);
    ASSERT_TRUE(zoneRect && areaRect);
    QTest::mouseClick(areaRect, Qt::LeftButton);
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_STREQ(modes.Current()->GetRuntimeClass()->GetClassName(), "skInputZoneMode");
    EXPECT_TRUE(areaRect->IsShownPressed());
    EXPECT_FALSE(zoneRect->IsShownPressed()) << "a zone rectangle is another level of the same mode";
    QTest::mouseClick(zoneRect, Qt::LeftButton);
    EXPECT_TRUE(zoneRect->IsShownPressed());
    EXPECT_FALSE(areaRect->IsShownPressed());
}

TEST_F(PlanPlacementTest, UnderlayIsLoadedTurnedAndErased)
{
    skPrimitiveList& list = *document->GetPrimitiveList();
    // Turning: the underlay drawing turns about its centre, in one undo step.
    auto* line = new skPolyline(0, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}});
    list.AddTail(line);
    // The line from (0, 0) to (1000, 0) has its centre at (500, 0). A quarter turn to the left
    // moves its start to (500, -500) and its end to (500, 500).
    plan.RunUnderlayAction(UnderlayAction::RotateLeft);
    // Collected from the members still alive, so a line replaced by its turned version is not
    // counted.
    std::vector<skPolyline*> live;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* found = dynamic_cast<skPolyline*>(object))
            live.push_back(found);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(live[0]->Points()[0].x, 500, 1e-6);
    EXPECT_NEAR(live[0]->Points()[0].y, -500, 1e-6);
    EXPECT_NEAR(live[0]->Points()[1].y, 500, 1e-6);
    EXPECT_TRUE(list.CountSelected() == 0);
    list.Undo();
    ASSERT_EQ(list.GetAliveMembers().size(), 1u);
    EXPECT_EQ(dynamic_cast<skPolyline*>(list.GetAliveMembers()[0])->Points()[1].x, 1000);

    // Loading a picture makes it the underlay.
    const QString picture = data.filePath("plan.bmp");
    Pic(64, 48).save(picture, "BMP");
    FileDialogs::SetHandler([&](const FileDialogRequest&) { return FileDialogAnswer{true, picture, false}; });
    plan.RunUnderlayAction(UnderlayAction::LoadFile);
    // The handler refers to a local of this test, and this fixture's destructor does not clear it.
    FileDialogs::SetHandler({});
    ASSERT_TRUE(document->GetRaster()->HasPicture());

    // Erasing asks; No keeps both, Yes removes the picture and the drawing.
    answers = {platform::ui::IDNO};
    plan.RunUnderlayAction(UnderlayAction::Erase);
    EXPECT_TRUE(document->GetRaster()->HasPicture());
    answers = {platform::ui::IDYES};
    plan.RunUnderlayAction(UnderlayAction::Erase);
    EXPECT_FALSE(document->GetRaster()->HasPicture());
    EXPECT_TRUE(list.GetAliveMembers().empty());
    // Undo is checked for the drawing, which returns as the one object it was before erasing.
    list.Undo();
    EXPECT_EQ(list.GetAliveMembers().size(), 1u) << "the drawing comes back with an undo";
}
