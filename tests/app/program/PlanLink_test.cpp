// The running program offscreen: the document's requests reach the plan view, its modes and the
// frame, and the view's requests reach the program.
#include "app/mainframe/CMainFrame.h"
#include "app/folders/CLayerData.h"
#include "app/program/TessaroProgram.h"

#include "core/skLayer.h"
#include "document/CCorbelDoc.h"
#include "palettes/CTitledPicsWnd.h"
#include "palettes/skLayerTab.h"
#include "palettes/skLayoutPalette.h"
#include "parts/island/skLayoutMaster.h"
#include "palettes/skPartPalette.h"
#include "palettes/skToolBarEdit.h"
#include "elements/floor/skFloor.h"
#include "elements/polyline/skPolyline.h"
#include "elements/raster/skRaster.h"
#include "planview/CCorbelView.h"
#include "planview/PickedHandle.h"
#include "planview/ViewTransform.h"
#include "planview/PlanModes.h"
#include "platform/classlib/Exceptions.h"
#include "platform/ui/CommandAction.h"
#include "core/skGroup.h"
#include "planview/modes/skInputModeBase.h"
#include "planview/modes/skLayoutMode.h"
#include "planview/modes/skPartInputMode.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryStore.h"
#include "platform/scanner/SaneScanner.h"
#include "elements/raster/ScanSettingsAnswer.h"
#include "support/SaneTestBackend.h"
#include "tests/parts/PartMasters.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"
#include "support/WindowWait.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Each test runs a whole program of its own, kept away from the user's settings by a temporary
// folder that stands in for the config, data, machine and temp folders. Message boxes and file
// dialogs are answered by handlers, so no test waits for a user. The tests then give commands,
// keys or mouse events on one side and read the result on the other, through view(), frame() and
// doc(). Most effects are direct, but posted commands need processEvents() before they show.
class PlanLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment belongs to the process, not to the test, so the old values are kept here
        // and put back in TearDown for the tests that run later.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("share").toUtf8());
        QDir().mkpath(m_dir.filePath("temp"));
        platform::registry::setMachineDataFolder(m_dir.filePath("machine"));
        platform::registry::resetApplicationKeyPath();
        // The text is kept for tests that check what the user was told, and the answer is No
        // whatever buttons the box offers. A test that needs another answer has to set its own
        // handler.
        m_previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
            messages << r.text;
            return int(platform::ui::IDNO);
        });
        // The request is ignored: opening and saving get the same path. That is how a test can
        // save with OnFileSaveAs and afterwards open plan.q3d from m_dir by name.
        m_previousDialogs = FileDialogs::SetHandler([this](const FileDialogRequest&) {
            return FileDialogAnswer{true, m_dir.filePath("plan.q3d"), false};
        });
        // This comes last, since the program must find the redirected folders and both handlers in
        // place while it starts.
        StartProgram();
    }
    // Kept apart from SetUp so that a test can end the program, prepare files and start it again.
    // The options are built anew at each call, so a change to `arguments` counts from the next
    // start.
    void StartProgram()
    {
        CCorbelApp::Options options;
        options.programFolder = QStringLiteral(TESSARO_BIN_DIR);
        options.systemTemp = m_dir.filePath("temp");
        options.userDataRoot = m_dir.filePath("share");
        options.unattended = true;
        options.arguments = arguments;
        program = std::make_unique<TessaroProgram>(options);
        ASSERT_TRUE(program->Start());
        ASSERT_TRUE(view());
        // Work the start has posted runs now, so that it does not mix with the first events a test
        // sends.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The program ends first, while the test's handlers and folders are still in force, so
        // whatever it asks or stores on closing stays within the test. The handlers capture `this`
        // and must be gone before the fixture is.
        program.reset();
        FileDialogs::SetHandler(m_previousDialogs);
        platform::ui::setMessageBoxHandler(m_previousBoxes);
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("XDG_DATA_HOME", m_savedData);
        platform::registry::setMachineDataFolder({});
        platform::registry::resetApplicationKeyPath();
    }

    // The three accessors ask the running program each time instead of keeping pointers, because
    // the program can be replaced within a test. The frame and the document are dereferenced
    // unchecked, so call them only between StartProgram and the end of the program.
    CCorbelView* view() const { return program->Windows().View(); }
    CMainFrame& frame() const { return *program->Windows().Frame(); }
    CCorbelDoc& doc() const { return *program->App().GetDocumentObject(); }
    // Renders the widget as it would paint itself now. Two such images compare equal only if their
    // pixels do, so a test can tell whether a redraw has changed the plan.
    QImage picture() const { return view()->grab().toImage(); }
    // One undoable line through the middle of what the view shows, added without a redraw.
    void addLineAcrossTheView()
    {
        // The line follows the present view, so it is visible at any zoom. With a visible area of
        // 0 to 800 by 0 to 600 it runs from (0, 300) to (800, 300).
        skRect visible = view()->GetOrderedVisibleRect();
        skPrimitiveList& list = *doc().GetPrimitiveList();
        // The step is opened before the line is marked as born in it and added. In this order one
        // undo takes back the line and nothing made earlier.
        list.NextStep();
        auto* line = new skPolyline(doc().GetCurrentLayer(), 0, 0, 0,
                                    {{visible.x1, (visible.y1 + visible.y2) / 2}, {visible.x2, (visible.y1 + visible.y2) / 2}});
        line->SetBornAtLast(list);
        list.AddTail(line);
        doc().SetModifiedFlag(true);
        // The command rules read a cached selection state, so a change made directly in the list
        // has to be followed by this call, or they go on judging by the old state.
        doc().UpdateSelectionState();
    }

    QTemporaryDir m_dir;
    QByteArray m_savedConfig, m_savedData;
    platform::ui::MessageBoxHandler m_previousBoxes;
    FileDialogHandler m_previousDialogs;
    QStringList messages;
    QStringList arguments; // the command line the program starts with
    std::unique_ptr<TessaroProgram> program;
};

