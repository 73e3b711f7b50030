// A pick in the real parts palette over the shipped catalogue makes the plan view's part placing
// mode current with that part; a door pick does the same for the door placing mode; a wall button
// starts the wall input and an assistant button the underlay's size correction, each shown
// pressed while its mode runs.
#include "tests/palettes/CatalogueFixture.h"

#include "core/CTwain.h"
#include "elements/raster/SaneTwain.h"
#include "document/CDxfLayerData.h"
#include "elements/polyline/skPolyline.h"
#include "elements/raster/skRaster.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "palettes/ElementPalettes.h"
#include "palettes/StepPalettes.h"
#include "app/program/PlanPaletteServices.h"
#include "palettes/skModeButton.h"
#include "palettes/skPartPalette.h"
#include "palettes/skWindowPro2Palette.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/skInputModeBase.h"
#include "planview/modes/UnderlayHistory.h"
#include "platform/image/DibPixels.h"
#include "platform/scanner/SaneScanner.h"
#include "elements/raster/ScanSettingsAnswer.h"
#include "support/SaneTestBackend.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QInputDialog>

using namespace palettetest;

namespace {

// Stands for the placing modes: keeps the master it was given.
class PlacingMode : public skMode
{
public:
    // The request hands the master over as a raw pointer; the maker resets it in here, so the mode
    // owns it. The maker for the part kind fills this one and leaves the door empty.
    std::unique_ptr<skPartMaster> part;
    std::unique_ptr<skDoorMaster> door;
};

// Mixes the real palette services with the fixture's: starting modes and underlay actions run the
// program's own code on the given modes, while the document and the layer folders come from the
// recording services, so the palettes show the fixture's catalogue and the actions change the
// fixture's document.
class PlanServices : public PlanPaletteServices
{
public:
    PlanServices(PlanModes& modes, RecordingServices& folders) : PlanPaletteServices(modes), m_folders(folders) {}
    CCorbelDoc* GetDocument() const override { return m_folders.GetDocument(); }
    QString GetLayerFolder(int layer) const override { return m_folders.GetLayerFolder(layer); }

private:
    RecordingServices& m_folders;
};

// Records the customizer events the plan side raises.
class EventHost : public IPlanViewHost
{
public:
    struct Event
    {
        int number;
        std::uint64_t window;
        std::int64_t code;
    };
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        // Copies the three values out, since the record is only lent for the call. Events are kept
        // in the order raised, so a test can check their number as well as their content.
        events.push_back({eventNumber, record.Window, std::int64_t(record.Param7)});
    }
    std::vector<Event> events;
};

// SANE configured from one scratch folder for the whole run (SANE reads where its configuration
// lies once per process); each test writes the backends and the test scanner's settings.
class SaneConfig
{
public:
    // Rewrites both files in place, so the latest instance decides what SANE finds. The
    // environment variable names the same path each time because the folder is static. Nothing is
    // put back on destruction: a test that needs other settings makes its own instance.
    SaneConfig(const QString& backends, const QString& testScanner)
    {
        static QTemporaryDir folder;
        qputenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit());
        Write(folder.filePath("dll.conf"), backends);
        Write(folder.filePath("test.conf"), testScanner);
        KeepSaneTestBackendLoaded();
    }
    // SANE's own test scanner answers (its backend ships with libsane1).
    static bool TestScannerPresent()
    {
        // The session lives until the return, so the devices are asked for while it is open. Call
        // this after a SaneConfig naming the test backend was made; with an empty backend list it
        // would answer false even where the backend is installed.
        const platform::scanner::SaneSession session;
        return !session.Devices().empty();
    }

private:
    static void Write(const QString& path, const QString& text)
    {
        // A function returning void, because a fatal gtest assertion cannot be used in a
        // constructor. A failed open leaves only this function; the constructor carries on, with
        // the failure recorded.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
};

