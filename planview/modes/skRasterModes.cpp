/*
 * Calibrates the underlay from two points on the plan. ExecuteLine passes the points to the
 * virtual Calibrate, which works out a length, angle or offset, asks the user where needed and
 * gives ChangeUnderlay a function with the actual change. ChangeUnderlay opens the undo step,
 * selects the layer-0 objects, and runs that function between two captures of the underlay. The
 * user's snap mode is saved at the first change and returned by RestoreSnap, at the latest from
 * EndMode.
 */
#include "planview/modes/skRasterModes.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/raster/skRaster.h"
#include "planview/modes/RasterDialogs.h"
#include "planview/modes/UnderlayHistory.h"
#include "planview/PlanViewHost.h"
#include "planview/snap/SnapPoint.h"
#include "planview/ViewTransform.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "platform/ui/WaitCursor.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skRasterLineMode, skLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterAdjustMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterAdjust2Mode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterAngleMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterDistanceMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterPosMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterRhombusMode, skRasterLineMode)

namespace {

constexpr double kPi = 3.141592653589793;
// Shorter lines are refused where a length is calibrated, because the scale factor divides by the
// line's length.
constexpr double kShortest = 0.1;
// The tangent of a shear angle grows without bound towards 90 degrees, so steeper corrections are
// refused.
constexpr double kShearLimit = 88.0;
constexpr unsigned kShearQuestion = 38438;
// The status texts while a calibration runs.
constexpr unsigned kAdjustingText = 38365; // "位置・傾き・寸法一括補正中..."
constexpr unsigned kTiltingText = 38192;   // "傾き補正中..."
constexpr unsigned kSizingText = 38193;    // "寸法補正中..."
constexpr unsigned kPlacingText = 38191;   // "位置補正中..."

bool hasPicture(const IModeView& view)
{
    const CCorbelDoc* document = view.GetModeDocument();
    return document && document->GetRaster() && document->GetRaster()->HasPicture();
}

bool hasLayerZero(const IModeView& view)
{
    const skPrimitiveList* list = view.GetModeList();
    return list && list->HasCategoryZeroObject();
}

} // namespace

// --- questions ---

bool IRasterQuestions::AskAdjustLength(double& length)
{
    skRasterAdjustDialog dialog;
    dialog.m_length = length;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    length = dialog.m_length;
    return true;
}

int IRasterQuestions::AskTiltLength(double& length)
{
    skRasterAdjust2Dialog dialog;
    dialog.m_length = length;
    const int result = dialog.DoModal();
    // The length is written back whatever button closed the dialog, so the caller has to judge by
    // the result before using it.
    length = dialog.m_length;
    return result;
}

bool IRasterQuestions::AskDistance(double& length)
{
    skRasterDistanceDialog dialog;
    dialog.m_length = length;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    length = dialog.m_length;
    return true;
}

bool IRasterQuestions::ConfirmShear()
{
    return AfxMessageBox(kShearQuestion, platform::ui::MB_OKCANCEL) == platform::ui::IDOK;
}

// --- the two-point base ---

skRasterLineMode::skRasterLineMode() : skLineMode(0, 0, kMinDrag) {}

IRasterQuestions& skRasterLineMode::Questions()
{
    static IRasterQuestions dialogs;
    // The pointer from SetQuestions is used directly, so its object must live as long as the mode
    // may ask. Without one, all modes share the static default.
    return m_questions ? *m_questions : dialogs;
}

int skRasterLineMode::BeginMode()
{
    m_snapChanged = false;
    IModeView* view = ViewOf(nullptr);
    if (view && TurnsSnapOff() && !hasLayerZero(*view))
        ChangeSnapMode(*view, SnapMode::None); // a bare underlay is not pulled to the grid or walls
    PlanViewHost::Get().UpdateAllBars(false);
    return 1;
}

void skRasterLineMode::EndMode(CCorbelView* cview)
{
    skLineMode::EndMode(cview);
    // Does nothing when the calibration has already given the snap mode back.
    if (IModeView* view = ViewOf(cview))
        RestoreSnap(*view);
}

void skRasterLineMode::ChangeSnapMode(IModeView& view, int mode)
{
    CCorbelDoc* document = view.GetModeDocument();
    if (!document)
        return;
    int& word = document->State().defaults.m_nSnapMode;
    // Only the first change saves the user's mode. The position mode changes twice, to None at the
    // start and to Automatic after the first point; saving again would store None as the user's
    // choice.
    if (!m_snapChanged) {
        m_savedSnapMode = word;
        m_snapChanged = true;
    }
    word = mode;
    PlanViewHost::Get().UpdateAllBars(false);
}