TEST_F(PlanLinkTest, TheDocumentsRedrawsRepaintThePlanView)
{
    const QImage empty = picture();
    addLineAcrossTheView();
    EXPECT_EQ(picture(), empty) << "the view keeps its cached plan until the document asks";
    doc().RefreshViews();
    const QImage drawn = picture();
    EXPECT_NE(drawn, empty);
    ASSERT_TRUE(doc().CanUndo());
    // No RefreshViews follows here, unlike after the adding of the line: the picture can only
    // return to the empty one if the undo asks for the redraw itself.
    doc().OnEditUndo();
    EXPECT_EQ(picture(), empty) << "undo's redraw reaches the view";
}

TEST_F(PlanLinkTest, TheViewTransformAndTheModeFollowTheLayout)
{
    view()->Transform().ZoomInStep();
    view()->Transform().originX = 1234.0;
    // Taken after the zoom step, so this is the scale the file must bring back, not the one the
    // program started with.
    const double scale = view()->Transform().scale;
    ViewTransform read;
    // The values were written through the view and are read through the document, which shows that
    // both reach the same transform.
    ASSERT_TRUE(doc().GetFirstViewTransform(read));
    EXPECT_EQ(read.scale, scale);
    EXPECT_EQ(read.originX, 1234.0);

    addLineAcrossTheView();
    ASSERT_TRUE(doc().OnFileSaveAs());
    program->App().OnFileNew();
    EXPECT_FALSE(IsModeOfClass(*program->Windows().Modes().Current(), "skSelectMode"))
        << "a new layout starts in the plain mode";
    // The view is moved away from the saved values on purpose. Without this the checks after
    // opening could pass on values merely left over from before the save.
    view()->Transform().ZoomOutStep();
    view()->Transform().originX = 0.0;

    ASSERT_TRUE(program->App().OpenDocumentFile(m_dir.filePath("plan.q3d")));
    EXPECT_EQ(view()->Transform().scale, scale) << "the stored view comes back";
    EXPECT_EQ(view()->Transform().originX, 1234.0);
    EXPECT_TRUE(IsModeOfClass(*program->Windows().Modes().Current(), "skSelectMode"))
        << "an opened layout is in the select mode";
}

TEST_F(PlanLinkTest, TheFramesStateReachesTheUpdateRules)
{
    addLineAcrossTheView();
    ASSERT_TRUE(doc().CanUndo());
    frame().SetAssistStep(1);
    EXPECT_FALSE(doc().CanUndo()) << "no editing while an assist step runs";
    // The layer stays the same; what counts is that ChangeLayer ends the assist step, which gives
    // undo back without any change to the undo list.
    frame().ChangeLayer(doc().GetCurrentLayer(), true);
    EXPECT_TRUE(doc().CanUndo());

    frame().ChangeLayer(1, true);
    EXPECT_EQ(DocumentHost::Views().GetPaletteMode(), 10) << "the drawing frame's palette";
}

TEST_F(PlanLinkTest, TheWheelsZoomCommandReachesTheView)
{
    const double scale = view()->Transform().scale;
    // One wheel notch is 120 units. The negative direction zooms in here, so the scale has to be
    // greater once the posted command has run.
    view()->OnMouseWheel(-120);
    EXPECT_EQ(view()->Transform().scale, scale) << "the command is posted, not run inside the message";
    QCoreApplication::processEvents();
    EXPECT_GT(view()->Transform().scale, scale);
}

