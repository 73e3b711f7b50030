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

using namespace palettetest;

namespace {

// Stands for the placing modes: keeps the master it was given.
class PlacingMode : public skMode
{
public:
    std::unique_ptr<skPartMaster> part;
    std::unique_ptr<skDoorMaster> door;
};

class PlanServices : public PlanPaletteServices
{
public:
    PlanServices(PlanModes& modes, RecordingServices& folders) : PlanPaletteServices(modes), m_folders(folders) {}
    CCorbelDoc* GetDocument() const override { return m_folders.GetDocument(); }
    QString GetLayerFolder(int layer) const override { return m_folders.GetLayerFolder(layer); }

private:
    RecordingServices& m_folders;
};

class PlanPlacementTest : public CatalogueTest
{
protected:
    PlanPlacementTest() : view(document.get(), modes), plan(modes, services)
    {
        modes.SetPlainMode();
        PaletteServices::Set(&plan);
        InputModeCommands::SetMaker(InputModeKind::Part, [](CCorbelDoc&, const InputModeRequest& request) {
            auto mode = std::make_unique<PlacingMode>();
            mode->part.reset(request.partMaster);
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
        InputModeCommands::SetMaker(InputModeKind::Part, nullptr);
        InputModeCommands::SetMaker(InputModeKind::Door, nullptr);
        window.reset();
        modes.SetPlainMode();
    }
    PlacingMode* Placing() const { return dynamic_cast<PlacingMode*>(modes.Current()); }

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
    EXPECT_EQ(Placing()->part->Name1, skPartMaster(palette->GetItemPaths()[0]).Name1);
}

TEST_F(PlanPlacementTest, ADoorPickMakesTheDoorPlacingModeCurrentWithThePair)
{
    auto* palette = Make<skWindowPro2Palette>(204, 4);
    Settle();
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
    step4->UpdateButtons();
    ASSERT_TRUE(size->isEnabled());
    QTest::mouseClick(size, Qt::LeftButton);
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_STREQ(modes.Current()->GetRuntimeClass()->GetClassName(), "skRasterDistanceMode");
    EXPECT_TRUE(size->IsShownPressed());
}