void skRasterLineMode::RestoreSnap(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    if (!m_snapChanged || !document)
        return;
    document->State().defaults.m_nSnapMode = m_savedSnapMode;
    // With the flag cleared, a further RestoreSnap leaves alone a snap mode the user has chosen
    // since.
    m_snapChanged = false;
    PlanViewHost::Get().UpdateAllBars(false);
}

void skRasterLineMode::OnPointSet(IModeView&, int) {}

void skRasterLineMode::PointEntered(int index, double, double)
{
    if (IModeView* view = ViewOf(nullptr))
        OnPointSet(*view, index);
}

int skRasterLineMode::ExecuteLine(IModeView& view)
{
    if (PointCount() < 2)
        return 0;
    // The points are copied before ClearLine drops the line they belong to. This also happens when
    // the calibration is then refused or cancelled.
    const skPoint p0 = PointAt(0);
    const skPoint p1 = PointAt(1);
    ClearLine();
    const int code = Calibrate(view, p0, p1);
    CommitGesture(view, false);
    return code;
}

int skRasterLineMode::GetCursorId() { return PointCount() == 0 ? Cursors().first : Cursors().second; }

bool skRasterLineMode::SelectLayerZero(skPrimitiveList& list, skPoint& centre)
{
    // Any earlier selection must go, because the list transforms act on whatever is selected. The
    // centre is written only when the result is true.
    list.DeselectAll(nullptr);
    if (list.SelectCategoryZeroObjects() == 0)
        return false;
    skRect bounds;
    list.GetSelectedBoundsEx(bounds, nullptr);
    centre = bounds.Center();
    return true;
}

// Callers ask their questions before this call, because EditStep opens the undo step. The change
// function receives a raster that may be null, the list, whether layer-0 objects are selected, and
// their centre, which means nothing if there are none.
template <class Change>
void skRasterLineMode::ChangeUnderlay(IModeView& view, unsigned busyText, bool zoom, Change change)
{
    CCorbelDoc* document = view.GetModeDocument();
    skPrimitiveList* list = EditStep(view);
    if (!document || !list)
        return;
    const WaitCursor wait;
    if (busyText)
        PlanViewHost::Get().SetStatusText(platform::ui::LoadString(busyText));
    skRaster* raster = document->GetRaster();
    // Taken before the change runs, since Record needs the state on both sides of it. Without a
    // raster nothing is recorded.
    const QByteArray before = raster ? UnderlayHistory::Capture(*raster) : QByteArray();
    skPoint centre;
    const bool layerZero = SelectLayerZero(*list, centre);
    change(raster, *list, layerZero, centre);
    if (layerZero)
        document->RefreshViews();
    list->DeselectAll(nullptr);
    if (raster)
        UnderlayHistory::Record(*document, list->GetCurrentStep(), before, UnderlayHistory::Capture(*raster));
    if (zoom)
        view.ZoomToDrawing();
    view.RedrawWholePlan();
    PlanViewHost::Get().UpdateStatusBar();
}

// --- the calibrations ---

int skRasterAdjustMode::Calibrate(IModeView& view, skPoint p0, skPoint p1)
{
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (std::fabs(len) < kShortest)
        return 0;
    // Running the line from left to right keeps the angle within 90 degrees either way, so the
    // picture is not turned upside down. Points (1000, 100) and (0, 0) would give about -174.3
    // degrees; swapped they give 5.7, and the picture turns by -5.7.
    if (p1.x < p0.x)
        std::swap(p0, p1);
    const double rotation = -std::atan2(p1.y - p0.y, p1.x - p0.x) * 180.0 / kPi;
    if (!hasPicture(view))
        return ModeResult::PlainMode;
    double wanted = len;
    if (!Questions().AskAdjustLength(wanted))
        return ModeResult::PlainMode;
    ChangeUnderlay(view, kAdjustingText, true, [&](skRaster* raster, skPrimitiveList&, bool, const skPoint&) {
        // The order matters: p goes by address through the scaling and the rotation, and its
        // coordinates after both, negated, become the new placement.
        skPoint p = p0;
        raster->ScaleBy(len, wanted, &p);
        raster->Rotate(&p, rotation);
        raster->SetPlacement(-p.x, -p.y, raster->m_scale);
    });
    return ModeResult::PlainMode;
}