TEST_F(PlanLinkTest, TheLayerBarsCommandsReachTheDocumentAndTheFrame)
{
    const LayerDefinitions& layers = program->App().Layers();
    // The bar's commands count positions while the document knows layers by number, and
    // GetLayerNumberAt leads from one to the other. The checks need a real layer at the position,
    // hence the test for a number not below zero.
    const int second = layers.GetLayerNumberAt(1);
    ASSERT_GE(second, 0);
    frame().SendCommand(33220); // Alt+2: bar position 1
    EXPECT_EQ(doc().GetCurrentLayer(), second);
    EXPECT_EQ(frame().GetCurrentLayer(), second) << "the palettes follow";
    ASSERT_TRUE(frame().GetLayerTab());
    EXPECT_EQ(frame().GetLayerTab()->GetSelectedTab(), 1);

    const int first = layers.GetLayerNumberAt(0);
    ASSERT_GE(first, 0);
    ASSERT_NE(first, second);
    // The command switches the layer's display. Layer `first` is not the current one by now, which
    // the check above makes sure of, so this tests hiding a layer that is not being drawn on.
    frame().SendCommand(33046); // Ctrl+1: bar position 0
    EXPECT_FALSE(doc().GetLayer(first)->IsDisplayed());
    EXPECT_FALSE(frame().IsLayerDisplayed(first)) << "the layer tab shows it hidden";
}

TEST_F(PlanLinkTest, ARunningInputTakesTheNewLayerAndATabSwitchEndsItAndRepaintsThePlan)
{
    PlanModes& modes = program->Windows().Modes();
    const LayerDefinitions& layers = program->App().Layers();
    frame().SendCommand(32777); // 補助線
    const auto* line = dynamic_cast<const skInputModeBase*>(modes.Current());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->InputFigure().m_layer, doc().GetCurrentLayer());
    const int other = layers.GetLayerNumberAt(1);
    ASSERT_NE(other, doc().GetCurrentLayer());
    doc().SetCurrentLayer(other, true);
    // Comparing the pointers shows that the very same mode goes on, not a new one of the same
    // kind. `line` may be used only up to the tab switch below, which ends that mode.
    ASSERT_EQ(modes.Current(), line) << "a layer change by the program keeps the mode";
    EXPECT_EQ(line->InputFigure().m_layer, other) << "what it draws next goes on the new layer";

    // A tab click: the mode ends, the plan shows the new layer active and the old one faded.
    addLineAcrossTheView();
    // The new line is brought onto the screen before the reference picture is taken. Otherwise the
    // later difference could come from the line appearing and not from its fading.
    doc().RefreshViews();
    QCoreApplication::processEvents();
    const QImage active = picture();
    skLayerTab* tab = frame().GetLayerTab();
    ASSERT_TRUE(tab);
    // The switch must go to a tab that is not selected yet. If layer 5 sits at position 3 and tab
    // 3 is selected, position 0 is taken; with any other tab selected it is 3.
    const int index = layers.GetLayerIndex(5) == tab->GetSelectedTab() ? 0 : layers.GetLayerIndex(5);
    // The signal is emitted directly in place of a click, so the test covers what the program does
    // on a tab change, not how the tab bar finds the tab under the pointer.
    emit tab->tabSelected(0, index);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc().GetCurrentLayer(), layers.GetLayerNumberAt(index));
    ASSERT_NE(modes.Current(), nullptr);
    EXPECT_STREQ(modes.Current()->GetRuntimeClass()->GetClassName(), "skSelectMode");
    EXPECT_NE(picture(), active) << "the line of the layer left is drawn faded at once";
}

