/*
 * Checks the modes that calibrate the picture laid under a plan: the user gives a line on it,
 * answers a question about it, and the picture is scaled, turned, sheared or moved. The fixture
 * loads a tiny picture of known size, starts a mode with scripted answers and feeds it two points.
 * Results are read from the raster's placement, the undo step count and the calls recorded by the
 * view and the host. UnderlayHistory holds the picture's side of an undo step apart from the
 * object list, so tests that change the picture end with Forget for their document.
 */
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/raster/skRaster.h"
#include "planview/modes/UnderlayHistory.h"
#include "planview/modes/skRasterModes.h"
#include "planview/snap/SnapList.h"
#include "platform/image/BmpBuilder.h"

using namespace plantest;

namespace {

// Stands in for the dialogs. One code answers them all, and the lengths offered are kept so that a
// test can see what the mode measured.
class ScriptedQuestions : public IRasterQuestions
{
public:
    bool AskAdjustLength(double& length) override { return answer(length) == 1; }
    // Hands on the raw code, because this question has a third answer, later, that a bool could
    // not carry.
    int AskTiltLength(double& length) override { return answer(length); }
    bool AskDistance(double& length) override { return answer(length) == 1; }
    bool ConfirmShear() override
    {
        ++confirms;
        return code == 1;
    }

    // The dialog's answer (1 OK, 2 cancel, 3 later) and the length typed.
    int code = 1;
    double typed = 0.0;
    std::vector<double> shown;
    int confirms = 0;

private:
    int answer(double& length)
    {
        shown.push_back(length);
        // Cancel leaves the caller's length alone. Later (3) does overwrite it, so a mode must
        // look at the code before it uses the length.
        if (code != 2)
            length = typed;
        return code;
    }
};

// A 4 x 4 underlay at the origin, a scripted view and the calibration mode under test.
class RasterModeTest : public doctest::DocumentTest
{
protected:
    RasterModeTest() { PlanViewHost::Set(&host); }
    // The host is a member of the fixture, so the global pointer is cleared before it is
    // destroyed.
    ~RasterModeTest() override { PlanViewHost::Set(nullptr); }

    void LoadPicture()
    {
        bmptest::Dib dib;
        dib.width = 4;
        dib.height = 4;
        // Four rows of 12 bytes: 4 pixels of 3 bytes each, already a multiple of 4, so the rows
        // need no padding.
        dib.bits = QByteArray(4 * 12, '\x40');
        // 4 pixels to the metre make the picture 1000 mm wide and high at scale 1, which keeps the
        // expected scales easy to work out.
        dib.xPelsPerMeter = dib.yPelsPerMeter = 4; // 1 pixel = 250 mm at scale 1
        ASSERT_TRUE(document->GetRaster()->SetFromPackedDib(dib.Bytes()));
        document->GetRaster()->SetPlacement(0, 0, 1.0);
    }
    // View and questions are set before BeginMode, so the mode has both from its start. A mode
    // that declines to begin is reported here.
    template <class Mode>
    std::unique_ptr<Mode> Start()
    {
        auto mode = std::make_unique<Mode>();
        mode->AttachView(&view);
        mode->SetQuestions(&questions);
        EXPECT_EQ(mode->BeginMode(), 1);
        return mode;
    }
    // Two presses without a release between them, which is the clicked way to give a line. The
    // result is that of the second press.
    int Line(skMode& mode, const skPoint& a, const skPoint& b)
    {
        mode.OnLButtonDown(nullptr, 0, view.X(a.x), view.Y(a.y));
        return mode.OnLButtonDown(nullptr, 0, view.X(b.x), view.Y(b.y));
    }
    // A reference into the document's defaults, so tests can both set the user's snap mode and
    // watch the mode change it.
    int& SnapWord() { return document->State().defaults.m_nSnapMode; }

    ResourceScope resources;
    RecordingViewHost host;
    ScriptedModeView view{document.get()};
    ScriptedQuestions questions;
};

} // namespace