int skRasterAdjust2Mode::Calibrate(IModeView& view, skPoint p0, skPoint p1)
{
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (std::fabs(len) < kShortest || !view.GetModeDocument())
        return 0;
    if (p1.x < p0.x)
        std::swap(p0, p1);
    const double angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
    if (hasPicture(view)) {
        // The dialog proposes whole millimetres: a line of 3640.7 is offered as 3640.
        double wanted = std::trunc(len);
        const int answer = Questions().AskTiltLength(wanted);
        // The factor wanted / len becomes 1, so the size stays while the tilt is still corrected.
        if (answer == skRasterAdjust2Dialog::kLater)
            wanted = len;
        if (answer == platform::ui::IDOK || answer == skRasterAdjust2Dialog::kLater) {
            ChangeUnderlay(view, kTiltingText, true, [&](skRaster* raster, skPrimitiveList& list, bool layerZero,
                                                         const skPoint& c) {
                skPoint p = p0;
                raster->ScaleBy(len, wanted, &p);
                // The raster takes degrees and the list takes radians: an angle of 0.1 is about
                // -5.73 here and -0.1 in RotateSelected below.
                raster->Rotate(&p, -angle * 180.0 / kPi);
                raster->SetPlacement(-p.x, -p.y, raster->m_scale);
                if (layerZero) {
                    list.ScaleSelected(wanted / len, wanted / len, c);
                    list.RotateSelected(0, -angle, c);
                }
            });
            // A cancelled dialog does not reach this line, so the flag keeps its former value, -1
            // at first.
            m_assistFlag = answer == platform::ui::IDOK ? 1 : 0;
        }
    }
    // Runs after a cancelled dialog too. The early return of 0 for a short line skips it, so
    // snapping stays as the mode set it for the next try.
    RestoreSnap(view);
    return ModeResult::PlainMode;
}

int skRasterAngleMode::Calibrate(IModeView& view, skPoint p0, skPoint p1)
{
    const double angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
    // Layer-0 objects alone are enough to go on, which is why the raster is tested for null inside
    // the change.
    if (hasPicture(view) || hasLayerZero(view)) {
        ChangeUnderlay(view, kTiltingText, true, [&](skRaster* raster, skPrimitiveList& list, bool layerZero,
                                                     const skPoint& c) {
            if (raster)
                raster->Rotate(nullptr, -angle * 180.0 / kPi);
            if (layerZero)
                list.RotateSelected(0, -angle, c);
        });
        RestoreSnap(view);
    }
    return ModeResult::PlainMode;
}

int skRasterDistanceMode::Calibrate(IModeView& view, skPoint p0, skPoint p1)
{
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (std::fabs(len) < kShortest || !view.GetModeDocument())
        return 0;
    if (hasPicture(view) || hasLayerZero(view)) {
        double wanted = len;
        if (Questions().AskDistance(wanted)) {
            ChangeUnderlay(view, kSizingText, true, [&](skRaster* raster, skPrimitiveList& list, bool layerZero,
                                                        const skPoint& c) {
                // The placement origin stays and only the scale changes: a line of 4000 declared
                // as 5000 multiplies it by 1.25. The layer-0 objects grow by the same factor,
                // about their own centre.
                if (raster && raster->HasPicture() && std::fabs(len) >= 0.0001)
                    raster->SetPlacement(raster->m_originX, raster->m_originY, raster->m_scale * (wanted / len));
                if (layerZero)
                    list.ScaleSelected(wanted / len, wanted / len, c);
            });
        }
        RestoreSnap(view);
    }
    return ModeResult::SelectMode;
}

void skRasterPosMode::OnPointSet(IModeView& view, int index)
{
    if (index == 0)
        ChangeSnapMode(view, SnapMode::Automatic);
}

int skRasterPosMode::Calibrate(IModeView& view, skPoint p0, skPoint p1)
{
    if (hasPicture(view)) {
        ChangeUnderlay(view, kPlacingText, false, [&](skRaster* raster, skPrimitiveList& list, bool layerZero,
                                                      const skPoint&) {
            // The origin shifts by the vector from the first point to the second: with origin x 50
            // and points at x 100 and 350 it becomes 300.
            raster->SetPlacement(raster->m_originX + (p1.x - p0.x), raster->m_originY + (p1.y - p0.y),
                                 raster->m_scale);
            if (layerZero)
                list.DragMoveSelectedByValue(0, p0, p1);
        });
    }
    RestoreSnap(view);
    return ModeResult::SelectMode;
}

int skRasterRhombusMode::Calibrate(IModeView& view, skPoint p0, skPoint p1)
{
    // The shear is the line's deviation from the vertical. From (0, 0) to (100, 1000) the
    // direction is about 84.3 degrees and the shear 5.7. The same line given from top to bottom
    // yields about 185.7 and is refused, so the second point must lie above the first.
    const double shear = 90.0 - std::atan2(p1.y - p0.y, p1.x - p0.x) * 180.0 / kPi;
    if (std::fabs(shear) > kShearLimit)
        return 0;
    if (!hasPicture(view))
        return ModeResult::PlainMode;
    // The question comes before ChangeUnderlay, so declining it opens no undo step.
    if (Questions().ConfirmShear())
        ChangeUnderlay(view, 0, false, [&](skRaster* raster, skPrimitiveList&, bool, const skPoint&) {
            raster->Shear(shear);
        });
    return ModeResult::PlainMode;
}