TEST_F(PlanLinkTest, TheFramesKeysPressedInThePlanViewRunTheirCommands)
{
    program->Windows().Modes().SetSelectMode();
    addLineAcrossTheView();
    skPrimitive* line = doc().GetPrimitiveList()->GetAliveMembers().at(0);
    line->SelectPrimary();
    doc().UpdateSelectionState();
    skRect before;
    line->GetBoundsRect(before);
    // The user works in the frame's window: it is the active one.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame(), kWindowWaitMs));
    view()->setFocus();

    QTest::keyClick(view(), Qt::Key_Right);
    // The members are fetched again instead of going on with `line`, so the check holds whether a
    // move changes the object in place or puts another in its stead.
    const auto moved = doc().GetPrimitiveList()->GetAliveMembers();
    ASSERT_EQ(moved.size(), 1u);
    skRect after;
    moved[0]->GetBoundsRect(after);
    // The key step is 100 units: a line whose left end was at 250 must now start at 350, with its
    // height unchanged.
    EXPECT_DOUBLE_EQ(after.x1, before.x1 + 100) << "the Right key moves the selection by the key step";
    EXPECT_DOUBLE_EQ(after.y1, before.y1);

    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_TRUE(doc().GetPrimitiveList()->GetAliveMembers().empty()) << "the Delete key deletes the selection";

    // Ctrl+1 switches the first layer of the bar off; typed into the search word's box it stays there.
    const int first = program->App().Layers().GetLayerNumberAt(0);
    ASSERT_GE(first, 0);
    QTest::keyClick(view(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(doc().GetLayer(first)->IsDisplayed());
    ASSERT_TRUE(frame().GetToolBarEdit() && frame().GetToolBarEdit()->GetSearchCombo());
    QLineEdit* search = frame().GetToolBarEdit()->GetSearchCombo()->lineEdit();
    ASSERT_TRUE(search);
    search->setFocus();
    // The same key would switch the layer on again if it reached the command table. That the layer
    // is still hidden therefore proves that the box kept the key.
    QTest::keyClick(search, Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(doc().GetLayer(first)->IsDisplayed()) << "the key stayed in the search box";

    // In a palette the arrows stay with the control; the table's other keys still run.
    addLineAcrossTheView();
    skPrimitive* kept = doc().GetPrimitiveList()->GetAliveMembers().at(0);
    kept->SelectPrimary();
    doc().UpdateSelectionState();
    kept->GetBoundsRect(before);
    ASSERT_TRUE(frame().GetLayerTab());
    // A bare child widget stands for any control of a palette. It lives on the stack and is
    // destroyed at the end of the test, before the frame, so its parent never comes to delete it.
    QWidget control(frame().GetLayerTab());
    control.setFocusPolicy(Qt::StrongFocus);
    control.show();
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Right);
    doc().GetPrimitiveList()->GetAliveMembers().at(0)->GetBoundsRect(after);
    EXPECT_DOUBLE_EQ(after.x1, before.x1) << "the arrow did not move the plan's selection";
    // The layer was hidden by the first Ctrl+1 and untouched by the second, so this one shows it
    // again if the table's command runs from a palette.
    QTest::keyClick(&control, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(doc().GetLayer(first)->IsDisplayed());
}

TEST_F(PlanLinkTest, AClickOnTheSelectedFloorsLabelStartsTheLabelMove)
{
    PlanModes& modes = program->Windows().Modes();
    modes.SetSelectMode();
    const skRect visible = view()->GetOrderedVisibleRect();
    const skPoint c{(visible.x1 + visible.x2) / 2, (visible.y1 + visible.y2) / 2};
    // Half extents of a quarter of the view make the room fill its middle half. For a view of 800
    // by 600 from the origin, c is (400, 300) and the corners lie at 200 and 600 across, 150 and
    // 450 up.
    const double w = (visible.x2 - visible.x1) / 4, h = (visible.y2 - visible.y1) / 4;
    skPolygon outline(0, 0, 0, 0, 0, 0, 0, 2);
    outline.m_points = {{c.x - w, c.y - h}, {c.x + w, c.y - h}, {c.x + w, c.y + h}, {c.x - w, c.y + h}};
    skFloor::Values values;
    values.name1 = QStringLiteral("会議室");
    values.nameDisplay = 1;
    skPrimitiveList& list = *doc().GetPrimitiveList();
    list.NextStep();
    auto* floor = new skFloor(outline, values);
    skRect bounds;
    // The floor is added to the list directly, so its bounds are calculated and stored by hand
    // before anything looks it up by place.
    floor->CalcBounds(bounds, nullptr);
    floor->SetBounds(bounds);
    floor->SetBornAtLast(list);
    list.AddTail(floor);
    floor->SelectPrimary();
    doc().UpdateSelectionState();
    skPoint label;
    floor->GetNameLabelPos(label);
    const auto dc = view()->GetClientDC();
    // The label's place is in plan units while the mouse works in widget pixels. The view's
    // transform and then the device context's mapping take it there, so the click meets the label
    // at any zoom.
    const platform::gdi::Point at = dc->LPtoDP(WorldToDevicePoint(label, view()->Transform()));
    QTest::mouseClick(view(), Qt::LeftButton, {}, QPoint(at.x, at.y));
    QCoreApplication::processEvents(); // the posted command
    EXPECT_TRUE(IsModeOfClass(*modes.Current(), "skSelectStringMode")) << "the label mode did not start";
    EXPECT_EQ(floor->m_labelSelected, 1);
}

TEST_F(PlanLinkTest, UndoInARunningInputTakesBackItsPointsBeforeTheEditsMadeEarlier)
{
    PlanModes& modes = program->Windows().Modes();
    addLineAcrossTheView();
    // Counts afresh at each call, and only polylines that are alive in the document. The points of
    // the running input are checked apart from this, through its figure.
    const auto lines = [this] {
        const auto alive = doc().GetPrimitiveList()->GetAliveMembers();
        return std::count_if(alive.begin(), alive.end(), [](skPrimitive* o) { return dynamic_cast<skPolyline*>(o); });
    };
    ASSERT_EQ(lines(), 1);
    frame().SendCommand(32777); // 補助線: a run of points
    const auto* input = dynamic_cast<const skInputModeBase*>(modes.Current());
    ASSERT_NE(input, nullptr);
    for (const QPoint at : {QPoint(100, 100), QPoint(220, 100), QPoint(220, 220)})
        QTest::mouseClick(view(), Qt::LeftButton, {}, at);
    QTest::mouseMove(view(), QPoint(150, 260));
    // The count is read from the figure and not taken to be 3, the number of clicks; the checks
    // below are relative to it.
    const int entered = input->InputFigure().GetPointCount();
    ASSERT_GE(entered, 3);
    EXPECT_TRUE(frame().GetRoute().isEnabled(57643)) << "undo is offered while points are entered";

    frame().SendCommand(57643);
    EXPECT_EQ(modes.Current(), input) << "the input goes on";
    EXPECT_EQ(input->InputFigure().GetPointCount(), entered - 1);
    EXPECT_EQ(lines(), 1) << "the line drawn before stays";
    // The input goes back point by point; only then does undo reach the line.
    for (int left = entered; input->InputFigure().GetPointCount() > 0 && left > 0; --left)
        frame().SendCommand(57643);
    // The loop above also stops after `entered` rounds, so an undo that takes no point back fails
    // here instead of looping for ever. With 3 points entered, the first undo leaves 2 and two
    // rounds empty the figure.
    ASSERT_EQ(input->InputFigure().GetPointCount(), 0);
    EXPECT_EQ(lines(), 1);
    frame().SendCommand(57643);
    EXPECT_EQ(lines(), 0);
}

// A mode that keeps the keys the view hands it.
class KeyRecordingMode : public skMode
{
public:
    // The keys go into a vector of the test, since the mode itself is handed over to the plan
    // modes and the test keeps no pointer to it.
    explicit KeyRecordingMode(std::vector<int>& keys) : keys(keys) {}
    int OnKeyDown(CCorbelView*, int key, int, int) override
    {
        keys.push_back(key);
        return 0;
    }
    std::vector<int>& keys;
};

TEST_F(PlanLinkTest, AKeyWhoseCommandIsDisabledGoesOnToTheMode)
{
    std::vector<int> keys;
    ASSERT_TRUE(program->Windows().Modes().StartMode(std::make_unique<KeyRecordingMode>(keys)));
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame(), kWindowWaitMs));
    view()->setFocus();

    // Nothing selected: the turn of Tab is disabled, so a placing mode gets the key (it turns what it places).
    QTest::keyClick(view(), Qt::Key_Tab);
    // Modes are given Windows virtual key codes, not Qt's: Tab arrives as 9, whereas Qt::Key_Tab
    // is a far larger number.
    EXPECT_EQ(keys, std::vector<int>{9});

    // With a selection Tab turns it.
    addLineAcrossTheView();
    skPrimitive* line = doc().GetPrimitiveList()->GetAliveMembers().at(0);
    line->SelectPrimary();
    doc().UpdateSelectionState();
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_EQ(keys.size(), 1u) << "the key ran its command";
    const auto turned = doc().GetPrimitiveList()->GetAliveMembers();
    ASSERT_EQ(turned.size(), 1u);
    skRect bounds;
    turned[0]->GetBoundsRect(bounds);
    // The line was level, with its two x values a view's width apart. After a quarter turn they
    // coincide, up to the rounding of the rotation.
    EXPECT_NEAR(bounds.x1, bounds.x2, 1e-6) << "the line stands upright";
}

TEST_F(PlanLinkTest, APickInThePartsPaletteGivesTheKeysToThePlan)
{
    // The offscreen platform activates every window shown, the part property window that a pick
    // shows among them, which a window system leaves without the focus.
    program->App().GetSettings().showPropWindow = 0;
    frame().ChangeLayer(5, true);
    auto* palette = dynamic_cast<skPartPalette*>(frame().GetPalette(PaletteId::Part));
    ASSERT_TRUE(palette && palette->GetGrid());
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame(), kWindowWaitMs));
    CTitledPicsWnd& grid = *palette->GetGrid();
    // The palette may still be filling after the layer change, and GetItemRect(0) needs an item to
    // exist.
    ASSERT_TRUE(testwait::WaitUntil([&grid] { return grid.GetCount() > 0; }));
    grid.setFocus();

    // The click on a thumbnail, as the user gives it: the part placing begins and Tab, Escape and
    // Return reach its mode in the plan, not the palette's focus chain.
    const QPoint at = grid.GetItemRect(0).center() - QPoint(0, grid.verticalScrollBar()->value());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(testwait::WaitUntil(
        [this] { return dynamic_cast<skPartInputMode*>(program->Windows().Modes().Current()) != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), view());
}