TEST_F(RasterModeTest, SizeCorrectionScalesTheUnderlayAndLayerZeroInOneUndoStep)
{
    LoadPicture();
    auto* line = new skPolyline(0, 0, 0, 0, {{0, 0}, {1000, 0}});
    add(line);
    auto mode = Start<skRasterDistanceMode>();
    // The line measures 1000 and 1500 is typed, so the factor is 1500 / 1000 = 1.5 for the picture
    // and for the objects on layer 0.
    questions.typed = 1500;
    const std::uint32_t before = list().GetLastStep();
    EXPECT_EQ(Line(*mode, {0, 0}, {1000, 0}), ModeResult::SelectMode);
    EXPECT_DOUBLE_EQ(questions.shown.at(0), 1000);
    EXPECT_DOUBLE_EQ(document->GetRaster()->m_scale, 1.5);
    EXPECT_EQ(list().GetLastStep(), before + 1);
    // Fetched from the list again instead of using the pointer from above, as the correction may
    // have put an edited copy in its place.
    const auto lines = LiveOf<skPolyline>(list());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->m_points[1].x - lines[0]->m_points[0].x, 1500) << "scaled about its centre";

    // Undo takes the underlay back with the objects.
    ASSERT_TRUE(list().Undo());
    // The list's Undo does not bring the picture back by itself. The history is asked separately,
    // with the number of the step that was undone.
    EXPECT_TRUE(UnderlayHistory::ApplyUndo(*document, before + 1));
    EXPECT_DOUBLE_EQ(document->GetRaster()->m_scale, 1.0);
    ASSERT_TRUE(list().Redo());
    EXPECT_TRUE(UnderlayHistory::ApplyRedo(*document, before + 1));
    EXPECT_DOUBLE_EQ(document->GetRaster()->m_scale, 1.5);
    UnderlayHistory::Forget(*document);
}

TEST_F(RasterModeTest, ACancelledDialogLeavesNoUndoStep)
{
    LoadPicture();
    auto mode = Start<skRasterDistanceMode>();
    questions.code = 2;
    const std::uint32_t before = list().GetLastStep();
    EXPECT_EQ(Line(*mode, {0, 0}, {1000, 0}), ModeResult::SelectMode);
    EXPECT_DOUBLE_EQ(document->GetRaster()->m_scale, 1.0);
    EXPECT_EQ(list().GetLastStep(), before);
    // The points are 0.05 apart, so the line is turned down and the mode goes on waiting.
    EXPECT_EQ(Line(*mode, {0, 0}, {0.05, 0}), 0) << "a line shorter than 0.1 is refused";
}

TEST_F(RasterModeTest, TheUsersSnapModeComesBackWhateverTheModeChanged)
{
    LoadPicture();
    // An arbitrary user setting that differs from both None and Automatic, so a value put back can
    // be told from one the mode set.
    SnapWord() = 3;
    {
        // Nothing on layer 0: snapping is off while the mode runs.
        auto mode = Start<skRasterAngleMode>();
        EXPECT_EQ(SnapWord(), SnapMode::None);
        mode->EndMode(nullptr);
        EXPECT_EQ(SnapWord(), 3);
    }
    add(new skPolyline(0, 0, 0, 0, {{0, 0}, {1000, 0}}));
    {
        // With layer-0 objects the position mode turns automatic snapping on for its target point.
        auto mode = Start<skRasterPosMode>();
        // Starting changes nothing yet. The first press, on the picture point to be moved, is what
        // switches to Automatic for the target.
        EXPECT_EQ(SnapWord(), 3);
        mode->OnLButtonDown(nullptr, 0, view.X(0), view.Y(0));
        EXPECT_EQ(SnapWord(), SnapMode::Automatic);
        EXPECT_EQ(mode->OnLButtonDown(nullptr, 0, view.X(500), view.Y(250)), ModeResult::SelectMode);
        EXPECT_EQ(SnapWord(), 3) << "given back at the end of the run";
        // The picture started at (0, 0) and was moved by the line from (0, 0) to (500, 250), so
        // its origin ends there.
        EXPECT_DOUBLE_EQ(document->GetRaster()->m_originX, 500);
        EXPECT_DOUBLE_EQ(document->GetRaster()->m_originY, 250);
    }
    UnderlayHistory::Forget(*document);
}

TEST_F(RasterModeTest, OneStepCorrectionScalesTurnsAndPlaces)
{
    LoadPicture();
    auto mode = Start<skRasterAdjustMode>();
    questions.typed = 2000;
    // The line is given from right to left. It measures 1000 and 2000 is typed, hence the scale of
    // 2.0.
    EXPECT_EQ(Line(*mode, {1100, 100}, {100, 100}), ModeResult::PlainMode) << "points ordered left to right";
    EXPECT_DOUBLE_EQ(document->GetRaster()->m_scale, 2.0);
    EXPECT_EQ(view.zooms, 1);
    UnderlayHistory::Forget(*document);
}

TEST_F(RasterModeTest, ShearRefusesLinesFarFromVertical)
{
    LoadPicture();
    auto mode = Start<skRasterRhombusMode>();
    // The direction is tested before the question, so the refused line asks nothing. The second
    // line leans about 11 degrees from the vertical (200 across, 1000 up) and gets as far as the
    // confirmation.
    EXPECT_EQ(Line(*mode, {0, 0}, {1000, 10}), 0) << "89 degrees away";
    EXPECT_EQ(questions.confirms, 0);
    EXPECT_EQ(Line(*mode, {0, 0}, {200, 1000}), ModeResult::PlainMode);
    EXPECT_EQ(questions.confirms, 1);
    UnderlayHistory::Forget(*document);
}