// Joins real plan modes, a plan view and the plan's palette services to the catalogue fixture. The
// members are built in the order declared: the view and the services both refer to the modes, so
// the modes must stay ahead of them.
class PlanPlacementTest : public CatalogueTest
{
protected:
    PlanPlacementTest() : view(document.get(), modes), plan(modes, services)
    {
        modes.SetPlainMode();
        // Must come before a test makes its palette, so that the palette's picks and buttons reach
        // these services and not the recording ones.
        PaletteServices::Set(&plan);
        // SetMaker returns the maker it replaces, which the destructor puts back. Only the part
        // and door kinds are replaced; wall, zone, ceiling, beam and wire inputs still start their
        // real modes, which is why those tests can check class names.
        keptPart = InputModeCommands::SetMaker(InputModeKind::Part, [](CCorbelDoc&, const InputModeRequest& request) {
            auto mode = std::make_unique<PlacingMode>();
            // Takes ownership of the request's raw pointer; nothing else here deletes it.
            mode->part.reset(request.partMaster);
            return std::unique_ptr<skMode>(std::move(mode));
        });
        keptDoor = InputModeCommands::SetMaker(InputModeKind::Door, [](CCorbelDoc&, const InputModeRequest& request) {
            auto mode = std::make_unique<PlacingMode>();
            mode->door.reset(request.doorMaster);
            return std::unique_ptr<skMode>(std::move(mode));
        });
    }
    // The scanner factory, the event host and the makers are process-wide, so whatever a test
    // leaves there would reach the next one. This body runs while the modes, the view and the
    // services still exist.
    ~PlanPlacementTest() override
    {
        CTwain::SetFactory({});
        // The registered host is a local of a test body, so its pointer must not outlast the test.
        PlanViewHost::Set(nullptr);
        InputModeCommands::SetMaker(InputModeKind::Part, std::move(keptPart));
        InputModeCommands::SetMaker(InputModeKind::Door, std::move(keptDoor));
        // The window is not a member of this class, so left alone it would outlive the modes and
        // the services, which go right after this body.
        window.reset();
        modes.SetPlainMode();
    }
    // Null both when no mode is current and when the current one is a real input mode; the tests
    // of real modes therefore ask modes.Current() directly.
    PlacingMode* Placing() const { return dynamic_cast<PlacingMode*>(modes.Current()); }

    PlanModes modes;
    CCorbelView view;
    PlanServices plan;
    // The program's makers, back in place after the test.
    InputModeCommands::Maker keptPart, keptDoor;
};

} // namespace

TEST_F(PlanPlacementTest, APickOnAThumbnailMakesThePartPlacingModeCurrent)
{
    auto* palette = Make<skPartPalette>(151, 5);
    Settle();
    ASSERT_GE(palette->GetGrid()->GetCount(), 1);
    Click(*palette->GetGrid(), 0);
    ASSERT_NE(Placing(), nullptr);
    ASSERT_TRUE(Placing()->part);
    EXPECT_EQ(Placing()->part->FilePath, palette->GetItemPaths()[0]);
    // Compares with a master built afresh from the same path, so the test holds whichever part
    // comes first in the catalogue.
    EXPECT_EQ(Placing()->part->Name1, skPartMaster(palette->GetItemPaths()[0]).Name1);
}

TEST_F(PlanPlacementTest, ADoorPickMakesTheDoorPlacingModeCurrentWithThePair)
{
    auto* palette = Make<skWindowPro2Palette>(204, 4);
    Settle();
    // The two leaves of the sliding door are one entry, with a question mark in the file name.
    // indexOf gives -1 when the entry is missing, which the next check stops before it is used as
    // a grid position.
    const int pair = int(palette->GetItemPaths().indexOf(data.filePath("fit/ドア/引戸/引違い/DoorSliding?.M3D")));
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
    // Checked before the click, so that the pressed look afterwards can only come from the mode
    // the click started.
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
    // The line went straight into the list, so the palette is told to look again. Without this the
    // button would still be disabled, and a disabled widget ignores the click below.
    step4->UpdateButtons();
    ASSERT_TRUE(size->isEnabled());
    QTest::mouseClick(size, Qt::LeftButton);
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_STREQ(modes.Current()->GetRuntimeClass()->GetClassName(), "skRasterDistanceMode");
    EXPECT_TRUE(size->IsShownPressed());
}