TEST_F(PlanLinkTest, APatternPickedInTheIslandPaletteTurnsWithTabThoughPartsWereSelected)
{
    // A pattern of a desk and a chair-sized desk in the island folder of a catalogue of the test's
    // own, there when the program starts: the palette lists its folder when it fills, not as files
    // come and go behind the program's back.
    program.reset();
    const QString data = m_dir.filePath("data");
    const QString folder = QDir(data).filePath(QStringLiteral("Layout"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("PlanLinkTest.QFL"));
    {
        skLayoutMaster pattern;
        pattern.m_name = QStringLiteral("島T");
        pattern.m_spanX = 1200;
        pattern.m_spanY = 1600;
        pattern.SetPartCount(2);
        for (std::size_t i = 0; i < 2; ++i) {
            pattern.m_partMasters[i] = parttest::MakeDesk();
            pattern.m_partPositions[i] = skPoint(0, i == 0 ? 0 : -700);
            pattern.m_partScaleX[i] = pattern.m_partScaleY[i] = pattern.m_partScaleZ[i] = 1;
        }
        // SaveFile is given the path of a preview picture, so a small one is written beforehand. A
        // result of 0 means that the pattern was saved.
        const QString picture = m_dir.filePath("preview.bmp");
        QImage(30, 20, QImage::Format_RGB32).save(picture, "BMP");
        ASSERT_EQ(pattern.SaveFile(path, picture), 0);
    }
    // The folder is entered while no program runs, because the next start reads it. The check
    // after StartProgram confirms that the island folder is now the one holding the pattern.
    platform::registry::createUserSection(u"Directories")->setString(u"CommonDataDir", data);
    StartProgram();
    ASSERT_EQ(program->App().Folders().island, folder);

    frame().ChangeLayer(skLayoutPalette::kIslandPatternLayer, true);
    // The parts just registered as the pattern are still selected, which enables Tab's own command.
    addLineAcrossTheView();
    doc().GetPrimitiveList()->ForEach([](skPrimitive* object) { object->Select(); });
    ASSERT_GT(doc().UpdateSelectionState().count, 0);
    auto* palette = dynamic_cast<skLayoutPalette*>(frame().GetPalette(PaletteId::Layout));
    ASSERT_TRUE(palette && palette->GetGrid());
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame(), kWindowWaitMs));
    CTitledPicsWnd& grid = *palette->GetGrid();
    ASSERT_TRUE(testwait::WaitUntil([&] { return palette->GetItemPaths().contains(path); }));
    // The palette's path list and its grid run in the same order, so the index of the file is also
    // the index of its thumbnail.
    const int item = int(palette->GetItemPaths().indexOf(path));
    grid.setFocus();

    const QPoint at = grid.GetItemRect(item).center() - QPoint(0, grid.verticalScrollBar()->value());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    skLayoutMode* mode = nullptr;
    // The condition stores the mode it finds, so `mode` is set once the wait succeeds. It stays
    // usable only as long as this placing mode is the current one.
    ASSERT_TRUE(testwait::WaitUntil(
        [&] { return (mode = dynamic_cast<skLayoutMode*>(program->Windows().Modes().Current())) != nullptr; }));
    ASSERT_EQ(QApplication::focusWidget(), view());
    // The placing cleared the selection, and the cached state the commands' rules read knows it.
    EXPECT_EQ(doc().GetSelectionState().count, 0);
    // The pointer moves over the plan. The offscreen platform passes QTest's pointer moves to no
    // widget here, so the view gets the moves as the window system would hand them over.
    const QPoint middle = view()->rect().center();
    // Two different positions are sent so that the second is a true movement, ending at the middle
    // of the plan. The mode must be following the pointer before the key is tried.
    for (const QPoint& to : {middle - QPoint(20, 20), middle}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
    }
    ASSERT_TRUE(testwait::WaitUntil([mode] { return mode->GetState() == skLayoutMode::Following; }));
    // As the window system delivers it: the frame's key table sees it first.
    QTest::keyClick(frame().windowHandle(), Qt::Key_Tab);
    // One Tab turns the pattern by a quarter, from 0 to -90 degrees. This shows that the key went
    // to the placing mode although objects had been selected before the pick.
    EXPECT_DOUBLE_EQ(mode->GetTurn(), -90.0);
}