TEST_F(RasterModeTest, TiltLeftForLaterKeepsTheSize)
{
    LoadPicture();
    auto mode = Start<skRasterAdjust2Mode>();
    questions.code = 3;
    // A length the mode must ignore: the later answer still writes 5000 into it, and the scale has
    // to stay 1.0.
    questions.typed = 5000;
    EXPECT_EQ(Line(*mode, {0, 0}, {1000, 1000}), ModeResult::PlainMode);
    // The diagonal of 1000 by 1000 is 1414.21, offered without its fraction.
    EXPECT_DOUBLE_EQ(questions.shown.at(0), 1414) << "the length shown as a whole number";
    EXPECT_DOUBLE_EQ(document->GetRaster()->m_scale, 1.0);
    EXPECT_EQ(mode->GetAssistFlag(), 0);
    UnderlayHistory::Forget(*document);
}

TEST_F(RasterModeTest, EachCalibrationShowsItsStatusTextAndZoomsOutOnlyAfterTurningOrSizing)
{
    struct Case
    {
        const char* what;
        // A function rather than a finished mode, so that the mode starts inside the loop, after
        // the counters are reset and the previous mode has ended.
        std::function<std::unique_ptr<skRasterLineMode>()> start;
        skPoint to;
        QString status;
        int zooms;
    };
    const Case cases[] = {
        {"one step", [this] { return Start<skRasterAdjustMode>(); }, {1000, 0}, "位置・傾き・寸法一括補正中...", 1},
        {"tilt and size", [this] { return Start<skRasterAdjust2Mode>(); }, {1000, 100}, "傾き補正中...", 1},
        {"tilt", [this] { return Start<skRasterAngleMode>(); }, {1000, 100}, "傾き補正中...", 1},
        {"size", [this] { return Start<skRasterDistanceMode>(); }, {1000, 0}, "寸法補正中...", 1},
        {"position", [this] { return Start<skRasterPosMode>(); }, {300, 200}, "位置補正中...", 0},
        {"vertical", [this] { return Start<skRasterRhombusMode>(); }, {100, 1000}, QString(), 0},
    };
    // Loaded once for all cases, so the corrections add up from case to case. The checks therefore
    // look at steps, texts and view calls and not at the placement.
    LoadPicture();
    questions.typed = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.statusTexts.clear();
        view.zooms = 0;
        // Redraws are compared with a reading taken per case, whereas the zoom count is set back
        // to zero.
        const int redraws = view.planRedraws;
        const std::uint32_t before = list().GetLastStep();
        auto mode = c.start();
        Line(*mode, {0, 0}, c.to);
        EXPECT_EQ(list().GetLastStep(), before + 1) << "one step, the underlay's change in it";
        // An empty status means the mode must show no text. A status is compared only when the
        // resources are loaded.
        if (c.status.isEmpty())
            EXPECT_TRUE(host.statusTexts.isEmpty());
        else if (resources.Loaded())
            EXPECT_EQ(host.statusTexts.value(0), c.status);
        EXPECT_EQ(view.zooms, c.zooms);
        EXPECT_GT(view.planRedraws, redraws);
        mode->EndMode(nullptr);
    }
    UnderlayHistory::Forget(*document);
}

TEST_F(RasterModeTest, TheLineIsClickedOrDraggedAndShiftHoldsItToEightDirections)
{
    LoadPicture();
    auto mode = Start<skRasterDistanceMode>();
    questions.code = 2; // cancelled: only the measured length matters here
    mode->OnLButtonDown(nullptr, 0, view.X(0), view.Y(0));
    EXPECT_EQ(mode->GetCursorId(), 387) << "the second point's cursor";
    // Left free, this end would measure about 1000.45. Held on the horizontal it gives exactly
    // 1000.
    mode->OnLButtonDown(nullptr, MK_SHIFT, view.X(1000), view.Y(30));
    ASSERT_EQ(questions.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(questions.shown[0], 1000) << "Shift held the end on the horizontal";
    EXPECT_EQ(mode->GetCursorId(), 386);

    // A press dragged far enough gives the line at the release.
    mode->OnLButtonDown(nullptr, 0, view.X(0), view.Y(0));
    // The move carries the button flag, as in a real drag. 600 units from the press are enough for
    // the release to count as the second point.
    mode->OnMouseMove(nullptr, MK_LBUTTON, view.X(0), view.Y(600));
    mode->OnLButtonUp(nullptr, 0, view.X(0), view.Y(600));
    ASSERT_EQ(questions.shown.size(), 2u);
    EXPECT_DOUBLE_EQ(questions.shown[1], 600);

    // Escape drops a first point and leaves for the select mode.
    mode->OnLButtonDown(nullptr, 0, view.X(0), view.Y(0));
    EXPECT_EQ(mode->OnKeyEscape(nullptr, 1, 0), ModeResult::SelectMode);
    EXPECT_EQ(mode->GetCursorId(), 386);
}
