/*
 * Turns a finished run of points or outline into a length, an area or an angle and shows it. The
 * base classes collect the points; each ExecuteInput here reads its value from the input figure,
 * clears the input and hands the text to ShowMeasuredValue, whose result code decides which mode
 * follows. The angle mode also takes over the left and right button, because it is complete at its
 * third point instead of on request.
 */
#include "planview/modes/skMeasureModes.h"

#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/snap/SnapList.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_DYNAMIC(skDistanceMode, skPLMode)
TESSARO_IMPLEMENT_DYNAMIC(skAreaMode, skPGMode)
TESSARO_IMPLEMENT_DYNAMIC(skAngleMode, skPLMode)

using platform::ui::LoadString;

namespace {

constexpr unsigned kAngleCaption = 33406;
constexpr unsigned kAngleFormat = 36303;
constexpr unsigned kAngleRefused = 33405;
// The measuring lines are dashed, black and on no layer.
constexpr std::uint8_t kDashed = 2;

// The flag exists for its initialiser, which registers the three makers during static
// initialisation, so no start-up code has to call it.
[[maybe_unused]] const bool measureModesRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::MeasureDistance, [](CCorbelDoc&, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skDistanceMode>());
    });
    InputModeCommands::SetMaker(InputModeKind::MeasureArea, [](CCorbelDoc&, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skAreaMode>());
    });
    InputModeCommands::SetMaker(InputModeKind::MeasureAngle, [](CCorbelDoc&, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skAngleMode>());
    });
    return true;
}();

// The string resource is itself the printf format, so an edited resource must keep exactly one
// conversion that takes a double.
QString Formatted(unsigned format, double value)
{
    return QString::asprintf(LoadString(format).toUtf8().constData(), value);
}

} // namespace

int ShowMeasuredValue(skMode& mode, IModeView& view, unsigned caption, const QString& value)
{
    mode.m_text3 = value;
    const bool text = InputModeCommands::ShowMeasureResult(LoadString(caption), value);
    view.RedrawWholePlan();
    if (!text)
        return ModeResult::SelectMode;
    InputModeCommands::SetMeasuringText(true);
    return ModeResult::TextInput;
}

// --- distance ---

skDistanceMode::skDistanceMode() : skPLMode(RunOfPoints, 0, 0, kDashed, 0, 0) {}

// The length has to be read before ClearInput drops the points. Millimetres become metres: 12345
// shows as "12.345 m". A run closed on its first point holds that point at both ends, so the
// closing side counts too.
int skDistanceMode::ExecuteInput(IModeView& view)
{
    const double length = InputPolyline().GetLength();
    ClearInput();
    return ShowMeasuredValue(*this, view, kDistanceCaption, QString::asprintf("%.3lf m", length / 1000.0));
}

void skDistanceMode::EndMode(CCorbelView* view) { DropInput(view); }

int skDistanceMode::GetCursorId()
{
    if (m_kind != RunOfPoints)
        return -1;
    return PointCount() == 0 ? 370 : 371;
}

// --- area ---

skAreaMode::skAreaMode() : skPGMode(FreePolygon, 0, 0, 0, kDashed, 0, 0, 0, 0) {}

int skAreaMode::ExecuteInput(IModeView& view)
{
    // fabs makes the result independent of any sign GetArea gives. The factor turns square
    // millimetres into square metres: 4000 by 3000 gives 12.
    const double area = std::fabs(InputPolygon().GetArea());
    ClearInput();
    return ShowMeasuredValue(*this, view, kAreaCaption, Formatted(kAreaFormat, area * 1e-6));
}

void skAreaMode::EndMode(CCorbelView* view) { DropInput(view); }

// --- angle ---

skAngleMode::skAngleMode() : skPLMode(RunOfPoints, 0, 0, kDashed, 0, 0) {}

// Takes the arc cosine of the arms' dot product over their lengths, which gives 0 to 180. With b
// at the origin, a at (1000, 0) and c at (0, 500) the product is 0 and the angle 90.
bool skAngleMode::AngleAt(const skPoint& a, const skPoint& b, const skPoint& c, double& degrees)
{
    const double ux = a.x - b.x, uy = a.y - b.y, vx = c.x - b.x, vy = c.y - b.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    degrees = 0.0;
    if (lu < 1e-6 || lv < 1e-6)
        return false;
    // Rounding can push the quotient of parallel arms just past 1 or -1, where acos would return
    // NaN.
    const double cosine = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    degrees = std::acos(cosine) * 180.0 / std::numbers::pi;
    return true;
}

int skAngleMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    m_continuous = IsContinuousInput(flags);
    TakeSnapSettings(*view);
    SnapList snap;
    snap.Init(m_snapMode, m_snapFilter);
    const skPoint raw = view->ClientToModel(x, y);
    skPoint p = raw;
    const int n = PointCount();
    if (n == 0) {
        if (!SnapFixed(*view, snap, p))
            return 0;
        InputPolyline().m_points.assign({p, raw});
        view->RedrawModeFeedback();
        return 0;
    }
    // The last stored point is the moving one, so n - 2 is the last fixed point: the first arm's
    // end when n is 2, the vertex when n is 3.
    const skPoint base = PointAt(n - 2);
    if (flags & MK_SHIFT)
        ConstrainFrom(*view, snap, p, base);
    else if (!SnapFixed(*view, snap, p))
        return 0;
    if (p.x == base.x && p.y == base.y) {
        view->Beep();
        return 0;
    }
    SetMoving(p);
    if (n == 3) {
        // The moving point has become the second arm's end: the angle is complete.
        InputPolyline().AddPoint(p);
        view->RedrawModeFeedback();
        return Complete(*view);
    }
    InputPolyline().AddPoint(raw);
    view->RedrawModeFeedback();
    return 0;
}

// Drops the points and stays in the mode. The base would instead complete a run of three stored
// points after removing the moving one, which leaves two points and no angle.
int skAngleMode::OnRButtonUp(CCorbelView* cview, int flags, int, int)
{
    m_continuous = IsContinuousInput(flags);
    ClearInput();
    if (IModeView* view = ViewOf(cview))
        view->RedrawModeFeedback();
    return 0;
}

int skAngleMode::ExecuteInput(IModeView& view)
{
    double degrees = 0.0;
    if (PointCount() >= 3 && !AngleAt(PointAt(0), PointAt(1), PointAt(2), degrees))
        AfxMessageBox(LoadString(kAngleRefused), platform::ui::MB_OK);
    ClearInput();
    return ShowMeasuredValue(*this, view, kAngleCaption, Formatted(kAngleFormat, degrees));
}

void skAngleMode::EndMode(CCorbelView* view) { DropInput(view); }

void skAngleMode::GetGuideTexts(QString& first, QString& second)
{
    const int n = PointCount();
    first = LoadString(n > 0 ? 33409 : 33408);
    second = n > 0 ? CursorOffsetText(PointAt(n - 2)) : QString();
}

int skAngleMode::GetCursorId()
{
    if (m_kind != RunOfPoints)
        return -1;
    const int n = PointCount();
    // With n at 2 the next press gives the vertex, with 3 the second arm's end.
    return n <= 1 ? 427 : n == 2 ? 428 : 467;
}