TEST_F(PlanLinkTest, ASaveLeavesTheSelectModeHoldingNoObjectItPurges)
{
    // A selected line whose vertex the select mode's context menu picked.
    PlanModes& modes = program->Windows().Modes();
    modes.SetSelectMode();
    const skRect visible = view()->GetOrderedVisibleRect();
    // The vertex lies a quarter of the way across the view and the line ends at the middle: for a
    // width of 800 from 0 it runs from 200 to 400. The right click below is aimed exactly at this
    // first point.
    const skPoint a{(3 * visible.x1 + visible.x2) / 4, (visible.y1 + visible.y2) / 2};
    skPrimitiveList& list = *doc().GetPrimitiveList();
    list.NextStep();
    auto* line = new skPolyline(doc().GetCurrentLayer(), 0, 0, 0, {a, {(visible.x1 + visible.x2) / 2, a.y}});
    line->SetBornAtLast(list);
    list.AddTail(line);
    line->Select();
    doc().UpdateSelectionState();
    const auto dc = view()->GetClientDC();
    const platform::gdi::Point at = dc->LPtoDP(WorldToDevicePoint(a, view()->Transform()));
    // The timer is armed before the right click, since the click opens a menu that waits for the
    // user. It closes the menu without a choice, which leaves the vertex picked.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    view()->OnRButtonUp(0, at.x, at.y);
    auto* picked = dynamic_cast<IPickedHandle*>(modes.Current());
    ASSERT_NE(picked, nullptr);
    IPickedHandle::Kind kind;
    ASSERT_EQ(picked->GetPickedObject(kind), line);

    // Deleted (kept for undo), then purged by the save: the select mode holds it no more.
    list.NextStep();
    list.DeleteSelected(nullptr, 0);
    ASSERT_TRUE(doc().OnFileSaveAs());
    // The mode is asked for anew, as the save might have replaced it. `line` must not be
    // dereferenced from here on, because the save has purged the object.
    picked = dynamic_cast<IPickedHandle*>(modes.Current());
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetPickedObject(kind), nullptr);
    EXPECT_EQ(kind, IPickedHandle::Kind::None);
}