// Both buttons start the same mode class, so the class name alone cannot tell which is running;
// the pressed look has to follow the level too. The second click comes while the first input still
// runs, which checks that one button is released as the other goes down.
TEST_F(PlanPlacementTest, ZoneAreaAndSpaceButtonsShowPressedOnlyForTheirOwnLevel)
{
    auto* palette = Make<skZonePalette>(1614, 3);
    skModeButton* zoneRect = palette->GetToolButton(1241);
    // Button numbers count only within their palette: 1242 is an area rectangle here and the wall
    // button in skFloorPalette.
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

TEST_F(PlanPlacementTest, CeilingAndBeamButtonsStartTheirInputsAndShowPressedWhileTheyRun)
{
    auto* palette = Make<skCeilingPalette>(1600, 7);
    struct Row
    {
        unsigned button;
        const char* modeClass;
        int inputKind;
    };
    // The rows overlap on purpose: 1315 and 1316 share the class and differ in the input kind,
    // while 1315 and 1317 share the kind 1 and differ in the class. A button that compared only
    // one of the two would show pressed in the wrong row.
    const Row rows[] = {{1315, "skInputCeilingMode", 1}, {1316, "skInputCeilingMode", 0}, {1317, "skInputBeamMode", 1}};
    for (const Row& row : rows) {
        skModeButton* button = palette->GetToolButton(row.button);
        ASSERT_NE(button, nullptr) << row.button;
        QTest::mouseClick(button, Qt::LeftButton);
        // Read anew after each click, since the click makes another mode current and an earlier
        // pointer may no longer be valid.
        const auto* mode = dynamic_cast<const skInputModeBase*>(modes.Current());
        ASSERT_NE(mode, nullptr) << row.button;
        EXPECT_STREQ(mode->GetRuntimeClass()->GetClassName(), row.modeClass);
        EXPECT_EQ(mode->GetInputKind(), row.inputKind);
        // Looks at all three buttons after each click: with 1316 running, 1316 must be pressed and
        // 1315, pressed a round earlier, released again.
        for (const Row& other : rows)
            EXPECT_EQ(palette->GetToolButton(other.button)->IsShownPressed(), other.button == row.button)
                << row.button << " pressed, " << other.button << " shown";
    }
}

TEST_F(PlanPlacementTest, APenChosenInTheWiringPaletteReachesTheLineBeingDrawn)
{
    ASSERT_TRUE(plan.StartWireInput(0, WiringPen{0, 1, 0x000000}));
    // The pointer is kept across the pen change on purpose: the new pen has to reach this running
    // mode, not one started in its place.
    const auto* wire = dynamic_cast<const skInputModeBase*>(modes.Current());
    ASSERT_NE(wire, nullptr);
    // Style, width and colour all differ from the starting pen (0, 1 and black), so each check
    // below fails if its value was not passed on.
    plan.SetInputModePen(WiringPen{2, 3, 0x0000FF});
    EXPECT_EQ(wire->InputFigure().m_lineStyle, 2);
    EXPECT_EQ(wire->InputFigure().m_lineWidth, 3);
    EXPECT_EQ(wire->InputFigure().m_lineColor, 0x0000FFu);
}

TEST_F(PlanPlacementTest, UnderlayIsLoadedTurnedAndErased)
{
    skPrimitiveList& list = *document->GetPrimitiveList();
    // Turning: the underlay drawing turns about its centre, in one undo step.
    auto* line = new skPolyline(0, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1000, 0}});
    list.AddTail(line);
    // The line's centre is (500, 0). A quarter turn to the left takes the start, 500 to the left
    // of it, to (500, -500), and the end, 500 to the right, to (500, 500).
    plan.RunUnderlayAction(UnderlayAction::RotateLeft);
    std::vector<skPolyline*> live;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* found = dynamic_cast<skPolyline*>(object))
            live.push_back(found);
    // Just one living line: the turned line must not stand beside the upright one.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(live[0]->Points()[0].x, 500, 1e-6);
    EXPECT_NEAR(live[0]->Points()[0].y, -500, 1e-6);
    EXPECT_NEAR(live[0]->Points()[1].y, 500, 1e-6);
    EXPECT_TRUE(list.CountSelected() == 0);
    // A single undo has to bring the upright line back, which shows that the turn was one step.
    // Its end is compared exactly with 1000, without the tolerance used for the turned points.
    list.Undo();
    ASSERT_EQ(list.GetAliveMembers().size(), 1u);
    EXPECT_EQ(dynamic_cast<skPolyline*>(list.GetAliveMembers()[0])->Points()[1].x, 1000);

    // Loading a picture makes it the underlay.
    const QString picture = data.filePath("plan.bmp");
    Pic(64, 48).save(picture, "BMP");
    // Answers the file dialog with the picture just saved. The handler refers to a local of this
    // test, so it is taken away again right after the load.
    FileDialogs::SetHandler([&](const FileDialogRequest&) { return FileDialogAnswer{true, picture, false}; });
    plan.RunUnderlayAction(UnderlayAction::LoadFile);
    FileDialogs::SetHandler({});
    ASSERT_TRUE(document->GetRaster()->HasPicture());

    // The picture turns with the drawing, and undoing the turn takes the picture back too.
    const skRect upright = document->GetRaster()->GetBounds();
    plan.RunUnderlayAction(UnderlayAction::RotateRight);
    const skRect turned = document->GetRaster()->GetBounds();
    EXPECT_NEAR(turned.x2 - turned.x1, upright.y2 - upright.y1, 1e-6) << "a quarter turn swaps the sides";
    // Read before the undo, which moves the list on from this step. The list takes back the
    // drawing only; the picture's history needs the step's number to find the turn that belongs to
    // it.
    const std::uint32_t turnStep = list.GetCurrentStep();
    ASSERT_TRUE(list.Undo());
    EXPECT_TRUE(UnderlayHistory::ApplyUndo(*document, turnStep)) << "the picture's turn went with the step";
    const skRect back = document->GetRaster()->GetBounds();
    EXPECT_NEAR(back.x2 - back.x1, upright.x2 - upright.x1, 1e-6);
    EXPECT_NEAR(back.y2 - back.y1, upright.y2 - upright.y1, 1e-6);

    // Erasing asks; No keeps both, Yes removes the picture, the drawing and the imported
    // drawings' display categories, and tells the plug-ins the plan is back in the select mode.
    EventHost events;
    PlanViewHost::Set(&events);
    auto category = std::make_unique<CDxfLayerData>();
    category->id = DisplayCategories::kFirstId;
    category->name = QStringLiteral("WALLS");
    document->GetCategories().Add(std::move(category));
    // The scripted answer for the question that Erase asks; it is set anew before each run.
    answers = {platform::ui::IDNO};
    plan.RunUnderlayAction(UnderlayAction::Erase);
    EXPECT_TRUE(document->GetRaster()->HasPicture());
    EXPECT_TRUE(events.events.empty());
    answers = {platform::ui::IDYES};
    plan.RunUnderlayAction(UnderlayAction::Erase);
    EXPECT_FALSE(document->GetRaster()->HasPicture());
    EXPECT_TRUE(list.GetAliveMembers().empty());
    EXPECT_EQ(document->GetCategories().GetCount(), 0);
    // Exactly one event, counted over both runs: the refused erase raised none.
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].number, 101);
    EXPECT_EQ(events.events[0].window, std::uint64_t(view.winId()));
    EXPECT_EQ(events.events[0].code, 2) << "the select-mode code";
    list.Undo();
    EXPECT_EQ(list.GetAliveMembers().size(), 1u) << "the drawing comes back with an undo";
}