// A layout file copied from the program's sample, which was saved without a plan view.
QString CopyOfTheSample(const QTemporaryDir& dir)
{
    const QString sample = dir.filePath(QStringLiteral("sample.q3d"));
    // QFile::copy refuses to overwrite, so an earlier copy is removed first. The program opens the
    // copy only, and the sample itself is left as it is.
    QFile::remove(sample);
    // An EXPECT and not an ASSERT, because the fatal checks of GoogleTest return without a value
    // and cannot stand in a function that returns a string.
    EXPECT_TRUE(QFile::copy(QDir(QStringLiteral(TESSARO_BIN_DIR)).filePath(QStringLiteral("data/sample/サンプル.q3d")), sample));
    return sample;
}

TEST_F(PlanLinkTest, ALayoutWithoutAStoredViewOpensShowingTheWholeLayout)
{
    view()->Transform().originX = -1.0e6;  // somewhere far off the sample's room
    ASSERT_TRUE(program->App().OpenDocumentFile(CopyOfTheSample(m_dir)));
    EXPECT_GT(view()->Transform().scale, 0.0);
    skRect layout;
    ASSERT_TRUE(doc().GetPrimitiveList()->GetVisibleDrawExtent(layout));
    const skRect visible = view()->GetOrderedVisibleRect();
    // The layout's box must lie within the visible one on all four sides. A view that only
    // overlaps it, or shows its middle, does not pass.
    EXPECT_TRUE(visible.x1 <= layout.x1 && layout.x2 <= visible.x2 && visible.y1 <= layout.y1 && layout.y2 <= visible.y2)
        << "the plan shows the whole layout";
    EXPECT_TRUE(IsModeOfClass(*program->Windows().Modes().Current(), "skSelectMode"));
}

class PlanLinkCommandLineTest : public PlanLinkTest
{
protected:
    // The argument is set in the constructor because SetUp already starts the program with it. The
    // base class is complete by then, so m_dir exists and can take the copy.
    PlanLinkCommandLineTest() { arguments = {CopyOfTheSample(m_dir)}; }
};

TEST_F(PlanLinkCommandLineTest, ALayoutOfTheCommandLineStartsInTheSelectMode)
{
    ASSERT_FALSE(doc().GetPrimitiveList()->GetAliveMembers().empty());
    EXPECT_TRUE(IsModeOfClass(*program->Windows().Modes().Current(), "skSelectMode"))
        << "a click on a desk selects it";
}

// A command whose handler throws halfway: the program goes on, the user is told, and the layout
// is as before the command, with no redo of the half-made step.
TEST_F(PlanLinkTest, ACommandThatFailsIsTakenBackAndTold)
{
    constexpr unsigned kFailing = 65001;
    // The line is added before the throw, so there is a half-made step for the program to take
    // back. A throw alone would not show that the layout is restored.
    frame().MapCommand(kFailing, [this] {
        addLineAcrossTheView();
        throw CInvalidArgException();
    });
    const std::size_t before = doc().GetPrimitiveList()->GetAliveMembers().size();
    // Boxes shown earlier are dropped, so that the comparison below demands exactly one message,
    // the one about this command.
    messages.clear();
    frame().SendCommand(kFailing);
    EXPECT_EQ(doc().GetPrimitiveList()->GetAliveMembers().size(), before);
    // An ordinary undo would leave the step open to redo. The step of a failed command must be
    // gone altogether, or redo would bring the half-made change back.
    EXPECT_FALSE(doc().GetPrimitiveList()->CanRedo());
    EXPECT_EQ(messages, QStringList{QStringLiteral(u"操作の途中でエラーが発生したため、この操作を取り消しました。")});
    // The next command runs as ever.
    addLineAcrossTheView();
    frame().SendCommand(57643); // 元に戻す
    EXPECT_EQ(doc().GetPrimitiveList()->GetAliveMembers().size(), before);
}

// The select mode's context menu with one line and with two lines selected, chosen by the keys a
// user would press in it.
TEST_F(PlanLinkTest, TheContextMenuFollowsTheUpdateRulesAndRunsItsSubmenusItems)
{
    PlanModes& modes = program->Windows().Modes();
    modes.SetSelectMode();
    const skRect visible = view()->GetOrderedVisibleRect();
    const double y = (visible.y1 + visible.y2) / 2;
    const double x1 = (3 * visible.x1 + visible.x2) / 4, x2 = (visible.x1 + visible.x2) / 2;
    skPrimitiveList& list = *doc().GetPrimitiveList();
    list.NextStep();
    auto* line = new skPolyline(doc().GetCurrentLayer(), 0, 0, 0, {{x1, y}, {x2, y}});
    line->SetBornAtLast(list);
    list.AddTail(line);
    line->SelectPrimary();
    doc().UpdateSelectionState();
    const auto dc = view()->GetClientDC();
    // The click is aimed at the middle of the line, away from its vertices: for a line from 200 to
    // 400 that is x = 300.
    const platform::gdi::Point at = dc->LPtoDP(WorldToDevicePoint({(x1 + x2) / 2, y}, view()->Transform()));
    // Answers the menu by keys once it shows; notes whether grouping was offered.
    bool groupOffered = true;
    // Arms a timer and then opens the menu, so the keys are pressed while the menu waits. `keys`
    // is copied into the timer's function, while `groupOffered` is shared with the test so that
    // its value can be read afterwards.
    auto answer = [&](std::vector<int> keys) {
        QTimer::singleShot(50, [&groupOffered, keys] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            // `groupOffered` starts as true and changes only here. If no menu shows or the item is
            // not found, the check for a refused grouping fails instead of passing unnoticed.
            if (QAction* group = platform::ui::findCommand(popup, 40131))
                groupOffered = group->isEnabled();
            for (int key : keys) {
                // The active popup is looked up again for each key: once a key has opened a
                // submenu, the next one has to go there and not to the first menu.
                if (QWidget* shown = QApplication::activePopupWidget())
                    QTest::keyClick(shown, Qt::Key(key));
                QCoreApplication::processEvents();
            }
            // A key that chose nothing leaves the menu open: the user closes it.
            while (QWidget* left = QApplication::activePopupWidget())
                left->close();
        });
        view()->OnRButtonUp(0, at.x, at.y);
        QCoreApplication::processEvents();
    };

    answer({Qt::Key_H}); // グループ化: refused for one object
    EXPECT_FALSE(groupOffered);
    for (skPrimitive* o : list.GetAliveMembers())
        EXPECT_EQ(dynamic_cast<skGroup*>(o), nullptr);

    // J opens the submenu and R chooses the item in it. The result is read from the list's primary
    // selection, so it does not depend on `line` still being the object in the plan.
    answer({Qt::Key_J, Qt::Key_R}); // 回転・反転 > 右90度回転
    auto* turned = dynamic_cast<skPolyline*>(list.GetPrimarySelected());
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->m_points.size(), 2u);
    EXPECT_NEAR(turned->m_points[0].x, turned->m_points[1].x, 1e-6) << "the line stands upright now";
}
} // namespace

TEST_F(PlanLinkTest, TheFileMenusScanCommandMakesTheScannedPictureTheUnderlay)
{
    // SANE with only its test scanner (it reads where its configuration lies once per process).
    static QTemporaryDir sane;
    // Set before the first SaneSession, because the place is read only once. The folder is static
    // for the same reason: it must last for the process and not just for this test.
    qputenv("SANE_CONFIG_DIR", sane.path().toLocal8Bit());
    for (const auto& [name, text] : {std::pair{"dll.conf", "test\n"},
                                     std::pair{"test.conf", "number_of_devices 1\nresolution 100\nbr_x 25.5\nbr_y 12.8\n"}}) {
        // The file object ends with each round of the loop, which closes it and brings the text to
        // disk before SANE reads it.
        QFile file(sane.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    KeepSaneTestBackendLoaded();
    if (platform::scanner::SaneSession().Devices().empty())
        GTEST_SKIP() << "SANE's test scanner backend (libsane-test, package libsane1) is not installed";
    // Declared before the command so that it is there to answer the scan settings while
    // SendCommand runs; Answered() then tells whether they were really asked for.
    const ScanSettingsAnswer answer;
    frame().SendCommand(32965);
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const skRaster& raster = *doc().GetRaster();
    ASSERT_TRUE(raster.HasPicture());
    // The size follows from the test scanner's settings: 25.5 mm at 100 dots per inch is 25.5 /
    // 25.4 * 100 = 100.4, so 100 across, and 12.8 mm gives 50.4, so 50 down.
    EXPECT_EQ(raster.m_rect.Width(), 100);
    EXPECT_EQ(raster.m_rect.Height(), 50);
    EXPECT_TRUE(frame().isEnabled()) << "the frame is enabled again after the scan";
}