TEST_F(PlanPlacementTest, TheScanButtonMakesTheScannedPictureTheUnderlay)
{
    auto* palette = Make<skBitmapPalette>(1560, 0);
    skModeButton* scan = palette->GetButton(1238);
    ASSERT_NE(scan, nullptr);

    // Without scanner support, and with SANE but no scanner, the messages say so.
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(33417)});
    SaneTwain::Install();
    {
        // Empty settings leave SANE without a backend, so this click finds support but no scanner,
        // and the message differs from the one before.
        const SaneConfig noBackends({}, {});
        boxes.clear();
        QTest::mouseClick(scan, Qt::LeftButton);
        EXPECT_EQ(boxes, QStringList{platform::ui::LoadString(33418)});
    }
    EXPECT_FALSE(document->GetRaster()->HasPicture());
    EXPECT_TRUE(services.enabled);

    // The area is given in millimetres: 25.5 / 25.4 * 100 is about 100.4 and 50.9 / 25.4 * 100
    // about 200.4, so at 100 dpi the picture has 100 by 200 whole pixels. The small excess over
    // one and two inches keeps rounding down from losing a pixel. With one device no scanner
    // choice comes up.
    const SaneConfig sane(QStringLiteral("test\n"),
                          QStringLiteral("number_of_devices 1\nmode Color\nresolution 100\nbr_x 25.5\nbr_y 50.9\n"));
    // The message checks above need no scanner and have already run when the test is skipped here.
    if (!SaneConfig::TestScannerPresent())
        GTEST_SKIP() << "SANE's test scanner backend (libsane-test, package libsane1) is not installed";
    boxes.clear();
    // Cleared so that the modified flag checked at the end can only come from the scan.
    document->SetModifiedFlag(false);
    // Cancel in the scanner's settings takes no picture and says nothing.
    {
        // Lives for this one click only, so that the next click meets the accepting answer.
        // Answered() proves that the settings really came up; otherwise an untouched raster would
        // prove nothing.
        const ScanSettingsAnswer cancel({}, false);
        QTest::mouseClick(scan, Qt::LeftButton);
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_FALSE(document->GetRaster()->HasPicture());
    {
        const ScanSettingsAnswer answer;
        QTest::mouseClick(scan, Qt::LeftButton);
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    const skRaster& raster = *document->GetRaster();
    ASSERT_TRUE(raster.HasPicture());
    EXPECT_EQ(raster.m_rect.Width(), 100) << "one inch at 100 dpi";
    EXPECT_EQ(raster.m_rect.Height(), 200);
    EXPECT_NEAR(raster.m_resolutionX, 100 / 2.54, 0.01) << "the scan resolution, per centimetre";
    EXPECT_TRUE(document->IsModified());
}

TEST_F(PlanPlacementTest, WithSeveralScannersTheUserChoosesOneAndCancellingKeepsTheUnderlay)
{
    // Two devices make the choice come up. At 50 dpi, 51 mm gives about 100.4 pixels and 25.5 mm
    // about 50.2, hence the 100 by 50 expected at the end.
    const SaneConfig sane(QStringLiteral("test\n"),
                          QStringLiteral("number_of_devices 2\nmode Gray\nresolution 50\nbr_x 51\nbr_y 25.5\n"));
    if (!SaneConfig::TestScannerPresent())
        GTEST_SKIP() << "SANE's test scanner backend (libsane-test, package libsane1) is not installed";
    SaneTwain::Install();
    // A 10 by 10 underlay, a size the scan cannot give, so the width tells whether the old picture
    // was kept or replaced.
    QImage before(10, 10, QImage::Format_RGB32);
    before.fill(Qt::white);
    skRaster& raster = *document->GetRaster();
    ASSERT_TRUE(raster.SetFromPackedDib(platform::image::ImageToDib(before)));

    // Answers the scanner choice: cancels, or takes the second scanner.
    QStringList offered;
    // Builds the answer for one dialog. The choice is captured by value, because the parameter is
    // gone when the dialog appears; the list is captured by reference, so the test can read it
    // afterwards.
    const auto answerChoice = [&offered](bool take) {
        return [&offered, take](QWidget* shown) {
            // The cast is unchecked and relies on isChoice, passed along with each answer, having
            // accepted the widget.
            auto& dialog = static_cast<QInputDialog&>(*shown);
            offered = dialog.comboBoxItems();
            if (take) {
                // value(1) gives an empty string when only one scanner is offered, where indexing
                // would run past the end.
                dialog.setTextValue(offered.value(1));
                dialog.accept();
            } else {
                dialog.reject();
            }
        };
    };
    // Two dialogs come up in the accepted scan, the choice and the scanner's settings; this filter
    // keeps the choice's answer off the settings.
    const auto isChoice = [](QWidget* shown) { return qobject_cast<QInputDialog*>(shown) != nullptr; };
    {
        const testwait::ModalDialogAnswer cancel(answerChoice(false), isChoice);
        plan.RunUnderlayAction(UnderlayAction::Scan);
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(boxes.isEmpty()) << "a cancelled choice says nothing";
    EXPECT_EQ(raster.m_rect.Width(), 10) << "and keeps the underlay";

    // Both answers must be waiting before the action starts, since it returns only after both
    // dialogs are closed.
    const testwait::ModalDialogAnswer take(answerChoice(true), isChoice);
    const ScanSettingsAnswer settings;
    plan.RunUnderlayAction(UnderlayAction::Scan);
    EXPECT_TRUE(take.Answered());
    EXPECT_TRUE(settings.Answered());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(raster.m_rect.Width(), 100);
    EXPECT_EQ(raster.m_rect.Height(), 50);
}
